#include "shell/FaultRecording.h"

#include "foundation/system/FaultHooks.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <stdio.h>
#include <time.h>
#include <wchar.h>

// Nothing here allocates from the program's heap: these services run when an allocation has just
// failed, and a failure inside them must not come back here.

namespace {

const wchar_t kUsageSection[] = L"UsageStats";
const wchar_t kFaultSection[] = L"RDF";
const wchar_t kMallocPrefix[] = L"MALLOC ";

// A failure reason written within this many seconds of an allocation failure is marked as following it.
const int64_t kAllocationFailureWindow = 5;

const int kThreadTableSize = 64;
const LONG kFreeEntry = -1;
const LONG kFillingEntry = -2; // the crash reporter reads the table without its lock: skip such entries
const int kNameBytes = 4;
const int kMaxStackFrames = 4;

struct ThreadEntry {
    volatile LONG threadId = kFreeEntry;
    char name[kNameBytes + 1] = {};
};

// A lock that knows its holder, so that a fault raised while a thread records one (an allocation
// failing inside the registry calls) is dropped instead of waiting for the thread itself.
class RecordingLock {
public:
    bool Acquire()
    {
        DWORD self = GetCurrentThreadId();
        if (m_owner == self)
            return false;
        AcquireSRWLockExclusive(&m_lock);
        m_owner = self;
        return true;
    }
    void Release()
    {
        m_owner = 0;
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    volatile DWORD m_owner = 0;
};

// The usage-statistics lock: failure records and counters are read-modify-write sequences.
RecordingLock usageLock;
int64_t lastAllocationFailure = 0;

RecordingLock faultLock;

SRWLOCK threadTableLock = SRWLOCK_INIT;
ThreadEntry threadTable[kThreadTableSize];
int threadCount = 0; // highest used index + 1

int64_t Now()
{
    return static_cast<int64_t>(time(nullptr));
}

// Decimal text of an unsigned number; returns the characters written.
int FormatUnsigned(wchar_t* out, uint64_t value)
{
    wchar_t digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    out[count] = 0;
    return count;
}

// Up to four return addresses of the calling thread as decimal numbers separated by spaces.
void FormatCallStack(wchar_t* out)
{
    void* frames[kMaxStackFrames + 2] = {};
    // Skip this function and RecordFault itself: the stack begins at whoever recorded the fault.
    USHORT count = RtlCaptureStackBackTrace(2, kMaxStackFrames + 2, frames, nullptr);
    int length = 0;
    int kept = 0;
    out[0] = 0;
    for (USHORT i = 0; i < count && kept < kMaxStackFrames; ++i) {
        uint64_t address = reinterpret_cast<uintptr_t>(frames[i]);
        if (!address)
            continue;
        if (kept++)
            out[length++] = L' ';
        length += FormatUnsigned(out + length, address);
    }
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void CopyName(char* out, const char* name)
{
    uint32_t length = CopyToBufferA(out, name, kNameBytes + 1);
    // Never cut a UTF-8 sequence in two: when the cut falls inside one, end before its lead byte.
    while (length > 0 && IsUtf8Continuation(name[length]))
        --length;
    out[length] = 0;
}

void RecordAllocationFailureHook()
{
    FaultRecording::RecordAllocationFailure();
}

void RecordFaultHook(const wchar_t* id)
{
    FaultRecording::RecordFault(id);
}

void RecordLastFailureHook(const wchar_t* operation, const wchar_t* reason)
{
    FaultRecording::RecordLastFailure(operation, reason);
}

void IncrementUsageCounterHook(const wchar_t* name)
{
    FaultRecording::IncrementUsageCounter(name);
}

void RegisterThreadNameHook(const char* name)
{
    FaultRecording::RegisterThreadName(name);
}

void UnregisterThreadNameHook()
{
    FaultRecording::UnregisterThreadName();
}

const LFaultHooks shellFaultHooks = {
        RecordAllocationFailureHook, RecordFaultHook,        RecordLastFailureHook,
        IncrementUsageCounterHook,   RegisterThreadNameHook, UnregisterThreadNameHook,
};

} // namespace

void FaultRecording::Install()
{
    InstallFaultHooks(&shellFaultHooks);
}

void FaultRecording::SetLastAllocationFailureTime(int64_t seconds)
{
    if (!usageLock.Acquire())
        return;
    lastAllocationFailure = seconds;
    usageLock.Release();
}

void FaultRecording::RecordAllocationFailure()
{
    if (!usageLock.Acquire())
        return;
    lastAllocationFailure = Now();
    WriteSettingString(kUsageSection, L"LastFailed", L"malloc");
    WriteSettingString(kUsageSection, L"LastFailedReason", L"");
    usageLock.Release();
    RecordFault(L"LMallocFail");
}

void FaultRecording::RecordFault(const wchar_t* id)
{
    if (!id || !id[0])
        id = L"Unknown";

    wchar_t threadName[16] = L"Unnamed";
    char utf8Name[kNameBytes + 1];
    if (FindThreadName(utf8Name) && utf8Name[0]) {
        int units = MultiByteToWideChar(CP_UTF8, 0, utf8Name, -1, threadName, 16);
        if (units <= 0)
            wcscpy(threadName, L"Unnamed");
    }
    wchar_t seconds[24];
    FormatUnsigned(seconds, static_cast<uint64_t>(Now()));
    wchar_t callStack[kMaxStackFrames * 21 + 1];
    FormatCallStack(callStack);

    if (!faultLock.Acquire())
        return;
    WriteSettingString(kFaultSection, L"ID", id);
    WriteSettingString(kFaultSection, L"Time", seconds);
    WriteSettingString(kFaultSection, L"Thread", threadName);
    WriteSettingString(kFaultSection, L"CallStack", callStack);
    faultLock.Release();
}

void FaultRecording::RecordLastFailure(const wchar_t* operation, const wchar_t* reason)
{
    if (!usageLock.Acquire())
        return;
    wchar_t text[MAX_PATH];
    uint32_t length = 0;
    int64_t sinceAllocationFailure = Now() - lastAllocationFailure;
    if (lastAllocationFailure && sinceAllocationFailure >= 0 && sinceAllocationFailure < kAllocationFailureWindow)
        length = CopyToBufferW(text, kMallocPrefix, MAX_PATH);
    CopyToBufferW(text + length, reason, MAX_PATH - length);
    WriteSettingString(kUsageSection, L"LastFailed", operation ? operation : L"");
    WriteSettingString(kUsageSection, L"LastFailedReason", text);
    usageLock.Release();
}

void FaultRecording::IncrementUsageCounter(const wchar_t* name)
{
    if (!name || !name[0])
        return;
    if (!usageLock.Acquire())
        return;
    WriteSettingInt(kUsageSection, name, ReadSettingInt(kUsageSection, name, 0) + 1);
    usageLock.Release();
}

void FaultRecording::RegisterThreadName(const char* name)
{
    DWORD threadId = GetCurrentThreadId();
    char fallback[16];
    if (!name) {
        snprintf(fallback, sizeof(fallback), "%.4d", static_cast<int>(threadId % 10000));
        name = fallback;
    }
    AcquireSRWLockExclusive(&threadTableLock);
    int slot = 0;
    while (slot < threadCount && threadTable[slot].threadId != kFreeEntry)
        ++slot;
    if (slot < kThreadTableSize) {
        ThreadEntry& entry = threadTable[slot];
        entry.threadId = kFillingEntry;
        CopyName(entry.name, name);
        MemoryBarrier();
        entry.threadId = static_cast<LONG>(threadId);
        if (slot == threadCount)
            ++threadCount;
    }
    ReleaseSRWLockExclusive(&threadTableLock);
}

void FaultRecording::UnregisterThreadName()
{
    LONG threadId = static_cast<LONG>(GetCurrentThreadId());
    AcquireSRWLockExclusive(&threadTableLock);
    for (int i = 0; i < threadCount; ++i) {
        if (threadTable[i].threadId == threadId) {
            threadTable[i].threadId = kFreeEntry;
            break;
        }
    }
    while (threadCount > 0 && threadTable[threadCount - 1].threadId == kFreeEntry)
        --threadCount;
    ReleaseSRWLockExclusive(&threadTableLock);
}

void FaultRecording::RenameCurrentThread(const char* name)
{
    const LONG threadId = static_cast<LONG>(GetCurrentThreadId());
    bool renamed = false;
    AcquireSRWLockExclusive(&threadTableLock);
    for (int i = 0; i < threadCount && !renamed; ++i) {
        if (threadTable[i].threadId == threadId) {
            threadTable[i].threadId = kFillingEntry;
            CopyName(threadTable[i].name, name ? name : "");
            MemoryBarrier();
            threadTable[i].threadId = threadId;
            renamed = true;
        }
    }
    ReleaseSRWLockExclusive(&threadTableLock);
    if (!renamed)
        RegisterThreadName(name);
}

bool FaultRecording::FindThreadName(char* out)
{
    LONG threadId = static_cast<LONG>(GetCurrentThreadId());
    bool found = false;
    out[0] = 0;
    AcquireSRWLockShared(&threadTableLock);
    for (int i = 0; i < threadCount && !found; ++i) {
        if (threadTable[i].threadId == threadId) {
            memcpy(out, threadTable[i].name, kNameBytes + 1);
            found = true;
        }
    }
    ReleaseSRWLockShared(&threadTableLock);
    return found;
}
