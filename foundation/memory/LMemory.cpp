#include "foundation/memory/LMemory.h"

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

} // namespace

void* LMalloc(size_t size)
{
    // Sizes are 32-bit; in the 64-bit build a larger request must fail, not wrap to a small block.
    if (static_cast<uint64_t>(size) > 0xFFFFFFFFull) {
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
        AvailableMemoryQuery query = g_availableMemoryQuery.load();
        uint64_t available = query ? query() : GetAvailableMemory();
        if (static_cast<uint64_t>(size) > (available >> 1))
            return nullptr;
    }
    return LMalloc(size);
}

AvailableMemoryQuery SetAvailableMemoryQueryForTesting(AvailableMemoryQuery query)
{
    return g_availableMemoryQuery.exchange(query);
}

AllocationObserver SetAllocationObserverForTesting(AllocationObserver observer)
{
    return g_allocationObserver.exchange(observer);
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

void* FastCopy(void* destination, const void* source, size_t size)
{
    if (!destination)
        return nullptr;
    if (size < 1024)
        return std::memcpy(destination, source, size);
    FastCopySplit split = PlanFastCopy(destination, source, size);
    if (split.blocks == 0) {
        std::memcpy(destination, source, size);
        return destination;
    }
    unsigned char* out = static_cast<unsigned char*>(destination);
    const unsigned char* in = static_cast<const unsigned char*>(source);
    std::memcpy(out, in, split.head);
    CopyBlocksSse2(out + split.head, in + split.head, split.blocks);
    size_t done = split.head + split.blocks * 128;
    std::memcpy(out + done, in + done, split.tail);
    return destination;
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
                counters.PagefileUsage > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(counters.PagefileUsage);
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
