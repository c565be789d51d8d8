#include "foundation/memory/LMemory.h"

#include "foundation/memory/AvailableMemory.h"

#include "foundation/system/CpuFeatures.h"
#include "foundation/system/FaultHooks.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstring>
#include <emmintrin.h>
#include <new>

namespace {

// Set while this thread reports an allocation failure: the shell's recording may allocate, and a
// failure there must not report again (and recurse).
thread_local bool t_reportingFailure = false;

std::atomic<AvailableMemoryQuery> g_availableMemoryQuery{nullptr};
std::atomic<AllocationObserver> g_allocationObserver{nullptr};

void ReportAllocationFailure()
{
    if (t_reportingFailure)
        return;
    t_reportingFailure = true;
    RecordAllocationFailure();
    t_reportingFailure = false;
}

// One block of 128 bytes: eight aligned 16-byte loads, then eight non-temporal 16-byte stores.
__attribute__((target("sse2"), always_inline)) inline void CopyBlockSse2(unsigned char* destination,
                                                                         const unsigned char* source)
{
    const __m128i* in = reinterpret_cast<const __m128i*>(source);
    __m128i* out = reinterpret_cast<__m128i*>(destination);
    __m128i r0 = _mm_load_si128(in + 0);
    __m128i r1 = _mm_load_si128(in + 1);
    __m128i r2 = _mm_load_si128(in + 2);
    __m128i r3 = _mm_load_si128(in + 3);
    __m128i r4 = _mm_load_si128(in + 4);
    __m128i r5 = _mm_load_si128(in + 5);
    __m128i r6 = _mm_load_si128(in + 6);
    __m128i r7 = _mm_load_si128(in + 7);
    _mm_stream_si128(out + 0, r0);
    _mm_stream_si128(out + 1, r1);
    _mm_stream_si128(out + 2, r2);
    _mm_stream_si128(out + 3, r3);
    _mm_stream_si128(out + 4, r4);
    _mm_stream_si128(out + 5, r5);
    _mm_stream_si128(out + 6, r6);
    _mm_stream_si128(out + 7, r7);
}

__attribute__((target("sse2"), always_inline)) inline void PrefetchAhead(const unsigned char* source)
{
    _mm_prefetch(reinterpret_cast<const char*>(source) + 128, _MM_HINT_NTA);
    _mm_prefetch(reinterpret_cast<const char*>(source) + 192, _MM_HINT_NTA);
    _mm_prefetch(reinterpret_cast<const char*>(source) + 256, _MM_HINT_NTA);
    _mm_prefetch(reinterpret_cast<const char*>(source) + 320, _MM_HINT_NTA);
}

// The SSE2 block loop over 16-byte aligned source and destination. The blocks are walked as two
// streams, the first and the second half side by side, each prefetching ahead every second block: two
// streams keep more memory requests in flight than one, which makes large copies faster than the
// runtime's memcpy instead of slightly slower.
__attribute__((target("sse2"))) void CopyBlocksSse2(unsigned char* destination, const unsigned char* source,
                                                    size_t blocks)
{
    size_t half = blocks / 2;
    unsigned char* destination2 = destination + half * 128;
    const unsigned char* source2 = source + half * 128;
    for (size_t i = 0; i < half; ++i) {
        if ((i & 1) == 0) {
            PrefetchAhead(source);
            PrefetchAhead(source2);
        }
        CopyBlockSse2(destination, source);
        CopyBlockSse2(destination2, source2);
        source += 128;
        destination += 128;
        source2 += 128;
        destination2 += 128;
    }
    if (blocks & 1)
        CopyBlockSse2(destination2, source2);
    // Non-temporal stores are weakly ordered: make them visible before anyone reads the copy.
    _mm_sfence();
}

// Below this size a copy stays in the cache and is copied with plain vector moves; from it on the
// destination would evict the working set, so the copy streams past the cache. Half the last-level
// cache, but never below 4 MB: systems that report only a small cache (or none) may have a larger one
// behind it, and up to 4 MB the in-cache copy is never slower than streaming.
constexpr size_t kSmallestStreamingThreshold = 4u << 20;
std::atomic<size_t> g_streamingThresholdOverride{0};

size_t DetectStreamingThreshold()
{
    size_t half = QueryLastLevelCacheSize() / 2;
    return half < kSmallestStreamingThreshold ? kSmallestStreamingThreshold : half;
}

// Unaligned loads and stores of one vector of Width bytes; the function they are inlined into decides
// the instructions (16-byte SSE2 or 32-byte AVX moves). They are always inlined, so the warning about
// passing vectors between functions compiled for different instruction sets does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <size_t Width>
struct VectorMoves {
    typedef unsigned char Vector __attribute__((vector_size(Width)));
    __attribute__((always_inline)) static Vector Load(const unsigned char* p)
    {
        Vector v;
        __builtin_memcpy(&v, p, Width);
        return v;
    }
    __attribute__((always_inline)) static void Store(unsigned char* p, Vector v) { __builtin_memcpy(p, &v, Width); }
};

// Copies n bytes with moves of Width (16, 32 or 64) bytes, everything in registers before it is stored:
// up to 2 * Width bytes as two overlapping moves (smaller sizes likewise with 8, 4, 2 and 1 bytes), up to
// 4 and 8 * Width as four and eight; beyond that four moves at a time to a destination aligned to Width, and the last 4 * Width bytes
// as one overlapping group. The blocks must not overlap. The caller compiles it for the instruction
// set of the width.
template <size_t Width>
__attribute__((always_inline)) inline void CopyWithMoves(unsigned char* d, const unsigned char* s, size_t n)
{
    using Moves = VectorMoves<Width>;
    if (n <= 2 * Width) {
        if (n >= Width) {
            auto first = Moves::Load(s);
            auto last = Moves::Load(s + n - Width);
            Moves::Store(d, first);
            Moves::Store(d + n - Width, last);
        } else if (Width > 16 && n >= 16) {
            if constexpr (Width > 16)
                CopyWithMoves<Width / 2>(d, s, n);
        } else if (n >= 8) {
            uint64_t first, last;
            __builtin_memcpy(&first, s, 8);
            __builtin_memcpy(&last, s + n - 8, 8);
            __builtin_memcpy(d, &first, 8);
            __builtin_memcpy(d + n - 8, &last, 8);
        } else if (n >= 4) {
            uint32_t first, last;
            __builtin_memcpy(&first, s, 4);
            __builtin_memcpy(&last, s + n - 4, 4);
            __builtin_memcpy(d, &first, 4);
            __builtin_memcpy(d + n - 4, &last, 4);
        } else if (n) {
            unsigned char first = s[0], middle = s[n / 2], last = s[n - 1];
            d[0] = first;
            d[n / 2] = middle;
            d[n - 1] = last;
        }
        return;
    }
    if (n <= 4 * Width) {
        auto v0 = Moves::Load(s);
        auto v1 = Moves::Load(s + Width);
        auto v2 = Moves::Load(s + n - 2 * Width);
        auto v3 = Moves::Load(s + n - Width);
        Moves::Store(d, v0);
        Moves::Store(d + Width, v1);
        Moves::Store(d + n - 2 * Width, v2);
        Moves::Store(d + n - Width, v3);
        return;
    }
    if (n <= 8 * Width) {
        // Four moves from the start, then four to the end, overlapping in the middle: no loop, and four
        // registers (Windows keeps the vector registers from the seventh on for the caller, so more would
        // be saved and restored on every call).
        auto v0 = Moves::Load(s);
        auto v1 = Moves::Load(s + Width);
        auto v2 = Moves::Load(s + 2 * Width);
        auto v3 = Moves::Load(s + 3 * Width);
        Moves::Store(d, v0);
        Moves::Store(d + Width, v1);
        Moves::Store(d + 2 * Width, v2);
        Moves::Store(d + 3 * Width, v3);
        auto v4 = Moves::Load(s + n - 4 * Width);
        auto v5 = Moves::Load(s + n - 3 * Width);
        auto v6 = Moves::Load(s + n - 2 * Width);
        auto v7 = Moves::Load(s + n - Width);
        Moves::Store(d + n - 4 * Width, v4);
        Moves::Store(d + n - 3 * Width, v5);
        Moves::Store(d + n - 2 * Width, v6);
        Moves::Store(d + n - Width, v7);
        return;
    }
    unsigned char* end = d + n - 4 * Width;
    const unsigned char* sourceEnd = s + n - 4 * Width;
    // One unaligned move, then from the next Width boundary of the destination on.
    Moves::Store(d, Moves::Load(s));
    size_t skip = Width - (reinterpret_cast<uintptr_t>(d) & (Width - 1));
    d += skip;
    s += skip;
    for (; d < end; d += 4 * Width, s += 4 * Width) {
        auto v0 = Moves::Load(s);
        auto v1 = Moves::Load(s + Width);
        auto v2 = Moves::Load(s + 2 * Width);
        auto v3 = Moves::Load(s + 3 * Width);
        Moves::Store(d, v0);
        Moves::Store(d + Width, v1);
        Moves::Store(d + 2 * Width, v2);
        Moves::Store(d + 3 * Width, v3);
    }
    // The last group, overlapping what the loop stored (the blocks do not overlap each other, so the
    // source is still intact).
    auto t0 = Moves::Load(sourceEnd);
    auto t1 = Moves::Load(sourceEnd + Width);
    auto t2 = Moves::Load(sourceEnd + 2 * Width);
    auto t3 = Moves::Load(sourceEnd + 3 * Width);
    Moves::Store(end, t0);
    Moves::Store(end + Width, t1);
    Moves::Store(end + 2 * Width, t2);
    Moves::Store(end + 3 * Width, t3);
}

__attribute__((target("sse2"))) void* CopyWithSse2(void* d, const void* s, size_t n)
{
    CopyWithMoves<16>(static_cast<unsigned char*>(d), static_cast<const unsigned char*>(s), n);
    return d;
}

__attribute__((target("avx"))) void* CopyWithAvx(void* d, const void* s, size_t n)
{
    CopyWithMoves<32>(static_cast<unsigned char*>(d), static_cast<const unsigned char*>(s), n);
    return d;
}

__attribute__((target("avx512f"))) void* CopyWithAvx512(void* d, const void* s, size_t n)
{
    CopyWithMoves<64>(static_cast<unsigned char*>(d), static_cast<const unsigned char*>(s), n);
    return d;
}
#pragma GCC diagnostic pop

// From this size on, REP MOVSB (where the processor marks it fast) beats the vector loops: the
// processor moves whole lines without the loop's loads and stores.
constexpr size_t kStringMoveFrom = fast_copy_detail::kMediumCopyLimit;

void* CopyWithStringMove(unsigned char* d, const unsigned char* s, size_t n)
{
    void* destination = d;
    __asm__ volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return destination;
}

// A copy that stays in the cache: REP MOVSB for longer blocks where it is fast, otherwise 32-byte
// moves with AVX, 16-byte ones with SSE2, else the runtime's memcpy.
inline void* CopyInCache(unsigned char* destination, const unsigned char* source, size_t size)
{
    struct Choice {
        bool stringMove, avx, sse2;
    };
    static const Choice s_choice = [] {
        const CpuFeatureSet& cpu = QueryCpuFeatures();
        return Choice{cpu.erms, cpu.avx, cpu.sse2};
    }();
    if (size >= kStringMoveFrom && s_choice.stringMove)
        return CopyWithStringMove(destination, source, size);
    if (s_choice.avx)
        return CopyWithAvx(destination, source, size);
    if (s_choice.sse2)
        return CopyWithSse2(destination, source, size);
    return std::memcpy(destination, source, size);
}

void* CopyWithRuntime(void* destination, const void* source, size_t size)
{
    return std::memcpy(destination, source, size);
}

// The vector copy for blocks below kStringMoveFrom, chosen on first use: reached by one jump from
// FastCopyLong, which then saves no registers for the longer paths (a guarded static would).
using VectorCopy = fast_copy_detail::MediumCopyFunction;
std::atomic<VectorCopy> g_shortVectorCopy{nullptr};

// The fastest vector copy the processor runs.
VectorCopy BestVectorCopy()
{
    const CpuFeatureSet& cpu = QueryCpuFeatures();
    if (cpu.avx512bw)
        return CopyWithAvx512;
    return cpu.avx ? VectorCopy(CopyWithAvx) : cpu.sse2 ? VectorCopy(CopyWithSse2) : VectorCopy(CopyWithRuntime);
}

__attribute__((noinline)) void* ChooseShortVectorCopy(void* destination, const void* source, size_t size)
{
    const VectorCopy copy = BestVectorCopy();
    g_shortVectorCopy.store(copy, std::memory_order_relaxed);
    return copy(destination, source, size);
}

void* CopyMediumThroughLong(void* destination, const void* source, size_t size)
{
    return FastCopyLong(destination, source, size);
}

// Installs the processor's vector copy for FastCopy's medium sizes, then copies.
void* ChooseMediumCopy(void* destination, const void* source, size_t size)
{
    // A test that lowered the streaming threshold in the meantime keeps its route.
    fast_copy_detail::MediumCopyFunction expected = &ChooseMediumCopy;
    __atomic_compare_exchange_n(&fast_copy_detail::g_mediumCopy, &expected, BestVectorCopy(), false, __ATOMIC_RELAXED,
                                __ATOMIC_RELAXED);
    return FastCopyLong(destination, source, size);
}

} // namespace

namespace fast_copy_detail {
MediumCopyFunction g_mediumCopy = &ChooseMediumCopy;
} // namespace fast_copy_detail

// The streaming copy, kept out of FastCopy so that the small copies do not pay for its registers.
__attribute__((noinline)) static void CopyStreaming(unsigned char* out, const unsigned char* in, size_t size)
{
    FastCopySplit split = PlanFastCopy(out, in, size);
    CopyInCache(out, in, split.head);
    CopyBlocksSse2(out + split.head, in + split.head, split.blocks);
    size_t done = split.head + split.blocks * 128;
    CopyInCache(out + done, in + done, split.tail);
}

namespace {

// Whether a size or count takes more than 32 bits (never in the 32-bit build, where the
// comparison on size_t itself would always be false).
constexpr bool ExceedsUint32(uint64_t value)
{
    return value > 0xFFFFFFFFull;
}

} // namespace

void* LMalloc(size_t size)
{
    // Sizes are 32-bit; in the 64-bit build a larger request must fail, not wrap to a small block.
    if (ExceedsUint32(size)) {
        ReportAllocationFailure();
        return nullptr;
    }
    AllocationObserver observer = g_allocationObserver.load(std::memory_order_relaxed);
    if (observer && !observer(size)) {
        ReportAllocationFailure();
        return nullptr;
    }
    void* block = std::malloc(size);
    if (!block)
        ReportAllocationFailure();
    return block;
}

void* AllocateChecked(size_t size)
{
    if (size > 1000000) {
        if (static_cast<uint64_t>(size) > (QueryAvailableMemory() >> 1))
            return nullptr;
    }
    return LMalloc(size);
}

bool ResizeIntArray(uint32_t** slot, uint32_t count)
{
    LFree(*slot);
    *slot = nullptr;
    const uint64_t size = uint64_t(count) * 4;
    if (size > UINT32_MAX)
        return false;
    *slot = static_cast<uint32_t*>(AllocateChecked(size_t(size)));
    return *slot != nullptr;
}

uint64_t QueryAvailableMemory()
{
    AvailableMemoryQuery query = g_availableMemoryQuery.load();
    return query ? query() : GetAvailableMemory();
}

AvailableMemoryQuery SetAvailableMemoryQueryForTesting(AvailableMemoryQuery query)
{
    return g_availableMemoryQuery.exchange(query);
}

AllocationObserver SetAllocationObserverForTesting(AllocationObserver observer)
{
    return g_allocationObserver.exchange(observer);
}

void CopyBytes(void* destination, const void* source, size_t count)
{
    if (destination && source && count)
        FastCopy(destination, source, count);
}

FastCopySplit PlanFastCopy(const void* destination, const void* source, size_t size)
{
    uintptr_t offset = reinterpret_cast<uintptr_t>(destination) & 15;
    if (!g_CpuHasSse2 || size < 1024 || offset != (reinterpret_cast<uintptr_t>(source) & 15))
        return {0, 0, size};
    size_t head = (offset == 0 && size % 128 == 0) ? 0 : 16 - offset;
    size_t rest = size - head;
    return {head, rest / 128, rest % 128};
}

size_t FastCopyStreamingThreshold()
{
    size_t forced = g_streamingThresholdOverride.load(std::memory_order_relaxed);
    if (forced)
        return forced;
    static const size_t s_threshold = DetectStreamingThreshold();
    return s_threshold;
}

size_t SetFastCopyStreamingThresholdForTesting(size_t threshold)
{
    // With a lowered threshold FastCopy's medium sizes take FastCopyLong's paths, which may stream.
    __atomic_store_n(&fast_copy_detail::g_mediumCopy, threshold ? &CopyMediumThroughLong : &ChooseMediumCopy,
                     __ATOMIC_RELAXED);
    return g_streamingThresholdOverride.exchange(threshold);
}

bool FastCopyStreams(const void* destination, const void* source, size_t size)
{
    return size >= FastCopyStreamingThreshold() && PlanFastCopy(destination, source, size).blocks > 0;
}

namespace {

// Blocks from kStringMoveFrom on: streaming stores past the threshold, else the copy in the cache.
__attribute__((noinline)) void* CopyLong(void* destination, const void* source, size_t size)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    const unsigned char* in = static_cast<const unsigned char*>(source);
    // Below the smallest streaming threshold nothing streams (unless a test has lowered it).
    bool mayStream =
            size >= kSmallestStreamingThreshold || g_streamingThresholdOverride.load(std::memory_order_relaxed) != 0;
    if (mayStream && FastCopyStreams(destination, source, size)) {
        CopyStreaming(out, in, size);
        return destination;
    }
    return CopyInCache(out, in, size);
}

} // namespace

void* FastCopyLong(void* destination, const void* source, size_t size)
{
    if (!destination)
        return nullptr;
    // Nothing below kStringMoveFrom streams unless a test has lowered the threshold that far.
    if (size < kStringMoveFrom && g_streamingThresholdOverride.load(std::memory_order_relaxed) == 0) {
        const VectorCopy copy = g_shortVectorCopy.load(std::memory_order_relaxed);
        return (copy ? copy : ChooseShortVectorCopy)(destination, source, size);
    }
    return CopyLong(destination, source, size);
}

uint64_t GetAvailableMemory()
{
    MEMORYSTATUSEX status;
    std::memset(&status, 0, sizeof(status));
    status.dwLength = sizeof(status);
    status.ullAvailVirtual = 0xFFFFFFFFull;
    status.ullAvailPageFile = ~0ull;
    GlobalMemoryStatusEx(&status);
    return status.ullAvailVirtual < status.ullAvailPageFile ? status.ullAvailVirtual : status.ullAvailPageFile;
}

uint32_t GetLargestFreeAddressBlock()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    uintptr_t address = 0;
    uintptr_t end = reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress);
    uint64_t largest = 0;
    while (address < end) {
        MEMORY_BASIC_INFORMATION region;
        uintptr_t step = info.dwPageSize;
        if (VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof(region)) == sizeof(region)) {
            if (region.State == MEM_FREE && region.RegionSize > largest)
                largest = region.RegionSize;
            if (region.RegionSize > 0)
                step = region.RegionSize;
        }
        if (address + step < address)
            break;
        address += step;
    }
    // The 64-bit address space has free regions far beyond 4 GB: report the most a 32-bit count holds.
    return largest > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(largest);
}

bool GetCommitCounters(uint32_t& processCommit, uint64_t& commitLimit, uint64_t& commitTotal)
{
    processCommit = 0;
    commitLimit = 0;
    commitTotal = 0;
    HMODULE psapi = LoadLibraryW(L"psapi.dll");
    if (!psapi)
        return false;
    using ProcessMemoryInfoFn = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
    using PerformanceInfoFn = BOOL(WINAPI*)(PPERFORMANCE_INFORMATION, DWORD);
    auto getProcessMemoryInfo = reinterpret_cast<ProcessMemoryInfoFn>(
            reinterpret_cast<void*>(GetProcAddress(psapi, "GetProcessMemoryInfo")));
    auto getPerformanceInfo =
            reinterpret_cast<PerformanceInfoFn>(reinterpret_cast<void*>(GetProcAddress(psapi, "GetPerformanceInfo")));
    if (!getProcessMemoryInfo || !getPerformanceInfo) {
        FreeLibrary(psapi);
        return false;
    }
    PROCESS_MEMORY_COUNTERS counters;
    std::memset(&counters, 0, sizeof(counters));
    counters.cb = sizeof(counters);
    if (getProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        processCommit =
                ExceedsUint32(counters.PagefileUsage) ? 0xFFFFFFFFu : static_cast<uint32_t>(counters.PagefileUsage);
    PERFORMANCE_INFORMATION performance;
    std::memset(&performance, 0, sizeof(performance));
    performance.cb = sizeof(performance);
    if (getPerformanceInfo(&performance, sizeof(performance)) == 1) {
        commitLimit = static_cast<uint64_t>(performance.CommitLimit) * performance.PageSize;
        commitTotal = static_cast<uint64_t>(performance.CommitTotal) * performance.PageSize;
    }
    FreeLibrary(psapi);
    return true;
}

// The program's allocation operators forward to LMalloc, so a failed new is recorded and yields null
// instead of throwing; the build's -fcheck-new makes the compiler test for null before constructing.
void* operator new(std::size_t size)
{
    return LMalloc(size ? size : 1);
}

void* operator new[](std::size_t size)
{
    return LMalloc(size ? size : 1);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return LMalloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return LMalloc(size ? size : 1);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
