// Compositing row kernels for 32-bit B,G,R,A pixels: source-over in straight colour
// (LImage::DrawOverStraight) and premultiplied colour (LImage::DrawOverPremultiplied), and the blend
// layer's Multiply rows (BlendRow). Each path (SSE4.1 four pixels a step, AVX2 eight, AVX-512 sixteen)
// gives the same bytes as the plain per-pixel loops: divisions by 255 are exact multiply-and-shift steps
// and the division by the result's alpha goes through a table of reciprocals (SSE4.1) or an exact float
// reciprocal (AVX2, AVX-512). The rows take the fastest path the processor runs; tests can force each in
// turn.
#pragma once

#include <cstdint>

enum class CompositeRowPath : int32_t { Plain = 0, Sse41 = 1, Avx2 = 2, Avx512 = 3 };

// True when this processor can run the path (detecting its features on first use).
bool CanRunCompositeRowPath(CompositeRowPath path);
// The path the rows take: the forced one when set, else the fastest the processor runs.
CompositeRowPath GetCompositeRowPath();
// Test seam: every later row takes the path until StopForcingCompositeRowPath. A path the processor cannot
// run is refused (false).
bool ForceCompositeRowPath(CompositeRowPath path);
void StopForcingCompositeRowPath();

// One pixel of straight-colour over: the source laid over the destination; false when the destination
// stays as it is (a transparent source).
bool OverStraightPixel(const uint8_t* source, uint8_t* destination);
// One pixel of premultiplied over.
void OverPremultipliedPixel(const uint8_t* source, uint8_t* destination);

// count pixels of the source laid over as many of the destination; the rows must not overlap.
void OverStraightRow(const uint8_t* source, uint8_t* destination, int32_t count);
void OverPremultipliedRow(const uint8_t* source, uint8_t* destination, int32_t count);
// count pixels of BlendPixel(opacity, base, top, kBlendMultiply, out); out may be base or top.
void MultiplyRow(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count);

namespace composite_rows {

// ceil(2^24 / a) for a = 1..255 (0 for 0): floor(x / a) is (x * values[a]) >> 24 for every x <= 255 * a,
// and the product stays below 2^32.
struct OverReciprocals {
    uint32_t values[256];
};
extern const OverReciprocals kReciprocals;

void OverStraightRowSse41(const uint8_t* source, uint8_t* destination, int32_t count);
void OverStraightRowAvx2(const uint8_t* source, uint8_t* destination, int32_t count);
void OverPremultipliedRowSse41(const uint8_t* source, uint8_t* destination, int32_t count);
void OverPremultipliedRowAvx2(const uint8_t* source, uint8_t* destination, int32_t count);
void MultiplyRowSse41(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count);
void MultiplyRowAvx2(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count);
void OverStraightRowAvx512(const uint8_t* source, uint8_t* destination, int32_t count);
void OverPremultipliedRowAvx512(const uint8_t* source, uint8_t* destination, int32_t count);
void MultiplyRowAvx512(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count);

} // namespace composite_rows
