// The instruction paths of the planar-4:2:0-to-RGB row kernels: the plain loops, SSE2 (eight or
// sixteen pixels a step) and AVX2 (32 pixels a step). Every path gives the same bytes; the
// conversions take the fastest one the processor runs, and tests can force each in turn.
#pragma once

#include <cstdint>

enum class YuvRowPath : int32_t { Plain = 0, Sse2 = 1, Avx2 = 2 };

// True when this processor can run the path (detecting its features on first use).
bool CanRunYuvRowPath(YuvRowPath path);
// The path the conversions take: the forced one when set, else the fastest the processor runs.
YuvRowPath GetYuvRowPath();
// Test seam: every later conversion takes the path until StopForcingYuvRowPath. A path the
// processor cannot run is refused (false).
bool ForceYuvRowPath(YuvRowPath path);
void StopForcingYuvRowPath();
