// Processor features, detected once at start-up before any other code reads them; FastCopy and the
// pixel kernels choose their SSE2 paths by g_CpuHasSse2, and the kernels with a 256-bit form their
// AVX2 paths by g_CpuHasAvx2.
#pragma once

extern bool g_CpuHasMmx;
extern bool g_CpuHasSse;
extern bool g_CpuHasSse2;
extern bool g_CpuHasSse3;
extern bool g_CpuHasAvx2;
extern bool g_CpuFeaturesDetected;

// CPUID leaf 1: MMX = EDX bit 23, SSE = EDX bit 25, SSE2 = EDX bit 26, SSE3 = ECX bit 0. AVX2 is
// leaf 7 EBX bit 5, counted only when the system saves the 256-bit registers (leaf 1 ECX bits 27
// OSXSAVE and 28 AVX, and XCR0 bits 1 and 2).
void DetectCpuFeatures();
// Runs DetectCpuFeatures when nothing has yet (for code that may run before start-up has).
void EnsureCpuFeaturesDetected();
