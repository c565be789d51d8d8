// Starting a program with the desktop shell's token, so that it runs with the user's normal rights
// even when the caller is elevated (the installer starting the editor).
#pragma once

#include <windows.h>

using CreateProcessWithTokenWFunction = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR,
                                                      LPSTARTUPINFOW, LPPROCESS_INFORMATION);

// Starts file (which must exist) with parameters: through CreateProcessWithTokenW with the shell's
// token when that can be done, otherwise through the shell's "open" verb.
bool RunUnelevated(const wchar_t* file, const wchar_t* parameters, int show);
// The id of the first "explorer.exe" of this session, or 0.
DWORD FindShellProcessId();
// CreateProcessWithTokenW from "Advapi32.dll" (loaded once and kept); false when it is missing.
bool GetCreateProcessWithTokenW(CreateProcessWithTokenWFunction& function);
