// The named pipe between a second instance, the installer and the running instance, and the
// overlapped 32-bit reads and writes over it. Reads and writes wait through a task context, so the
// owning thread's stop request ends them; a stop always cancels the pending operation first.
#pragma once

#include "foundation/threads/LTaskContext.h"

#include <cstdint>

// The pipe name inside "\\.\pipe\%s".
constexpr wchar_t kInstancePipeName[] = L"QIBLSIQuorvel";

struct PipeConnection {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr; // manual reset, used by the overlapped record
    OVERLAPPED overlapped = {};

    PipeConnection();
    ~PipeConnection();
    PipeConnection(const PipeConnection&) = delete;
    PipeConnection& operator=(const PipeConnection&) = delete;
    // Hands the pipe handle to target (closing the one it held); this connection's handle becomes -1.
    void MovePipeTo(PipeConnection& target);
};

// Connects to "\\.\pipe\<name>" for reading and writing, overlapped, without letting the server act
// as this user. While the pipe is busy waits for a free instance and tries again.
bool ConnectPipe(const wchar_t* name, HANDLE& pipe);
bool ConnectInstancePipe(HANDLE& pipe);
// Flushes and closes a valid handle; the handle becomes -1.
void ClosePipe(HANDLE& pipe);
// A duplex, overlapped, byte-mode instance with 65,536-byte buffers and a 3-second default time-out,
// open to the current user only and refusing remote clients. The first instance of a server is made
// with firstInstance set, so that it fails when another process already owns the name.
HANDLE CreatePipeInstance(const wchar_t* name, bool firstInstance);

// True when the process runs as the user of this process (its token can be read and names the same
// user); false for 0, a process that is gone or cannot be queried.
bool IsProcessOfCurrentUser(DWORD processId);
// IsProcessOfCurrentUser for the client process of a connected server pipe.
bool IsPipeClientOfCurrentUser(HANDLE pipe);

// The 4 bytes of value: a pending write is awaited up to 3 seconds. 0 written, 1 stopped, 2 failed.
LWaitResult WritePipeUInt32(LTaskContext& task, PipeConnection& connection, uint32_t value);
// Exactly 4 bytes, in as many reads as they take, each awaited without a time limit.
LWaitResult ReadPipeUInt32(LTaskContext& task, PipeConnection& connection, uint32_t& value);
