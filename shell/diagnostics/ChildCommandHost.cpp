#include "shell/diagnostics/ChildCommandHost.h"

#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "shell/FaultRecording.h"
#include "shell/diagnostics/CrashRecord.h"

#include <objbase.h>

#include <cwchar>

namespace {

constexpr DWORD kWaitStep = 200;                 // the parent's wait on a silent child
constexpr DWORD kDefaultSilenceLimit = 86400000; // 24 hours without output
constexpr int kStopChecks = 26;                  // checks, 200 ms apart, before a deaf child is ended
constexpr uint32_t kPipeReadBytes = 4096;
constexpr uint32_t kMaxTextUnits = 65535;
constexpr DWORD kCloseWait = 5000;

DWORD g_silenceLimit = kDefaultSilenceLimit;

// The child's task context: reports go out as tagged messages on standard output, and any byte
// waiting on standard input is a stop request.
class PipeTaskContext : public SubcommandChannel {
public:
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;
    using SubcommandChannel::SubcommandChannel;

    bool IsStopRequested() override
    {
        const DWORD now = GetTickCount();
        if (now - lastStopPollTime >= 1000) {
            lastStopPollTime = now;
            const uint8_t tag = kChildKeepAlive;
            Write(&tag, 1);
        }
        DWORD pending = 0;
        return PeekNamedPipe(readHandle, nullptr, 0, nullptr, &pending, nullptr) && pending > 0;
    }

    LWaitResult Sleep(DWORD milliseconds) override
    {
        for (;;) {
            if (IsStopRequested())
                return LWaitStopped;
            if (milliseconds == 0)
                return LWaitDone;
            const DWORD step = milliseconds < 300 ? milliseconds : 300;
            ::Sleep(step);
            milliseconds -= step;
        }
    }

    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override
    {
        LHandleSet set = {{handle}, 1};
        return WaitAny(set, milliseconds);
    }

    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override
    {
        const DWORD count = set.count < 64 ? set.count : 63;
        for (;;) {
            if (IsStopRequested())
                return LWaitStopped;
            const DWORD step = milliseconds == INFINITE ? 300 : (milliseconds < 300 ? milliseconds : 300);
            const DWORD waited = WaitForMultipleObjects(count, set.handles, FALSE, step);
            if (waited < WAIT_OBJECT_0 + count)
                return LWaitDone;
            if (waited != WAIT_TIMEOUT)
                return LWaitTimedOut;
            if (milliseconds != INFINITE) {
                milliseconds -= step;
                if (milliseconds == 0)
                    return LWaitTimedOut;
            }
        }
    }

    void ReportError(const wchar_t* text) override { ReportChildError(*this, text, 0); }
    void SetStatusText(const wchar_t* text, int) override { SendText(kChildStatus, text); }

    void SetProgress(double fraction) override
    {
        const DWORD now = GetTickCount();
        if (fraction < 1.0 && static_cast<LONG>(now - nextProgressTime) < 0)
            return;
        nextProgressTime = now + 250;
        WriteTagged(kChildProgress, &fraction, sizeof(fraction));
    }

    void BeginMarquee() override { SendTag(kChildMarqueeOn); }
    void EndMarquee() override { SendTag(kChildMarqueeOff); }

    void SendTag(uint8_t tag) { Write(&tag, 1); }
    void SendText(uint8_t tag, const wchar_t* text) { SendChildText(*this, tag, text); }

    static void SendChildText(SubcommandChannel& channel, uint8_t tag, const wchar_t* text)
    {
        size_t units = text ? wcslen(text) : 0;
        if (units > kMaxTextUnits)
            units = kMaxTextUnits;
        const uint16_t length = static_cast<uint16_t>(units);
        // One write for the tag and length, one for the text: the parent reads them in that order.
        uint8_t head[3] = {tag, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
        channel.Write(head, 3);
        if (units)
            channel.Write(text, static_cast<uint32_t>(units * sizeof(wchar_t)));
    }
};

// Ends the child host's process on the fatal exception kinds; every other exception is the system's.
LONG WINAPI ChildExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    switch (pointers && pointers->ExceptionRecord ? pointers->ExceptionRecord->ExceptionCode : 0) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_STACK_OVERFLOW:
    case kExceptionPossibleDeadlock:
        TerminateProcess(GetCurrentProcess(), 1);
        return EXCEPTION_EXECUTE_HANDLER;
    default:
        return EXCEPTION_CONTINUE_SEARCH;
    }
}

// The first 4 characters of the command as the thread's name.
void NameThreadAfter(const wchar_t* command)
{
    wchar_t first[5] = {};
    wcsncpy(first, command, 4);
    char utf8[16] = {};
    WideCharToMultiByte(CP_UTF8, 0, first, -1, utf8, sizeof(utf8) - 1, nullptr, nullptr);
    FaultRecording::RenameCurrentThread(utf8);
}

} // namespace

bool ChildProcessHost::Start(const wchar_t* commandLine, uint32_t inputPipeSize)
{
    Close();
    m_stopChecks = 0;
    m_terminated = false;
    return StartProcessWithPipes(m_pipes, commandLine, inputPipeSize);
}

uint32_t ChildProcessHost::BytesAvailable()
{
    DWORD pending = 0;
    if (m_pipes.output == INVALID_HANDLE_VALUE ||
        !PeekNamedPipe(m_pipes.output, nullptr, 0, nullptr, &pending, nullptr))
        return 0;
    return pending;
}

bool ChildProcessHost::HasEndedOrOutput()
{
    return !IsRunning() || BytesAvailable() > 0;
}

uint32_t ChildProcessHost::ReadChunk(void* buffer)
{
    uint32_t pending = BytesAvailable();
    if (pending == 0)
        return 0;
    DWORD got = 0;
    if (!ReadFile(m_pipes.output, buffer, pending < kPipeReadBytes ? pending : kPipeReadBytes, &got, nullptr))
        return 0;
    return got;
}

uint32_t ChildProcessHost::Read(void* buffer, uint32_t n)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < n) {
        DWORD got = 0;
        if (!ReadFile(m_pipes.output, bytes + done, n - done, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    return done;
}

bool ChildProcessHost::Write(const void* data, uint32_t n)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    while (done < n) {
        DWORD written = 0;
        if (!WriteFile(m_pipes.input, bytes + done, n - done, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool ChildProcessHost::IsRunning()
{
    return m_pipes.process != INVALID_HANDLE_VALUE && WaitForSingleObject(m_pipes.process, 0) == WAIT_TIMEOUT;
}

void ChildProcessHost::Terminate()
{
    if (m_pipes.process == INVALID_HANDLE_VALUE)
        return;
    TerminateProcess(m_pipes.process, 1);
    m_terminated = true;
}

void ChildProcessHost::Close()
{
    HANDLE process = m_pipes.process;
    m_pipes.process = INVALID_HANDLE_VALUE;
    m_pipes.Close();
    if (process != INVALID_HANDLE_VALUE) {
        WaitForSingleObject(process, kCloseWait);
        CloseHandle(process);
    }
}

void SetChildSilenceLimitForTesting(DWORD milliseconds)
{
    g_silenceLimit = milliseconds ? milliseconds : kDefaultSilenceLimit;
}

int RunChildCommand(LTaskContext& task, void* block, uint32_t size, const wchar_t* command, const wchar_t* programPath)
{
    ChildProcessHost host;
    return RunChildCommandOn(host, task, block, size, command, programPath);
}

namespace {

// Reads the messages that are waiting; kTaskDone, kTaskStopped or kTaskFailed once the child has
// given its answer or broken the exchange, -1 to go on waiting.
int ReadChildMessages(ChildProcessHost& host, LTaskContext& task, void* block, uint32_t size)
{
    while (!task.IsStopRequested() && host.HasEndedOrOutput()) {
        uint8_t tag = 0;
        if (host.Read(&tag, 1) != 1)
            return kTaskFailed;
        if (tag >= kChildStatus) {
            uint16_t length = 0;
            if (host.Read(&length, 2) != 2)
                return kTaskFailed;
            LString text;
            if (!text.Reserve(length + 1u))
                return kTaskFailed;
            if (host.Read(text.characters, length * 2u) != length * 2u)
                return kTaskFailed;
            text.characters[length] = 0;
            text.length = length;
            if (tag == kChildStatus)
                task.SetStatusText(text.characters, 0);
            else if (tag <= kChildError + 2)
                task.ReportError(text.characters);
            continue;
        }
        switch (tag) {
        case kChildSucceeded:
        case kChildFailed:
            if (host.Read(block, size) != size)
                return kTaskFailed;
            return tag == kChildSucceeded ? kTaskDone : kTaskFailed;
        case kChildCancelled:
            return kTaskStopped;
        case kChildProgress: {
            double fraction = 0;
            if (host.Read(&fraction, sizeof(fraction)) != sizeof(fraction))
                return kTaskFailed;
            task.SetProgress(fraction);
            break;
        }
        case kChildMarqueeOn:
            task.BeginMarquee();
            break;
        case kChildMarqueeOff:
            task.EndMarquee();
            break;
        default:
            break;
        }
    }
    return -1;
}

} // namespace

int RunChildCommandOn(ChildProcessHost& host, LTaskContext& task, void* block, uint32_t size, const wchar_t* command,
                      const wchar_t* programPath)
{
    LString line;
    line.SetFormatted(L"\"%s\" -exe %s", programPath ? programPath : L"", command ? command : L"");
    if (!line.characters || !host.Start(line.characters, size))
        return kTaskFailed;
    if (size && !host.Write(block, size)) {
        host.Close();
        return kTaskFailed;
    }
    int result = -1;
    DWORD silentSince = GetTickCount();
    while (result < 0 && !task.IsStopRequested()) {
        while (!task.IsStopRequested() && host.IsRunning() && host.BytesAvailable() == 0) {
            if (GetTickCount() - silentSince >= g_silenceLimit) {
                host.Terminate();
                host.Close();
                return kTaskFailed;
            }
            task.Wait(host.Process(), kWaitStep);
        }
        silentSince = GetTickCount();
        result = ReadChildMessages(host, task, block, size);
    }
    if (result < 0) {
        if (host.IsRunning()) {
            host.Write(&kChildStopByte, 1);
            for (int check = 0; check < kStopChecks && host.IsRunning(); ++check) {
                host.CountStopCheck();
                // The caller's context has been stopped, so its sleep may return at once: the
                // child still gets its grace time.
                if (task.Sleep(kWaitStep) != LWaitDone)
                    ::Sleep(kWaitStep);
            }
            if (host.IsRunning())
                host.Terminate();
        }
        result = kTaskStopped;
    }
    host.Close();
    return result;
}

int RunChildCommandHost(const wchar_t* command)
{
    if (!command)
        return kTaskFailed;
    // An unknown name fails before the process is changed in any way.
    SubcommandEntry* entry = *GetSubcommandRegistry();
    while (entry && wcscmp(entry->name, command) != 0)
        entry = entry->next;
    if (!entry)
        return kTaskFailed;
    NameThreadAfter(command);
    const HRESULT com = CoInitialize(nullptr);
    SetUnhandledExceptionFilter(ChildExceptionFilter);
    PipeTaskContext channel(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_INPUT_HANDLE));
    const int result = entry->Run(channel);
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}

void FinishChildCommand(SubcommandChannel& channel, int result, const void* block, uint32_t size)
{
    if (result == kTaskStopped) {
        const uint8_t tag = kChildCancelled;
        channel.Write(&tag, 1);
        return;
    }
    channel.WriteTagged(result == kTaskDone ? kChildSucceeded : kChildFailed, block, size);
}

bool ReadChildCommandInput(SubcommandChannel& channel, void* block, uint32_t size)
{
    auto* bytes = static_cast<uint8_t*>(block);
    uint32_t done = 0;
    while (done < size) {
        DWORD got = 0;
        if (!ReadFile(channel.readHandle, bytes + done, size - done, &got, nullptr) || got == 0)
            return false;
        done += got;
    }
    return true;
}

void ReportChildError(SubcommandChannel& channel, const wchar_t* text, int level)
{
    if (level < 0 || level > 2)
        return;
    PipeTaskContext::SendChildText(channel, static_cast<uint8_t>(kChildError + level), text);
}
