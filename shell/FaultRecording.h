// The application shell's fault services: usage statistics of failures ("UsageStats"), the recorded
// fault ("RDF") that the next problem report carries, and the table of thread names that crash
// reports list. The foundation reaches them through its fault hooks; Install puts them in place.
#pragma once

#include <stdint.h>

class FaultRecording {
public:
    // Installs these services into the foundation's fault hooks (at start-up, before any thread).
    static void Install();

    static void RecordAllocationFailure();
    static void RecordFault(const wchar_t* id);
    static void RecordLastFailure(const wchar_t* operation, const wchar_t* reason);
    static void IncrementUsageCounter(const wchar_t* name);

    // The thread-name table: at most 64 threads, each named by the first 4 characters of its name.
    static void RegisterThreadName(const char* name);
    static void UnregisterThreadName();
    // Gives the calling thread a new name (its first 4 characters), registering it when it has none.
    static void RenameCurrentThread(const char* name);
    // The calling thread's name (UTF-8, at most 4 bytes) into out[5]; false when it has none.
    static bool FindThreadName(char* out);

    // Tests place the last allocation failure in time (seconds since 1970; 0 for none).
    static void SetLastAllocationFailureTime(int64_t seconds);
};
