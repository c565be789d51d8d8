// The maker's other programs that the editor hands work to: finding an installed one and its command,
// installing a missing one first (setup/InstallerRun.h), starting it and optionally waiting until it has
// closed, following a hand-over to an instance that already runs over the pipe "QIBLSI<program>".
// Results are NetResult codes: 0 done, 1 stopped, 2 failed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class LTaskContext;

// Longest filled command line, terminator included.
constexpr int kCompanionCommandChars = 4096;

struct CompanionProgramInfo {
    const wchar_t* arguments;        // put in place of "%s" (may be empty)
    const wchar_t* programName;      // folder, executable and settings key
    const wchar_t* commandValueName; // settings value holding the command template (may be empty)
    const wchar_t* installerName;    // component name of the installer
    const wchar_t* displayName;
    bool waitUntilClosed;
    bool newRootOnly; // never look under the older "Qib Ferro Audio" root
};

struct CompanionDownloadRecord {
    const wchar_t* programName;
    bool newRootOnly;
    const wchar_t* installerName;
};

// The animation program.
extern const CompanionProgramInfo kVelmoraProgram;

// The value from "Software\<root>\<program>\Settings" under HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER,
// first for "Qib Software" and then (unless newRootOnly) for "Qib Ferro Audio"; out holds
// kCompanionCommandChars. True when a value was read.
bool ReadProgramSetting(bool newRootOnly, const wchar_t* programName, const wchar_t* valueName, wchar_t* out);
// "<root>\<program>\<program>.exe" below "Qib Software" in Program Files, then below
// "Qib Software\Program Files" in the application data, then the same with "Qib Ferro Audio" unless
// newRootOnly; path (260 characters) receives the first that exists.
bool FindProgramExecutable(bool newRootOnly, const wchar_t* programName, wchar_t* path);
// "\"<executable>\" %s" for the found executable; out holds kCompanionCommandChars.
bool BuildProgramCommand(bool newRootOnly, const wchar_t* programName, wchar_t* out);
// The descriptor's command value when it names one and it is set, else BuildProgramCommand.
bool GetProgramCommand(const CompanionProgramInfo& program, wchar_t* out);
// The template with its first "%s" replaced by the arguments, taken literally (no other "%" has a
// meaning); a template without "%s" stays as it is. False (out empty) when the result does not fit.
bool FillCommandTemplate(wchar_t* out, size_t capacity, const wchar_t* commandTemplate, const wchar_t* arguments);
// The process id of a 4-byte hand-over message (little-endian); false for another size, 0 or this
// process's own id.
bool DecodeHandOverProcessId(const uint8_t* bytes, size_t size, uint32_t& processId);

// The process a hand-over message names, opened for waiting, when the message is valid and the process
// runs as this user; null otherwise.
HANDLE OpenHandedOverProcess(const uint8_t* bytes, size_t size);

int RunCompanionProgram(LTaskContext& task, const CompanionProgramInfo& program);
int DownloadAndStartProgram(const CompanionDownloadRecord& record, LTaskContext& task);

// The two operations in a progress window with the given title; 2 when the task never ran.
int CompanionInstallDialog(HWND owner, const wchar_t* title, const CompanionProgramInfo& program);
int CompanionDownloadDialog(HWND owner, const wchar_t* title, const CompanionDownloadRecord& record);

// The time RunCompanionProgram gives an installed program to write "InstallDate" (30,000 ms; tests
// shorten it). Returns the time used before.
DWORD SetInstallDateWaitForTesting(DWORD milliseconds);
