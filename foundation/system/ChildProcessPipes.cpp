#include "foundation/system/ChildProcessPipes.h"

#include "foundation/text/LString.h"

namespace {

void CloseIfValid(HANDLE& handle)
{
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr)
        CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

// An inheritable pipe; the end the parent keeps is replaced by a copy that is not inherited.
bool MakePipe(HANDLE& childEnd, HANDLE& parentEnd, bool childReads, DWORD size)
{
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, size))
        return false;
    HANDLE parentInheritable = childReads ? writeEnd : readEnd;
    childEnd = childReads ? readEnd : writeEnd;
    const BOOL duplicated = DuplicateHandle(GetCurrentProcess(), parentInheritable, GetCurrentProcess(), &parentEnd, 0,
                                            FALSE, DUPLICATE_SAME_ACCESS);
    CloseHandle(parentInheritable);
    if (!duplicated) {
        CloseHandle(childEnd);
        childEnd = parentEnd = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

bool StartWithHandles(ChildProcessPipes& pipes, const wchar_t* commandLine, uint32_t maxUnits, HANDLE stdInput,
                      HANDLE stdOutput)
{
    LString line;
    if (!line.AssignBounded(commandLine ? commandLine : L"", maxUnits) || !line.Reserve(line.length + 1))
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = stdInput;
    startup.hStdOutput = stdOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, line.characters, nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    pipes.process = info.hProcess;
    return true;
}

} // namespace

void ChildProcessPipes::Close()
{
    CloseIfValid(input);
    CloseIfValid(output);
    CloseIfValid(process);
}

bool StartProcessWithOutputPipe(ChildProcessPipes& pipes, const wchar_t* commandLine)
{
    HANDLE childOutput = INVALID_HANDLE_VALUE;
    if (!MakePipe(childOutput, pipes.output, false, 65536))
        return false;
    const bool started = StartWithHandles(pipes, commandLine, 8191, GetStdHandle(STD_INPUT_HANDLE), childOutput);
    CloseHandle(childOutput);
    if (!started)
        CloseIfValid(pipes.output);
    return started;
}

bool StartProcessWithPipes(ChildProcessPipes& pipes, const wchar_t* commandLine, uint32_t inputPipeSize)
{
    HANDLE childInput = INVALID_HANDLE_VALUE;
    HANDLE childOutput = INVALID_HANDLE_VALUE;
    if (!MakePipe(childInput, pipes.input, true, inputPipeSize))
        return false;
    if (!MakePipe(childOutput, pipes.output, false, 32768)) {
        CloseHandle(childInput);
        CloseIfValid(pipes.input);
        return false;
    }
    const bool started = StartWithHandles(pipes, commandLine, 4095, childInput, childOutput);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (!started) {
        CloseIfValid(pipes.input);
        CloseIfValid(pipes.output);
    }
    return started;
}
