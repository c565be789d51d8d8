#include "foundation/system/RunUnelevated.h"

#include "foundation/system/CommandLineQuoting.h"
#include "foundation/text/LString.h"

#include <shellapi.h>
#include <tlhelp32.h>

namespace {

bool StartWithShellToken(CreateProcessWithTokenWFunction createWithToken, DWORD shellId, const wchar_t* file,
                         const wchar_t* parameters, int show)
{
    HANDLE shell = OpenProcess(MAXIMUM_ALLOWED, FALSE, shellId);
    if (!shell)
        return false;
    HANDLE shellToken = nullptr;
    HANDLE token = nullptr;
    bool started = false;
    if (OpenProcessToken(shell, TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY,
                         &shellToken) &&
        DuplicateTokenEx(shellToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &token)) {
        // The file in quotes, then the parameters; no command line at all without parameters.
        LString commandLine;
        const bool withParameters = parameters && parameters[0];
        bool lineReady = true;
        if (withParameters) {
            lineReady = AppendQuotedArgument(commandLine, file) && commandLine.Append(L" ") &&
                        commandLine.Append(parameters);
        }
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info = {};
        if (lineReady && createWithToken(token, 0, file, withParameters ? commandLine.characters : nullptr, 0, nullptr,
                                         nullptr, &startup, &info)) {
            if (show == SW_SHOWNORMAL)
                AllowSetForegroundWindow(info.dwProcessId);
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
            started = true;
        }
    }
    if (token)
        CloseHandle(token);
    if (shellToken)
        CloseHandle(shellToken);
    CloseHandle(shell);
    return started;
}

} // namespace

bool GetCreateProcessWithTokenW(CreateProcessWithTokenWFunction& function)
{
    static HMODULE advapi = LoadLibraryW(L"Advapi32.dll");
    function = advapi ? reinterpret_cast<CreateProcessWithTokenWFunction>(
                                reinterpret_cast<void*>(GetProcAddress(advapi, "CreateProcessWithTokenW")))
                      : nullptr;
    return function != nullptr;
}

DWORD FindShellProcessId()
{
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        DWORD entrySession = 0;
        if (lstrcmpiW(entry.szExeFile, L"explorer.exe") == 0 &&
            ProcessIdToSessionId(entry.th32ProcessID, &entrySession) && entrySession == session)
            found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

bool RunUnelevated(const wchar_t* file, const wchar_t* parameters, int show)
{
    if (!file || GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES)
        return false;
    CreateProcessWithTokenWFunction createWithToken = nullptr;
    if (GetCreateProcessWithTokenW(createWithToken)) {
        const DWORD shellId = FindShellProcessId();
        if (shellId && StartWithShellToken(createWithToken, shellId, file, parameters, show))
            return true;
    }
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof(execute);
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = L"open";
    execute.lpFile = file;
    execute.lpParameters = parameters && parameters[0] ? parameters : nullptr;
    execute.nShow = show;
    const bool opened = ShellExecuteExW(&execute) != 0;
    if (execute.hProcess)
        CloseHandle(execute.hProcess);
    return opened && reinterpret_cast<INT_PTR>(execute.hInstApp) > 32;
}
