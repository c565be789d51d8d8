// Named-pipe servers on worker threads: LPipeServerThread accepts clients one after the other and
// hands each connected pipe to HandleConnection; InstallWaitPipeServer reads one 32-bit value from
// each client of the current user on a reader thread of its own.
#pragma once

#include "foundation/system/InstancePipe.h"
#include "foundation/threads/LThread.h"
#include "foundation/threads/LThreadList.h"

#include <atomic>

class LPipeServerThread : public LThread {
public:
    // name (copied, at most 259 characters) goes into "\\.\pipe\%s".
    explicit LPipeServerThread(const wchar_t* name, const char* threadName = nullptr);
    ~LPipeServerThread() override;

    // Makes the first pipe instance; false when it cannot be made, among others when another process
    // already serves the name. Called before Start.
    bool CreateFirstInstance();
    void Run() override;
    // Takes over the connected pipe (it may move the handle out; what is left is closed afterwards).
    virtual void HandleConnection(PipeConnection& connection) = 0;

protected:
    wchar_t m_name[MAX_PATH];
    PipeConnection m_connection;
};

class InstallWaitPipeServer : public LPipeServerThread {
public:
    InstallWaitPipeServer();
    explicit InstallWaitPipeServer(const wchar_t* name);
    // Stops the server, then its readers.
    ~InstallWaitPipeServer() override;

    void HandleConnection(PipeConnection& connection) override;
    uint32_t LastValue() const { return m_value.load(); }

private:
    LThreadList m_readers;
    std::atomic<uint32_t> m_value{0};
};

// Reads one 32-bit value from its pipe into the target, then deletes itself.
class LPipeReadThread : public LDeletableThread {
public:
    explicit LPipeReadThread(std::atomic<uint32_t>* target);
    ~LPipeReadThread() override;
    void Run() override;

    PipeConnection connection;

private:
    std::atomic<uint32_t>* m_target;
};
