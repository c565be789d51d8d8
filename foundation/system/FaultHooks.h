// Fault services that the foundation reports to but does not implement.
//
// The application shell keeps the usage statistics ("UsageStats"), the fault records ("RDF") and the
// thread-name table of the crash reporter. The foundation sits below the shell and must not depend on it,
// so it calls these services through a table of function pointers. The shell installs its table at
// start-up with InstallFaultHooks; until then (and in programs without the shell, such as the test
// programs) every service does nothing.
#pragma once

struct LFaultHooks {
    // Stores the time of the allocation failure, writes "LastFailed" = "malloc" in "UsageStats" and
    // records the fault "LMallocFail". Called only by LMalloc.
    void (*RecordAllocationFailure)();
    // Writes "ID", "Time", "Thread" and "CallStack" in "RDF". id may be null or empty ("Unknown").
    void (*RecordFault)(const wchar_t* id);
    // Writes "LastFailed" and "LastFailedReason" in "UsageStats".
    void (*RecordLastFailure)(const wchar_t* operation, const wchar_t* reason);
    // Adds one to the integer value name of "UsageStats".
    void (*IncrementUsageCounter)(const wchar_t* name);
    // Records the calling thread under name (may be null) in the crash-report thread table.
    void (*RegisterThreadName)(const char* name);
    // Removes the calling thread's entry from the thread table.
    void (*UnregisterThreadName)();
};

// Installs the shell's table (a null member keeps that service doing nothing). The table must stay
// alive while it is installed. Passing null restores the do-nothing services. Returns the table that was
// installed before (null when none), so a test can put it back.
const LFaultHooks* InstallFaultHooks(const LFaultHooks* hooks);

// The services as the rest of the program calls them; each forwards to the installed table.
void RecordAllocationFailure();
void RecordFault(const wchar_t* id);
void RecordLastFailure(const wchar_t* operation, const wchar_t* reason);
void IncrementUsageCounter(const wchar_t* name);
void RegisterThreadName(const char* name);
void UnregisterThreadName();
