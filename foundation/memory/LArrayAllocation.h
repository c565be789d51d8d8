#pragma once
// Plain element blocks handed out through an out-pointer.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// Allocates n 32-bit items (contents undefined) into out; false and null when refused.
bool AllocateUInt32Array(uint32_t n, uint32_t*& out);
// Frees the held block first, then allocates n items; the old contents are not kept.
bool ReallocateUInt32Array(uint32_t*& holder, uint32_t n);
// Allocates n zeroed points through the guarded allocation (a large block is refused when it
// exceeds half of the available memory); false and null when refused.
bool NewPointArray(uint32_t n, LPointF*& out);
