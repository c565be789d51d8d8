// Small actions on the desktop: opening documents, folders and addresses, starting programs, and
// COM set-up for the calling thread.
#pragma once

#include <cstdint>

// Opens a file or an address with its default program; returns ShellExecuteW's answer (above 32 is
// success). Under Wine a text of 970 characters or more is cut to 969 first.
intptr_t ShellOpen(const wchar_t* pathOrUrl);
intptr_t ShellOpenA(const char* pathOrUrl);
// Opens it as ShellOpen does and hands back the process that took it (a handle the caller closes; null
// when the shell started none). False when the shell could not open it.
bool ShellOpenProcess(const wchar_t* pathOrUrl, void*& process);
// Shows a folder in the file manager; under Wine falls back to starting "explorer.exe" on it.
bool OpenInExplorer(const wchar_t* folder);
// Starts a command line (at most 519 characters) in a new console with the given show state and waits
// up to 20 seconds for it to become idle: 32 when it did, 0 when it could not start or stayed busy.
int RunProcessAndWaitIdle(const wchar_t* commandLine, int showState);

// COM for the calling thread while the object lives; undone only when this object did it.
class LComInit {
public:
    LComInit();
    ~LComInit();
    LComInit(const LComInit&) = delete;
    LComInit& operator=(const LComInit&) = delete;
    bool IsInitialised() const { return m_initialised; }

private:
    bool m_initialised = false;
};

// The display name of the active virus scanner reported by the security centre, into a
// 260-character buffer; empty when none is found or the query is unavailable.
void GetAntivirusProductName(wchar_t* out);
