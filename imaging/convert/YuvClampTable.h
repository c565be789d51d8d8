// The clamp table of the YCbCr decoders: read at an offset of 1,024, it maps any integer from
// -1,024 to 1,279 to itself clamped to 0..255.
#pragma once

#include <cstdint>

constexpr int32_t kYuvClampTableSize = 2304;
constexpr int32_t kYuvClampTableOffset = 1024;

// 1,024 bytes of 0, the values 0 to 255, then 1,024 bytes of 255. Valid after
// EnsureYuvClampTable.
extern uint8_t YuvClampTable[kYuvClampTableSize];

// Fills the table on first use. Two threads filling it at once write the same bytes, so no
// lock is taken; the built flag only saves the work later.
void EnsureYuvClampTable();
