#include "foundation/system/CpuFeatures.h"

#include <cpuid.h>

bool g_CpuHasMmx = false;
bool g_CpuHasSse = false;
bool g_CpuHasSse2 = false;
bool g_CpuHasSse3 = false;
bool g_CpuHasAvx2 = false;
bool g_CpuFeaturesDetected = false;

namespace {

// The system's enabled register states (XCR0); only asked once OSXSAVE says XGETBV exists.
unsigned long long ReadXcr0()
{
    unsigned int low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32) | low;
}

} // namespace

void DetectCpuFeatures()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks that leaf 1 exists (and, on 32-bit, that CPUID itself does).
    bool avxState = false;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        g_CpuHasMmx = (edx >> 23) & 1;
        g_CpuHasSse = (edx >> 25) & 1;
        g_CpuHasSse2 = (edx >> 26) & 1;
        g_CpuHasSse3 = ecx & 1;
        const bool osxsave = (ecx >> 27) & 1, avx = (ecx >> 28) & 1;
        avxState = osxsave && avx && (ReadXcr0() & 6) == 6;
    }
    g_CpuHasAvx2 = false;
    if (avxState && __get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        g_CpuHasAvx2 = (ebx >> 5) & 1;
    }
    __atomic_store_n(&g_CpuFeaturesDetected, true, __ATOMIC_RELEASE);
}

void EnsureCpuFeaturesDetected()
{
    if (!__atomic_load_n(&g_CpuFeaturesDetected, __ATOMIC_ACQUIRE))
        DetectCpuFeatures();
}
