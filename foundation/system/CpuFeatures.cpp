#include "foundation/system/CpuFeatures.h"

#include "foundation/memory/LMemory.h"

#include <windows.h>

#include <cpuid.h>
#include <cstdint>
#include <initializer_list>

bool g_CpuHasMmx = false;
bool g_CpuHasSse = false;
bool g_CpuHasSse2 = false;
bool g_CpuHasSse3 = false;
bool g_CpuHasAvx2 = false;
bool g_CpuFeaturesDetected = false;

namespace {

// XCR0, read only after OSXSAVE says the instruction is enabled.
uint64_t ReadExtendedControlRegister()
{
    uint32_t low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64_t(high) << 32) | low;
}

CpuFeatureSet DetectFeatureSet()
{
    CpuFeatureSet set{};
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks that leaf 1 exists (and, on 32-bit, that CPUID itself does).
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return set;
    set.mmx = (edx >> 23) & 1;
    set.sse = (edx >> 25) & 1;
    set.sse2 = (edx >> 26) & 1;
    set.sse3 = ecx & 1;
    set.ssse3 = (ecx >> 9) & 1;
    set.sse41 = (ecx >> 19) & 1;
    set.pclmul = (ecx >> 1) & 1;
    bool osxsave = (ecx >> 27) & 1;
    const uint64_t saved = osxsave ? ReadExtendedControlRegister() : 0;
    set.avx = ((ecx >> 28) & 1) && (saved & 6) == 6;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        set.avx2 = set.avx && ((ebx >> 5) & 1);
        set.sha = (ebx >> 29) & 1;
        set.erms = (ebx >> 9) & 1;
        constexpr unsigned int kAvx512Bits = (1u << 16) | (1u << 30) | (1u << 31);
        set.avx512bw = set.avx && (ebx & kAvx512Bits) == kAvx512Bits && (saved & 0xE0) == 0xE0;
    }
    return set;
}

// The largest data or unified cache the system lists; 0 when it lists none (as Wine may).
size_t LargestCacheFromSystem()
{
    DWORD bytes = 0;
    GetLogicalProcessorInformation(nullptr, &bytes);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0)
        return 0;
    const size_t count = bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION);
    auto* entries = static_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION*>(LMalloc(bytes));
    if (count == 0 || !entries || !GetLogicalProcessorInformation(entries, &bytes)) {
        LFree(entries);
        return 0;
    }
    size_t largest = 0;
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].Relationship != RelationCache)
            continue;
        const CACHE_DESCRIPTOR& cache = entries[i].Cache;
        if ((cache.Type == CacheData || cache.Type == CacheUnified) && cache.Size > largest)
            largest = cache.Size;
    }
    LFree(entries);
    return largest;
}

// The largest data or unified cache the processor describes in its deterministic cache leaf (4 on
// Intel, 0x8000001D on AMD; the same layout): ways * partitions * line size * sets.
size_t LargestCacheFromCpuid()
{
    size_t largest = 0;
    for (unsigned int leaf : {4u, 0x8000001Du}) {
        if (__get_cpuid_max(leaf & 0x80000000u, nullptr) < leaf)
            continue;
        for (unsigned int index = 0; index < 16; ++index) {
            unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
            __cpuid_count(leaf, index, eax, ebx, ecx, edx);
            unsigned int type = eax & 31; // 0 none, 1 data, 2 instruction, 3 unified
            if (type == 0)
                break;
            if (type == 2)
                continue;
            size_t size =
                    size_t((ebx >> 22) + 1) * (((ebx >> 12) & 0x3FF) + 1) * ((ebx & 0xFFF) + 1) * (size_t(ecx) + 1);
            if (size > largest)
                largest = size;
        }
    }
    return largest;
}

size_t DetectLastLevelCacheSize()
{
    if (size_t size = LargestCacheFromSystem())
        return size;
    // Not AMD's summary leaf 0x80000006: it gives the level 3 of the whole package, not what one core
    // shares.
    return LargestCacheFromCpuid();
}

} // namespace

void DetectCpuFeatures()
{
    const CpuFeatureSet& cpu = QueryCpuFeatures();
    g_CpuHasMmx = cpu.mmx;
    g_CpuHasSse = cpu.sse;
    g_CpuHasSse2 = cpu.sse2;
    g_CpuHasSse3 = cpu.sse3;
    g_CpuHasAvx2 = cpu.avx2;
    g_CpuFeaturesDetected = true;
}

const CpuFeatureSet& QueryCpuFeatures()
{
    static const CpuFeatureSet s_features = DetectFeatureSet();
    return s_features;
}

size_t QueryLastLevelCacheSize()
{
    static const size_t s_size = DetectLastLevelCacheSize();
    return s_size;
}
