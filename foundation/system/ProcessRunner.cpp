#include "foundation/system/ProcessRunner.h"

namespace {

constexpr uint32_t kHiddenCommandLineUnits = 4095;

// CreateProcessW may write into the command line, so it gets a copy of its own (cut to maxUnits).
bool StartProcess(const wchar_t* commandLine, uint32_t maxUnits, WORD show, DWORD flags, PROCESS_INFORMATION& info)
{
    LString line;
    if (!line.AssignBounded(commandLine ? commandLine : L"", maxUnits) || !line.Reserve(line.length + 1))
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    return CreateProcessW(nullptr, line.characters, nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                          &info) != 0;
}

LWaitResult RunHidden(LTaskContext& task, const wchar_t* commandLine, DWORD waitMs, uint32_t* exitCode)
{
    PROCESS_INFORMATION info = {};
    if (!StartProcess(commandLine, kHiddenCommandLineUnits, SW_HIDE, CREATE_NEW_CONSOLE, info))
        return LWaitTimedOut;
    const LWaitResult result = task.Wait(info.hProcess, waitMs);
    DWORD code = 0;
    if (result == LWaitDone && exitCode && GetExitCodeProcess(info.hProcess, &code))
        *exitCode = code;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return result;
}

} // namespace

int RunProcessAndWait(LTaskContext& task, ProcessRequest& request)
{
    PROCESS_INFORMATION info = {};
    if (!StartProcess(request.commandLine.Text(), 0xFFFFFFFFu, request.showWindow, 0, info))
        return kTaskFailed;
    task.Wait(info.hProcess);
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeProcess(info.hProcess, &code))
        code = STILL_ACTIVE;
    request.exitCode = code;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return kTaskDone;
}

LWaitResult RunHiddenAndWait(LTaskContext& task, const wchar_t* commandLine)
{
    return RunHidden(task, commandLine, 3600000, nullptr);
}

LWaitResult RunHiddenAndWait(LTaskContext& task, const wchar_t* commandLine, uint32_t& exitCode)
{
    return RunHidden(task, commandLine, 3600000, &exitCode);
}

LWaitResult RunHiddenAndGetExitCode(LTaskContext& task, const wchar_t* commandLine, uint32_t& exitCode)
{
    return RunHidden(task, commandLine, 5000, &exitCode);
}
