// The channel through which a program started with a sub-command reports to the program that started
// it, and the registry in which the sub-commands are found.
//
// The channel is the sub-command's task context: its reports (progress, marquee, status, stop polls,
// results) are tagged bytes on the child's standard output, and the parent's answers arrive on its
// standard input. The reports themselves belong to the host; here are the byte-level reads and writes.
#pragma once

#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"

#include <cstdint>

class SubcommandChannel : public LTaskContext {
public:
    SubcommandChannel(HANDLE writeHandle, HANDLE readHandle) : writeHandle(writeHandle), readHandle(readHandle) {}

    // WriteFile of count bytes; its result.
    bool Write(const void* data, uint32_t count);
    // The tag byte, then the data; the result of the second write.
    bool WriteTagged(uint8_t tag, const void* data, uint32_t count);
    // True only when exactly count bytes came.
    bool ReadExact(void* buffer, uint32_t count);

    HANDLE writeHandle;         // the child's standard output
    HANDLE readHandle;          // the child's standard input
    DWORD lastStopPollTime = 0; // GetTickCount of the last stop poll
    DWORD nextProgressTime = 0; // GetTickCount before which no progress is reported
};

// A sub-command: its name and what it runs (0 done, 1 stopped, 2 failed).
class SubcommandEntry {
public:
    explicit SubcommandEntry(const wchar_t* name) : name(name) {}
    virtual ~SubcommandEntry() = default;
    virtual int Run(SubcommandChannel& channel) = 0;

    SubcommandEntry* next = nullptr;
    const wchar_t* name;
};

// The head of the chain of sub-commands, newest first; null until the first one is pushed. Start-up
// code pushes its entries at the head before the program's own code runs.
SubcommandEntry** GetSubcommandRegistry();
