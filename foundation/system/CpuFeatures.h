// Processor features, detected once at start-up before any other code reads them; FastCopy and the
// pixel kernels choose their SSE2 paths by g_CpuHasSse2.
#pragma once

extern bool g_CpuHasMmx;
extern bool g_CpuHasSse;
extern bool g_CpuHasSse2;
extern bool g_CpuHasSse3;
extern bool g_CpuFeaturesDetected;

// CPUID leaf 1: MMX = EDX bit 23, SSE = EDX bit 25, SSE2 = EDX bit 26, SSE3 = ECX bit 0.
void DetectCpuFeatures();
