// Work that must not run inside the editor's own process (writing the editor's crash dump, reporting a
// crash after the editor has died) runs in a second copy of the program started as "-exe <command>".
// The parent writes one input block to the child's standard input and reads tagged messages from its
// standard output (progress, status, errors) and finally the result block; one byte 255 written to
// the child asks it to stop. The child finds the command in the sub-command registry and runs it with a
// task context that turns the work's reports into those messages.
#pragma once

#include "foundation/system/ChildProcessPipes.h"
#include "foundation/system/SubcommandChannel.h"

#include <cstdint>

// Child-to-parent message tags. Tags of 128 and above carry a 16-bit length and that many UTF-16 units.
enum ChildMessageTag : uint8_t {
    kChildFailed = 0,    // followed by the result block
    kChildSucceeded = 1, // followed by the result block
    kChildCancelled = 2,
    kChildProgress = 16, // an 8-byte double, 0 to 1
    kChildMarqueeOn = 17,
    kChildMarqueeOff = 18,
    kChildKeepAlive = 19, // sent while the child checks for a stop request
    kChildStatus = 128,
    kChildError = 129, // + level 0 to 2
};

// The byte the parent writes to ask the child to stop.
constexpr uint8_t kChildStopByte = 255;

// The parent's side of a child started with redirected standard input and output.
class ChildProcessHost {
public:
    ChildProcessHost() = default;
    ~ChildProcessHost() { Close(); }
    ChildProcessHost(const ChildProcessHost&) = delete;
    ChildProcessHost& operator=(const ChildProcessHost&) = delete;

    // Hidden, in a console of its own, standard error inherited; the input pipe holds inputPipeSize
    // bytes, the output pipe 32,768.
    bool Start(const wchar_t* commandLine, uint32_t inputPipeSize);
    // Bytes waiting on the output pipe (0 when it is closed).
    uint32_t BytesAvailable();
    bool HasEndedOrOutput();
    // Reads what is waiting, at most 4,096 bytes; the count read.
    uint32_t ReadChunk(void* buffer);
    // Reads until n bytes came or the pipe ends; the count read.
    uint32_t Read(void* buffer, uint32_t n);
    // Writes all n bytes to the child's standard input.
    bool Write(const void* data, uint32_t n);
    bool IsRunning();
    // Ends the child with exit code 1.
    void Terminate();
    // Closes both pipe ends, waits at most 5,000 ms for the child and closes its handle.
    void Close();

    HANDLE Process() const { return m_pipes.process; }
    // What happened when the run was cancelled: the checks made after the stop byte, and whether the
    // child had to be terminated.
    int StopChecks() const { return m_stopChecks; }
    bool WasTerminated() const { return m_terminated; }
    void CountStopCheck() { ++m_stopChecks; }

private:
    ChildProcessPipes m_pipes;
    int m_stopChecks = 0;
    bool m_terminated = false;
};

// Runs the child command of that name in a copy of programPath: the block is its input and receives
// its result (exactly size bytes). 0 done, 1 cancelled (the task context asked to stop), 2 failed
// (the child could not start, ended early, sent a broken message or reported failure).
int RunChildCommand(LTaskContext& task, void* block, uint32_t size, const wchar_t* command, const wchar_t* programPath);
// The same on a host the caller keeps, which then tells how a cancelled run ended.
int RunChildCommandOn(ChildProcessHost& host, LTaskContext& task, void* block, uint32_t size, const wchar_t* command,
                      const wchar_t* programPath);

// A child command that puts itself at the head of the sub-command registry when it is made (objects
// at namespace scope, before the entry runs).
class RegisteredChildCommand : public SubcommandEntry {
public:
    using RunFunction = int (*)(SubcommandChannel& channel);
    RegisteredChildCommand(const wchar_t* name, RunFunction run) : SubcommandEntry(name), m_run(run)
    {
        next = *GetSubcommandRegistry();
        *GetSubcommandRegistry() = this;
    }
    int Run(SubcommandChannel& channel) override { return m_run(channel); }

private:
    RunFunction m_run;
};

// The child's side, for "-exe <command>": runs the registered command on the process's standard
// handles; 0 done, 1 cancelled, 2 failed or no such command.
int RunChildCommandHost(const wchar_t* command);

// Ends a command: result 1 sends the cancelled tag; 0 the success tag and the block; anything else
// the failure tag and the block.
void FinishChildCommand(SubcommandChannel& channel, int result, const void* block, uint32_t size);
// The command's input block, read from standard input; true when all size bytes came.
bool ReadChildCommandInput(SubcommandChannel& channel, void* block, uint32_t size);
// An error report of level 0 to 2 (tags 129 to 131); higher levels are not sent.
void ReportChildError(SubcommandChannel& channel, const wchar_t* text, int level);

// Lets tests pace the parent's waits and the 24-hour silence limit (null restores the defaults).
void SetChildSilenceLimitForTesting(DWORD milliseconds);
