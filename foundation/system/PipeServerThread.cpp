#include "foundation/system/PipeServerThread.h"

#include "foundation/text/TextHelpers.h"

LPipeServerThread::LPipeServerThread(const wchar_t* name, const char* threadName) : LThread(threadName)
{
    CopyToBufferW(m_name, name, MAX_PATH);
}

LPipeServerThread::~LPipeServerThread()
{
    Stop();
}

bool LPipeServerThread::CreateFirstInstance()
{
    ClosePipe(m_connection.pipe);
    m_connection.pipe = CreatePipeInstance(m_name, true);
    return m_connection.pipe != INVALID_HANDLE_VALUE;
}

void LPipeServerThread::Run()
{
    while (m_connection.pipe != INVALID_HANDLE_VALUE) {
        ZeroMemory(&m_connection.overlapped, sizeof(m_connection.overlapped));
        ResetEvent(m_connection.event);
        m_connection.overlapped.hEvent = m_connection.event;
        if (!ConnectNamedPipe(m_connection.pipe, &m_connection.overlapped)) {
            const DWORD error = GetLastError();
            if (error == ERROR_PIPE_CONNECTED) {
                SetEvent(m_connection.event);
            } else if (error == ERROR_IO_PENDING) {
                if (Wait(m_connection.event) != LWaitDone) {
                    // Stopping: the pending connect is cancelled before the handle goes.
                    CancelIo(m_connection.pipe);
                    DWORD ignored = 0;
                    GetOverlappedResult(m_connection.pipe, &m_connection.overlapped, &ignored, TRUE);
                    break;
                }
            } else {
                break;
            }
        }
        // The next instance first, so that a new client can connect at once.
        HANDLE next = CreatePipeInstance(m_name, false);
        HandleConnection(m_connection);
        ClosePipe(m_connection.pipe);
        m_connection.pipe = next;
    }
    ClosePipe(m_connection.pipe);
}

InstallWaitPipeServer::InstallWaitPipeServer() : InstallWaitPipeServer(kInstancePipeName)
{}

InstallWaitPipeServer::InstallWaitPipeServer(const wchar_t* name) : LPipeServerThread(name)
{}

InstallWaitPipeServer::~InstallWaitPipeServer()
{
    Stop();
    m_readers.StopAll();
}

void InstallWaitPipeServer::HandleConnection(PipeConnection& connection)
{
    // The value names a process to wait for: only a client running as this user may hand one over.
    if (!IsPipeClientOfCurrentUser(connection.pipe))
        return;
    auto* reader = new LPipeReadThread(&m_value);
    if (!reader)
        return;
    connection.MovePipeTo(reader->connection);
    m_readers.StartThread(reader);
}

LPipeReadThread::LPipeReadThread(std::atomic<uint32_t>* target) : m_target(target)
{}

LPipeReadThread::~LPipeReadThread()
{
    Stop();
}

void LPipeReadThread::Run()
{
    if (!m_target)
        return;
    m_target->store(0);
    uint32_t value = 0;
    if (ReadPipeUInt32(*this, connection, value) == LWaitDone)
        m_target->store(value);
}
