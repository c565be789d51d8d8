// Processor features. The globals are detected once at start-up by DetectCpuFeatures before any other
// code reads them; the pixel kernels choose their SSE2 paths by g_CpuHasSse2. QueryCpuFeatures detects
// on its first call, so code that may run before start-up (digests, copies, row kernels) relies on it.
#pragma once

#include <cstddef>

extern bool g_CpuHasMmx;
extern bool g_CpuHasSse;
extern bool g_CpuHasSse2;
extern bool g_CpuHasSse3;
extern bool g_CpuHasAvx2;
extern bool g_CpuFeaturesDetected;

// Sets the globals from QueryCpuFeatures.
void DetectCpuFeatures();

struct CpuFeatureSet {
    bool mmx;    // leaf 1 EDX bit 23
    bool sse;    // leaf 1 EDX bit 25
    bool sse2;   // leaf 1 EDX bit 26
    bool sse3;   // leaf 1 ECX bit 0
    bool ssse3;  // leaf 1 ECX bit 9
    bool sse41;  // leaf 1 ECX bit 19
    bool pclmul; // leaf 1 ECX bit 1: carry-less multiply
    bool avx;    // leaf 1 ECX bit 28, and the system saves the YMM registers (OSXSAVE, XCR0 bits 1-2)
    bool avx2;   // leaf 7 EBX bit 5, with avx
    bool sha;    // leaf 7 EBX bit 29: the SHA-1/SHA-256 instructions
    bool erms;   // leaf 7 EBX bit 9: REP MOVSB is the fast way to copy longer blocks
    // Leaf 7 EBX bits 16 (AVX-512 F), 30 (BW) and 31 (VL), with avx, and the system saves the mask
    // registers and all 512 bits of the 32 vector registers (XCR0 bits 5-7).
    bool avx512bw;
};

// The features of this processor, detected on the first call (thread-safe) and fixed afterwards.
const CpuFeatureSet& QueryCpuFeatures();

// Size in bytes of the largest data or unified cache of the processor (the last level), as the system
// reports it or else as the processor describes it; 0 when neither tells. Asked once and remembered.
size_t QueryLastLevelCacheSize();
