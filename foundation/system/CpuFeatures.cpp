#include "foundation/system/CpuFeatures.h"

#include <cpuid.h>

bool g_CpuHasMmx = false;
bool g_CpuHasSse = false;
bool g_CpuHasSse2 = false;
bool g_CpuHasSse3 = false;
bool g_CpuFeaturesDetected = false;

void DetectCpuFeatures()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks that leaf 1 exists (and, on 32-bit, that CPUID itself does).
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        g_CpuHasMmx = (edx >> 23) & 1;
        g_CpuHasSse = (edx >> 25) & 1;
        g_CpuHasSse2 = (edx >> 26) & 1;
        g_CpuHasSse3 = ecx & 1;
    }
    g_CpuFeaturesDetected = true;
}
