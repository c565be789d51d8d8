#include "foundation/system/InstancePipe.h"

#include "foundation/memory/LMemory.h"

#include <cstdio>

namespace {

void FormatPipePath(wchar_t* out, const wchar_t* name)
{
    _snwprintf(out, MAX_PATH, L"\\\\.\\pipe\\%s", name);
    out[MAX_PATH - 1] = 0;
}

// The user of the process's token (LMalloc, freed by the caller); null when it cannot be read.
TOKEN_USER* ReadTokenUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto* user = static_cast<TOKEN_USER*>(LMalloc(size ? size : 1));
    if (user && !GetTokenInformation(token, TokenUser, user, size, &size)) {
        LFree(user);
        user = nullptr;
    }
    CloseHandle(token);
    return user;
}

// A security descriptor whose list grants GENERIC_ALL to the current user only.
class CurrentUserOnlyDescriptor {
public:
    CurrentUserOnlyDescriptor()
    {
        m_user = ReadTokenUser(GetCurrentProcess());
        if (!m_user)
            return;
        const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(m_user->User.Sid);
        m_acl = static_cast<ACL*>(LMalloc(aclSize));
        m_valid = m_acl && InitializeAcl(m_acl, aclSize, ACL_REVISION) &&
                  AddAccessAllowedAce(m_acl, ACL_REVISION, GENERIC_ALL, m_user->User.Sid) &&
                  InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                  SetSecurityDescriptorDacl(&m_descriptor, TRUE, m_acl, FALSE);
    }
    ~CurrentUserOnlyDescriptor()
    {
        LFree(m_acl);
        LFree(m_user);
    }
    SECURITY_DESCRIPTOR* Get() { return m_valid ? &m_descriptor : nullptr; }

private:
    TOKEN_USER* m_user = nullptr;
    ACL* m_acl = nullptr;
    SECURITY_DESCRIPTOR m_descriptor = {};
    bool m_valid = false;
};

// Waits for a pending operation; on anything but completion cancels it and waits until the system
// no longer uses the overlapped record. Returns the wait's result and the bytes moved.
LWaitResult FinishPending(LTaskContext& task, PipeConnection& connection, DWORD waitMs, DWORD& moved)
{
    LWaitResult result = waitMs == INFINITE ? task.Wait(connection.event) : task.Wait(connection.event, waitMs);
    if (result != LWaitDone) {
        CancelIo(connection.pipe);
        GetOverlappedResult(connection.pipe, &connection.overlapped, &moved, TRUE);
        return result;
    }
    if (!GetOverlappedResult(connection.pipe, &connection.overlapped, &moved, FALSE))
        return LWaitTimedOut;
    return LWaitDone;
}

void PrepareOverlapped(PipeConnection& connection)
{
    ZeroMemory(&connection.overlapped, sizeof(connection.overlapped));
    ResetEvent(connection.event);
    connection.overlapped.hEvent = connection.event;
}

} // namespace

PipeConnection::PipeConnection()
{
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    overlapped.hEvent = event;
}

PipeConnection::~PipeConnection()
{
    ClosePipe(pipe);
    if (event)
        CloseHandle(event);
}

void PipeConnection::MovePipeTo(PipeConnection& target)
{
    ClosePipe(target.pipe);
    target.pipe = pipe;
    pipe = INVALID_HANDLE_VALUE;
}

bool ConnectPipe(const wchar_t* name, HANDLE& pipe)
{
    wchar_t path[MAX_PATH];
    FormatPipePath(path, name);
    for (;;) {
        pipe = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
            return true;
        if (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeW(path, NMPWAIT_USE_DEFAULT_WAIT))
            return false;
    }
}

bool ConnectInstancePipe(HANDLE& pipe)
{
    return ConnectPipe(kInstancePipeName, pipe);
}

void ClosePipe(HANDLE& pipe)
{
    if (pipe != INVALID_HANDLE_VALUE && pipe != nullptr) {
        FlushFileBuffers(pipe);
        CloseHandle(pipe);
    }
    pipe = INVALID_HANDLE_VALUE;
}

HANDLE CreatePipeInstance(const wchar_t* name, bool firstInstance)
{
    wchar_t path[MAX_PATH];
    FormatPipePath(path, name);
    CurrentUserOnlyDescriptor descriptor;
    if (!descriptor.Get())
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.Get(), FALSE};
    DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
    if (firstInstance)
        openMode |= FILE_FLAG_FIRST_PIPE_INSTANCE;
    return CreateNamedPipeW(path, openMode,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                            PIPE_UNLIMITED_INSTANCES, 65536, 65536, 3000, &attributes);
}

bool IsProcessOfCurrentUser(DWORD processId)
{
    if (processId == 0)
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return false;
    TOKEN_USER* theirs = ReadTokenUser(process);
    CloseHandle(process);
    TOKEN_USER* ours = ReadTokenUser(GetCurrentProcess());
    const bool same = theirs && ours && EqualSid(theirs->User.Sid, ours->User.Sid);
    LFree(theirs);
    LFree(ours);
    return same;
}

bool IsPipeClientOfCurrentUser(HANDLE pipe)
{
    ULONG processId = 0;
    return GetNamedPipeClientProcessId(pipe, &processId) && IsProcessOfCurrentUser(processId);
}

LWaitResult WritePipeUInt32(LTaskContext& task, PipeConnection& connection, uint32_t value)
{
    PrepareOverlapped(connection);
    DWORD written = 0;
    if (!WriteFile(connection.pipe, &value, 4, &written, &connection.overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING)
            return LWaitTimedOut;
        const LWaitResult result = FinishPending(task, connection, 3000, written);
        if (result != LWaitDone)
            return result;
    } else if (!GetOverlappedResult(connection.pipe, &connection.overlapped, &written, FALSE)) {
        return LWaitTimedOut;
    }
    return written == 4 ? LWaitDone : LWaitTimedOut;
}

LWaitResult ReadPipeUInt32(LTaskContext& task, PipeConnection& connection, uint32_t& value)
{
    uint8_t bytes[4];
    DWORD have = 0;
    while (have < 4) {
        PrepareOverlapped(connection);
        DWORD got = 0;
        if (!ReadFile(connection.pipe, bytes + have, 4 - have, &got, &connection.overlapped)) {
            if (GetLastError() != ERROR_IO_PENDING)
                return LWaitTimedOut;
            const LWaitResult result = FinishPending(task, connection, INFINITE, got);
            if (result != LWaitDone)
                return result;
        } else if (!GetOverlappedResult(connection.pipe, &connection.overlapped, &got, FALSE)) {
            return LWaitTimedOut;
        }
        if (got == 0)
            return LWaitTimedOut;
        have += got;
    }
    value = static_cast<uint32_t>(bytes[0]) | (bytes[1] << 8) | (bytes[2] << 16) |
            (static_cast<uint32_t>(bytes[3]) << 24);
    return LWaitDone;
}
