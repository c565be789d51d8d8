// The per-pixel codec of the pixel iterator: reads any pixel format into a B,G,R,A quadruple
// and writes one back. 16-bit fields read as round(x * 255 / 31) (or / 63 for six bits), the
// exact expansion; the conversion kernels use plain bit replication instead.
#pragma once

#include <cstdint>

using PixelReader = void (*)(const uint8_t* pixel, uint8_t* bgra);
using PixelWriter = void (*)(uint8_t* pixel, const uint8_t* bgra);

// The reader of a format; formats without one read as opaque magenta (255, 0, 255, 255).
PixelReader GetPixelReader(int32_t format);
// The writer of a format; formats without one get a writer that writes nothing.
PixelWriter GetPixelWriter(int32_t format);

// round(x * 255 / 31) for a 5-bit field and round(x * 255 / 63) for a 6-bit field.
uint8_t ExpandField5Rounded(uint32_t x);
uint8_t ExpandField6Rounded(uint32_t x);
