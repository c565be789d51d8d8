// Mutation run of the readers of outside data.
//
//   mutate_readers.exe <seeds folder> <crashers folder> [--seconds=N] [--seed=N] [--reader=NAME,...]
//                      [--time-ms=N] [--memory-mb=N]
//   mutate_readers.exe --replay <reader> <file>...
//   mutate_readers.exe --check-harness      (readers that fault, over-allocate and hang on purpose)
//
// Each reader's seeds (<seeds folder>/<its seed folder>/*) are mutated with a fixed seed: bits flipped,
// cuts, inserted and repeated runs, extreme integers and numbers, splices. Every input runs in this
// process on a worker thread, within a time bound and a bound of the bytes it may request from the
// allocator and of the memory the process commits (which counts what component DLLs allocate through
// their own runtimes). A fault on any thread during the input counts as the input's fault, and after
// each input every heap of the process is validated. An input that faults, hangs, requests or commits
// too much or leaves a heap corrupt is written to the crashers folder as
// <reader>-<fault|hang|memory|heap>-<seed>-<number>.bin. A fault ends only the faulting thread (a new
// worker takes over the worker's); a hang or a corrupt heap ends the run, since neither the hung
// thread nor the heap can be put right.
#include "mutation/MutationReaders.h"

#include "foundation/files/LFileFinder.h"
#include "foundation/files/TextFile.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LByteString.h"

#include "testsupport/GuardedBytes.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Largest input that a mutation makes, unless the reader sets a smaller one.
constexpr size_t kMaxInputBytes = 65536;

// splitmix64: the same seed gives the same run.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; 0 when n is 0.
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

private:
    uint64_t m_state;
};

// Texts that readers treat specially: numbers at the edges of their types, escapes, markup.
const char* const kTokens[] = {
        "0",
        "-1",
        "-0",
        "255",
        "256",
        "65535",
        "65536",
        "2147483647",
        "2147483648",
        "-2147483649",
        "4294967295",
        "4294967296",
        "9223372036854775807",
        "9223372036854775808",
        "18446744073709551616",
        "99999999999999999999999999999999",
        "1e308",
        "1e999",
        "-1e-999",
        "0x",
        ".",
        "..",
        "%",
        "%0",
        "%%",
        "%FF",
        "%C3",
        "+",
        "&",
        "&#",
        "&#x",
        "&#x110000;",
        "&#4294967296;",
        "&#xD800;",
        "&amp",
        ";",
        "=",
        "\\u",
        "\\ud83d",
        "\\udc00",
        "\\",
        "\"",
        "'",
        "[",
        "]",
        "{",
        "}",
        "<",
        ">",
        "/>",
        "</",
        "<?",
        "?>",
        "<!--",
        "-->",
        "<![CDATA[",
        "]]>",
        "<!DOCTYPE",
        ",",
        ":",
        "\r\n",
        "\n",
        "\t",
        "[0]",
        "[-1]",
        "[4294967296]",
        "/",
        "//",
        "\xEF\xBB\xBF",
        "\xFF\xFE",
        "\xFE\xFF",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF0\x9F",
        "\x80",
};

const uint64_t kExtremes[] = {0,
                              1,
                              0x7F,
                              0x80,
                              0xFF,
                              0x7FFF,
                              0x8000,
                              0xFFFF,
                              0x7FFFFFFF,
                              0x80000000,
                              0xFFFFFFFF,
                              0x100000000ull,
                              0x7FFFFFFFFFFFFFFFull,
                              0x8000000000000000ull,
                              ~0ull,
                              ~0ull - 11,
                              0xFFFFFFF4,
                              12,
                              13,
                              0x1000,
                              0x10000};

void InsertAt(Bytes& data, size_t at, const uint8_t* bytes, size_t count)
{
    data.insert(data.begin() + static_cast<ptrdiff_t>(at), bytes, bytes + count);
}

// Applies one to four mutations. Wide readers get their inserted texts as UTF-16LE.
void Mutate(Bytes& data, Random& random, const std::vector<Bytes>& seeds, bool wide, size_t maxBytes)
{
    int steps = 1 + static_cast<int>(random.Below(4));
    for (int step = 0; step < steps; ++step) {
        size_t at = random.Below(data.size() + 1);
        switch (random.Below(8)) {
        case 0: // flip bits
            if (!data.empty()) {
                for (size_t n = 1 + random.Below(8); n > 0; --n)
                    data[random.Below(data.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
            }
            break;
        case 1: // cut
            data.resize(random.Below(data.size() + 1));
            break;
        case 2: { // a run of random bytes
            Bytes run(1 + random.Below(32));
            for (uint8_t& byte : run)
                byte = static_cast<uint8_t>(random.Next());
            InsertAt(data, at, run.data(), run.size());
            break;
        }
        case 3: { // a piece of the input repeated
            if (data.empty())
                break;
            size_t start = random.Below(data.size());
            size_t length = 1 + random.Below(std::min<size_t>(64, data.size() - start));
            Bytes piece(data.begin() + static_cast<ptrdiff_t>(start),
                        data.begin() + static_cast<ptrdiff_t>(start + length));
            size_t times = random.Below(2) ? 2 + random.Below(8) : 2 + random.Below(2000);
            Bytes run;
            for (size_t i = 0; i < times && run.size() < maxBytes; ++i)
                run.insert(run.end(), piece.begin(), piece.end());
            InsertAt(data, at, run.data(), run.size());
            break;
        }
        case 4: { // an extreme integer over the bytes at a place, either byte order
            if (data.empty())
                break;
            size_t width = size_t(1) << random.Below(4);
            uint64_t value = kExtremes[random.Below(sizeof(kExtremes) / sizeof(kExtremes[0]))];
            if (random.Below(4) == 0)
                value = data.size() + random.Below(32) - 16; // near the input's own size
            bool bigEndian = random.Below(4) == 0;
            size_t start = random.Below(data.size());
            for (size_t i = 0; i < width && start + i < data.size(); ++i) {
                size_t shift = 8 * (bigEndian ? width - 1 - i : i);
                data[start + i] = static_cast<uint8_t>(value >> shift);
            }
            break;
        }
        case 5: { // a special text, inserted or written over
            const char* token = kTokens[random.Below(sizeof(kTokens) / sizeof(kTokens[0]))];
            Bytes text;
            for (const char* c = token; *c; ++c) {
                text.push_back(static_cast<uint8_t>(*c));
                if (wide)
                    text.push_back(0);
            }
            if (wide)
                at &= ~size_t(1);
            if (random.Below(2) && at + text.size() <= data.size())
                std::memcpy(data.data() + at, text.data(), text.size());
            else
                InsertAt(data, at, text.data(), text.size());
            break;
        }
        case 6: { // a range removed
            size_t length = random.Below(data.size() - at + 1);
            data.erase(data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + length));
            break;
        }
        default: { // spliced with another seed: this one's head, the other's tail
            const Bytes& other = seeds[random.Below(seeds.size())];
            size_t from = random.Below(other.size() + 1);
            data.resize(at);
            data.insert(data.end(), other.begin() + static_cast<ptrdiff_t>(from), other.end());
            break;
        }
        }
        if (data.size() > maxBytes)
            data.resize(maxBytes);
    }
}

// --- The worker that runs the readers, and its bounds ---

const MutationReader* g_reader = nullptr;
ReaderInput g_input;
HANDLE g_go = nullptr;
HANDLE g_done = nullptr;
HANDLE g_worker = nullptr;
std::atomic<DWORD> g_workerThreadId{0};
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_requested{0};
std::atomic<bool> g_overBudget{false};
uint64_t g_memoryLimit = 64ull << 20;
std::atomic<DWORD> g_faultCode{0};
void* g_faultAddress = nullptr;
alignas(16) unsigned char g_exitStack[64 * 1024];
// A fault of another thread while an input runs (recorded by the unhandled-exception filter).
std::atomic<DWORD> g_otherFaultCode{0};
void* g_otherFaultAddress = nullptr;
std::atomic<bool> g_inputRunning{false};
alignas(16) unsigned char g_otherExitStack[64 * 1024];
std::atomic<bool> g_otherExitStackTaken{false};
// Private memory the process committed above the level before the input, at most (sampled).
uint64_t g_committedPeak = 0;
constexpr DWORD kCommitSampleMs = 5;

// Counts what the worker requests during one input; past the bound the request is refused.
bool CountRequest(size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed) || GetCurrentThreadId() != g_workerThreadId.load())
        return true;
    uint64_t total = g_requested.fetch_add(size) + size;
    if (total <= g_memoryLimit)
        return true;
    g_overBudget = true;
    return false;
}

DWORD WINAPI WorkerMain(void*)
{
    for (;;) {
        WaitForSingleObject(g_go, INFINITE);
        if (!g_reader)
            return 0;
        g_counting = true;
        g_reader->read(g_input);
        g_counting = false;
        SetEvent(g_done);
    }
}

bool StartWorker()
{
    DWORD id = 0;
    g_worker = CreateThread(nullptr, 0, WorkerMain, nullptr, CREATE_SUSPENDED, &id);
    if (!g_worker)
        return false;
    g_workerThreadId = id;
    ResumeThread(g_worker);
    return true;
}

void EndFaultedWorker()
{
    ExitThread(1);
}

bool IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case 0xC0000374: // heap corruption
    case 0xC0000409: // stack buffer overrun
        return true;
    default:
        return false;
    }
}

// A fault on the worker: noted, and the worker continues on a spare stack into ExitThread, so the run
// goes on with a new worker. Faults of other threads take their normal course.
LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
{
    DWORD code = info->ExceptionRecord->ExceptionCode;
    if (!IsFault(code) || GetCurrentThreadId() != g_workerThreadId.load())
        return EXCEPTION_CONTINUE_SEARCH;
    g_counting = false;
    g_faultAddress = info->ExceptionRecord->ExceptionAddress;
    g_faultCode = code;
    uintptr_t top = (reinterpret_cast<uintptr_t>(g_exitStack + sizeof(g_exitStack)) & ~uintptr_t(15)) - 64;
#ifdef _WIN64
    info->ContextRecord->Rsp = top - 8; // as right after a call
    info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&EndFaultedWorker);
#else
    info->ContextRecord->Esp = top - 4;
    info->ContextRecord->Eip = reinterpret_cast<DWORD>(&EndFaultedWorker);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

void EndFaultedThread()
{
    g_otherExitStackTaken = false;
    ExitThread(1);
}

// A fault that no handler of another thread took: noted for the running input, and that thread ends
// (on a spare stack, one at a time) instead of the process.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (!IsFault(code) || !g_inputRunning.load() || g_otherExitStackTaken.exchange(true))
        return EXCEPTION_CONTINUE_SEARCH;
    g_otherFaultAddress = info->ExceptionRecord->ExceptionAddress;
    g_otherFaultCode = code;
    uintptr_t top = (reinterpret_cast<uintptr_t>(g_otherExitStack + sizeof(g_otherExitStack)) & ~uintptr_t(15)) - 64;
#ifdef _WIN64
    info->ContextRecord->Rsp = top - 8;
    info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&EndFaultedThread);
#else
    info->ContextRecord->Esp = top - 4;
    info->ContextRecord->Eip = reinterpret_cast<DWORD>(&EndFaultedThread);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Private memory committed by the process: every committed private region of the address space,
// whoever allocated it (the program's allocator, a component DLL's runtime, VirtualAlloc).
uint64_t CommittedPrivateBytes()
{
    uint64_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const uint8_t* at = nullptr; VirtualQuery(at, &region, sizeof(region)) == sizeof(region);) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        const uint8_t* next = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

// True when every heap of the process passes HeapValidate.
bool HeapsAreValid()
{
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < count && i < 256; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr))
            return false;
    return true;
}

void OnAbort(int)
{
    if (GetCurrentThreadId() == g_workerThreadId.load()) {
        g_counting = false;
        g_faultCode = 0x40000015; // fatal application exit
        ExitThread(1);
    }
    _exit(3);
}

// --- Running one input ---

enum class Outcome { Clean, Fault, Hang, Memory, Heap };

const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Fault:
        return "fault";
    case Outcome::Hang:
        return "hang";
    case Outcome::Memory:
        return "memory";
    case Outcome::Heap:
        return "heap";
    default:
        return "clean";
    }
}

std::wstring g_tempPath;

bool ReadBytes(const std::wstring& path, Bytes& out)
{
    LByteString content;
    if (!ReadFileToByteString(path.c_str(), content))
        return false;
    out.assign(content.Text(), content.Text() + content.length);
    return true;
}

bool WriteBytes(const std::wstring& path, const Bytes& data)
{
    LByteString content;
    content.AppendBytes(data.data(), static_cast<uint32_t>(data.size()));
    return WriteByteStringFile(path.c_str(), content) || data.empty();
}

// Builds the reader's form of the input (guarded), runs it on the worker and waits up to timeMs.
Outcome RunInput(const MutationReader& reader, const Bytes& data, DWORD timeMs)
{
    ReaderInput input;
    GuardedBytes bytes(data.data(), data.size());
    Bytes widened;
    if (reader.form == InputForm::WideText) {
        widened.assign(data.begin(), data.begin() + static_cast<ptrdiff_t>(data.size() & ~size_t(1)));
    } else {
        widened = data;
    }
    widened.push_back(0);
    if (reader.form == InputForm::WideText)
        widened.push_back(0);
    GuardedBytes text(widened.data(), widened.size());
    input.bytes = bytes.data();
    input.size = bytes.size();
    input.text = text.c_str();
    input.wide = text.w_str();
    if (reader.form == InputForm::File) {
        if (!WriteBytes(g_tempPath, data))
            std::fprintf(stderr, "cannot write %ls\n", g_tempPath.c_str());
        input.path = g_tempPath.c_str();
    }

    g_reader = &reader;
    g_input = input;
    g_requested = 0;
    g_overBudget = false;
    g_faultCode = 0;
    g_otherFaultCode = 0;
    g_committedPeak = 0;
    const uint64_t committedBefore = CommittedPrivateBytes();
    ResetEvent(g_done);
    g_inputRunning = true;
    SetEvent(g_go);
    HANDLE waits[2] = {g_done, g_worker};
    // The wait in short slices, sampling what the process commits meanwhile.
    const ULONGLONG started = GetTickCount64();
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        const ULONGLONG waited = GetTickCount64() - started;
        const DWORD slice = waited >= timeMs ? 0 : DWORD(std::min<ULONGLONG>(kCommitSampleMs, timeMs - waited));
        result = WaitForMultipleObjects(2, waits, FALSE, slice);
        const uint64_t committed = CommittedPrivateBytes();
        if (committed > committedBefore)
            g_committedPeak = std::max(g_committedPeak, committed - committedBefore);
        if (result != WAIT_TIMEOUT || slice == 0)
            break;
    }
    g_inputRunning = false;
    if (result == WAIT_OBJECT_0) {
        if (g_otherFaultCode.load()) {
            g_faultCode = g_otherFaultCode.load();
            g_faultAddress = g_otherFaultAddress;
            return Outcome::Fault;
        }
        if (!HeapsAreValid())
            return Outcome::Heap;
        return g_overBudget || g_committedPeak > g_memoryLimit ? Outcome::Memory : Outcome::Clean;
    }
    if (result == WAIT_OBJECT_0 + 1) {
        CloseHandle(g_worker);
        g_worker = nullptr;
        if (!StartWorker()) {
            std::fprintf(stderr, "cannot start a new worker\n");
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 4);
        }
        return Outcome::Fault;
    }
    return Outcome::Hang;
}

std::wstring Widen(const char* text)
{
    return std::wstring(text, text + std::strlen(text));
}

std::vector<Bytes> LoadSeeds(const std::wstring& folder)
{
    std::vector<Bytes> seeds;
    LFileFinder finder;
    for (bool found = finder.FindFirst(folder.c_str(), L"*"); found; found = finder.FindNext()) {
        if (finder.IsDotEntry() || finder.IsFolderEntry())
            continue;
        Bytes bytes;
        if (ReadBytes(folder + L"\\" + finder.GetName(), bytes))
            seeds.push_back(bytes);
    }
    return seeds;
}

// True when name is one of the comma-separated names of list.
bool NameInList(const char* name, const char* list)
{
    size_t length = std::strlen(name);
    for (const char* item = list; *item;) {
        const char* comma = std::strchr(item, ',');
        size_t itemLength = comma ? size_t(comma - item) : std::strlen(item);
        if (itemLength == length && std::strncmp(item, name, length) == 0)
            return true;
        if (!comma)
            break;
        item = comma + 1;
    }
    return false;
}

const MutationReader* FindReader(const char* name)
{
    for (size_t i = 0; i < kMutationReaderCount; ++i) {
        if (std::strcmp(kMutationReaders[i].name, name) == 0)
            return &kMutationReaders[i];
    }
    return nullptr;
}

bool Setup()
{
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qvm", 0, name);
    g_tempPath = name;
    g_go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    AddVectoredExceptionHandler(1, OnException);
    SetUnhandledExceptionFilter(OnUnhandledException);
    std::signal(SIGABRT, OnAbort);
    SetAllocationObserverForTesting(CountRequest);
    return g_go && g_done && StartWorker();
}

void PrintOutcome(const char* reader, Outcome outcome, const char* what)
{
    if (outcome == Outcome::Fault)
        std::printf("%s: fault %08lX at %p: %s\n", reader, static_cast<unsigned long>(g_faultCode.load()),
                    g_faultAddress, what);
    else
        std::printf("%s: %s: %s\n", reader, OutcomeName(outcome), what);
    std::fflush(stdout);
}

// args: "--replay", the reader's name, the files.
int Replay(const std::vector<const char*>& args, DWORD timeMs)
{
    const MutationReader* reader = args.size() > 1 ? FindReader(args[1]) : nullptr;
    if (!reader) {
        std::fprintf(stderr, "usage: --replay <reader> <file>...\n");
        return 2;
    }
    int bad = 0;
    for (size_t i = 2; i < args.size(); ++i) {
        Bytes data;
        if (!ReadBytes(Widen(args[i]), data)) {
            std::fprintf(stderr, "cannot read %s\n", args[i]);
            return 2;
        }
        Outcome outcome = RunInput(*reader, data, timeMs);
        PrintOutcome(reader->name, outcome, args[i]);
        if (outcome == Outcome::Hang || outcome == Outcome::Heap) {
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 1);
        }
        bad += outcome != Outcome::Clean;
    }
    return bad ? 1 : 0;
}

// Readers that misbehave on purpose, to show that the harness catches each kind of find.
void ReadPastTheEnd(const ReaderInput& input)
{
    volatile const uint8_t* past = input.bytes + input.size;
    (void)*past;
}

void RequestTooMuch(const ReaderInput&)
{
    for (int i = 0; i < 1000; ++i) {
        void* block = LMalloc(1 << 20);
        if (!block)
            return;
        LFree(block);
    }
}

void NeverEnd(const ReaderInput&)
{
    for (;;)
        Sleep(100);
}

DWORD WINAPI ReadPastTheEndOnAThread(void* input)
{
    ReadPastTheEnd(*static_cast<const ReaderInput*>(input));
    return 0;
}

// The fault happens on a thread of the reader's own, as in a component that decodes on threads.
void FaultOnAnotherThread(const ReaderInput& input)
{
    HANDLE thread = CreateThread(nullptr, 0, ReadPastTheEndOnAThread, const_cast<ReaderInput*>(&input), 0, nullptr);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

// Memory committed past the program's allocator, as a component DLL's runtime commits it.
void CommitTooMuch(const ReaderInput&)
{
    const SIZE_T size = SIZE_T(160) << 20;
    void* block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block)
        return;
    Sleep(100);
    VirtualFree(block, 0, MEM_RELEASE);
}

// A block of a heap of its own overrun into the next block's header; the heap stays corrupt (it is
// never used again).
void CorruptAHeap(const ReaderInput&)
{
    HANDLE heap = HeapCreate(0, 0, 0);
    if (!heap)
        return;
    uint8_t* first = static_cast<uint8_t*>(HeapAlloc(heap, 0, 32));
    void* second = HeapAlloc(heap, 0, 32);
    if (first && second)
        std::memset(first, 0x5A, 96);
}

int CheckHarness()
{
    const MutationReader faulty{"check-fault", "", InputForm::Bytes, ReadPastTheEnd, 0};
    const MutationReader greedy{"check-memory", "", InputForm::Bytes, RequestTooMuch, 0};
    const MutationReader hung{"check-hang", "", InputForm::Bytes, NeverEnd, 0};
    const MutationReader threaded{"check-thread-fault", "", InputForm::Bytes, FaultOnAnotherThread, 0};
    const MutationReader committing{"check-commit", "", InputForm::Bytes, CommitTooMuch, 0};
    const MutationReader corrupting{"check-heap", "", InputForm::Bytes, CorruptAHeap, 0};
    const MutationReader& good = kMutationReaders[0];
    const Bytes input = {'<', 'a', '/', '>'};
    // The corrupt heap stays corrupt: only the hang may follow it.
    struct {
        const MutationReader& reader;
        Outcome expected;
    } steps[] = {{faulty, Outcome::Fault},    {good, Outcome::Clean},        {greedy, Outcome::Memory},
                 {faulty, Outcome::Fault},    {good, Outcome::Clean},        {threaded, Outcome::Fault},
                 {good, Outcome::Clean},      {committing, Outcome::Memory}, {good, Outcome::Clean},
                 {corrupting, Outcome::Heap}, {hung, Outcome::Hang}};
    for (const auto& step : steps) {
        Outcome outcome = RunInput(step.reader, input, 1000);
        PrintOutcome(step.reader.name, outcome, outcome == step.expected ? "as expected" : "NOT AS EXPECTED");
        if (outcome != step.expected) {
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 1);
        }
    }
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    DWORD timeMs = 2000;
    unsigned seconds = 60;
    uint64_t seed = 1;
    const char* only = nullptr;
    std::vector<const char*> positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            seconds = static_cast<unsigned>(std::strtoul(argv[i] + 10, nullptr, 10));
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = std::strtoull(argv[i] + 7, nullptr, 10);
        else if (std::strncmp(argv[i], "--reader=", 9) == 0)
            only = argv[i] + 9;
        else if (std::strncmp(argv[i], "--time-ms=", 10) == 0)
            timeMs = static_cast<DWORD>(std::strtoul(argv[i] + 10, nullptr, 10));
        else if (std::strncmp(argv[i], "--memory-mb=", 12) == 0)
            g_memoryLimit = std::strtoull(argv[i] + 12, nullptr, 10) << 20;
        else
            positional.push_back(argv[i]);
    }
    if (!Setup()) {
        std::fprintf(stderr, "cannot set up the worker\n");
        return 2;
    }
    if (!positional.empty() && std::strcmp(positional[0], "--replay") == 0)
        return Replay(positional, timeMs);
    if (argc > 1 && std::strcmp(argv[1], "--check-harness") == 0)
        return CheckHarness();
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: mutate_readers <seeds folder> <crashers folder> [--seconds=N] [--seed=N] "
                             "[--reader=NAME,...] [--time-ms=N] [--memory-mb=N]\n"
                             "       mutate_readers --replay <reader> <file>...\n"
                             "       mutate_readers --check-harness\n");
        return 2;
    }
    const std::wstring seedsFolder = Widen(positional[0]);
    const std::wstring crashers = Widen(positional[1]);
    CreateDirectoryW(crashers.c_str(), nullptr);

    struct Entry {
        const MutationReader* reader;
        std::vector<Bytes> seeds;
        uint64_t runs = 0;
        uint64_t found = 0;
        uint64_t mostRequested = 0; // bytes one input requested, at most
        uint64_t mostCommitted = 0; // bytes the process committed above its level before one input, at most
        ULONGLONG slowest = 0;      // ms one input took, at most
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < kMutationReaderCount; ++i) {
        const MutationReader& reader = kMutationReaders[i];
        if (only && !NameInList(reader.name, only))
            continue;
        Entry entry{&reader, LoadSeeds(seedsFolder + L"\\" + Widen(reader.seeds))};
        if (entry.seeds.empty()) {
            std::fprintf(stderr, "%s: no seeds in %s\\%s\n", reader.name, positional[0], reader.seeds);
            return 2;
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "no reader among %s\n", only);
        return 2;
    }

    Random random(seed);
    const ULONGLONG end = GetTickCount64() + 1000ull * seconds;
    uint64_t number = 0;
    uint64_t found = 0;
    // The seeds themselves first, then mutations, the readers in turn.
    for (Entry& entry : entries) {
        for (const Bytes& data : entry.seeds) {
            Outcome outcome = RunInput(*entry.reader, data, timeMs);
            if (outcome != Outcome::Clean)
                PrintOutcome(entry.reader->name, outcome, "a seed");
            if (outcome == Outcome::Hang || outcome == Outcome::Heap)
                TerminateProcess(GetCurrentProcess(), 1);
        }
    }
    while (GetTickCount64() < end) {
        for (Entry& entry : entries) {
            Bytes data = entry.seeds[random.Below(entry.seeds.size())];
            Mutate(data, random, entry.seeds, entry.reader->form == InputForm::WideText,
                   entry.reader->maxBytes ? entry.reader->maxBytes : kMaxInputBytes);
            ++number;
            ++entry.runs;
            const ULONGLONG started = GetTickCount64();
            Outcome outcome = RunInput(*entry.reader, data, timeMs);
            entry.slowest = std::max(entry.slowest, GetTickCount64() - started);
            entry.mostRequested = std::max<uint64_t>(entry.mostRequested, g_requested.load());
            entry.mostCommitted = std::max<uint64_t>(entry.mostCommitted, g_committedPeak);
            if (outcome == Outcome::Clean)
                continue;
            ++entry.found;
            ++found;
            char name[160];
            std::snprintf(name, sizeof(name), "%s-%s-%llu-%llu.bin", entry.reader->name, OutcomeName(outcome),
                          static_cast<unsigned long long>(seed), static_cast<unsigned long long>(number));
            std::wstring path = crashers + L"\\" + Widen(name);
            // The first ten finds of a reader are kept; later ones are most often the same fault again.
            if (entry.found <= 10 && !WriteBytes(path, data))
                std::fprintf(stderr, "cannot write %s\n", name);
            PrintOutcome(entry.reader->name, outcome, name);
            if (outcome == Outcome::Hang || outcome == Outcome::Heap) {
                std::printf(outcome == Outcome::Hang ? "the worker is hung: the run ends here\n"
                                                     : "a heap is corrupt: the run ends here\n");
                std::fflush(stdout);
                DeleteFileW(g_tempPath.c_str());
                TerminateProcess(GetCurrentProcess(), 1);
            }
        }
    }
    for (const Entry& entry : entries)
        std::printf("%-16s %10llu inputs %6llu found; at most %llu KB requested, %llu KB committed and %llu ms "
                    "taken by one input\n",
                    entry.reader->name, static_cast<unsigned long long>(entry.runs),
                    static_cast<unsigned long long>(entry.found),
                    static_cast<unsigned long long>(entry.mostRequested >> 10),
                    static_cast<unsigned long long>(entry.mostCommitted >> 10),
                    static_cast<unsigned long long>(entry.slowest));
    std::fflush(stdout);
    SetAllocationObserverForTesting(nullptr);
    DeleteFileW(g_tempPath.c_str());
    // The worker may still hold a faulted reader's leftovers: end without waiting for it.
    TerminateProcess(GetCurrentProcess(), found ? 1 : 0);
    return 0;
}
