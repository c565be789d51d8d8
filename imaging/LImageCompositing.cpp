// Source-over compositing of one image onto another and the opacity copy. Two 32-bit (format 0)
// images go through the over row kernels; other pairs of readable formats through the pixel iterators.
#include <algorithm>

#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/CompositeRows.h"

namespace {

// The rectangle [x0, x1) x [y0, y1).
struct Span {
    int64_t x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Span Intersect(Span a, Span b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Walks both rectangles in orientation 0 until either ends.
template <typename Blend>
void WalkPair(LImage& source, Span from, LImage& destination, Span to, Blend blend)
{
    ImagePixelIterator s, d;
    source.BeginRegionReadWrite(int32_t(from.x0), int32_t(from.y0), int32_t(from.x1 - from.x0),
                                int32_t(from.y1 - from.y0), s);
    destination.BeginRegionReadWrite(int32_t(to.x0), int32_t(to.y0), int32_t(to.x1 - to.x0), int32_t(to.y1 - to.y0), d);
    uint8_t sp[4], dp[4];
    while (!s.AtEnd() && !d.AtEnd()) {
        s.Read(sp);
        d.Read(dp);
        if (blend(sp, dp))
            d.Write(dp);
        s.Next();
        d.Next();
    }
}

// Row by row through the row kernel when both images are 32-bit with pixels in memory; false otherwise.
template <typename Row>
bool RowsOfFormat0(LImage& source, Span from, LImage& destination, Span to, Row row)
{
    if (source.format.format != kPixelFormatBGRA32 || destination.format.format != kPixelFormatBGRA32)
        return false;
    const uint8_t* s = source.GetPixels();
    uint8_t* d = destination.GetPixels();
    if (!s || !d)
        return false;
    const int32_t width = int32_t(std::min(from.x1 - from.x0, to.x1 - to.x0));
    const int64_t rows = std::min(from.y1 - from.y0, to.y1 - to.y0);
    for (int64_t y = 0; y < rows; ++y)
        row(s + int64_t(source.rowStride0) * (from.y0 + y) + 4 * from.x0,
            d + int64_t(destination.rowStride0) * (to.y0 + y) + 4 * to.x0, width);
    return true;
}

} // namespace

void LImage::DrawOverPremultiplied(LImage& source, LImage& destination, int32_t x, int32_t y, int32_t width,
                                   int32_t height)
{
    if (!source.IsValid() || !destination.IsValid())
        return;
    const int64_t sw = source.format.width, sh = source.format.height;
    const int64_t dw = destination.format.width, dh = destination.format.height;
    Span from = Intersect(Intersect({0, 0, width, height}, {0, 0, sw, sh}), {-int64_t(x), -int64_t(y), dw - x, dh - y});
    Span to = Intersect(Intersect({x, y, int64_t(x) + width, int64_t(y) + height}, {0, 0, dw, dh}),
                        {x, y, sw + x, sh + y});
    if (from.Empty() || to.Empty())
        return;
    if (RowsOfFormat0(source, from, destination, to, OverPremultipliedRow))
        return;
    WalkPair(source, from, destination, to, [](const uint8_t* s, uint8_t* d) {
        OverPremultipliedPixel(s, d);
        return true;
    });
}

void LImage::DrawOverStraight(LImage& source, LImage& destination, int32_t destinationRow, int32_t sourceRow,
                              int32_t width, int32_t rows)
{
    if (!source.IsValid() || !destination.IsValid())
        return;
    // Row bands: columns 0 to width of both, rows shifted by destinationRow - sourceRow.
    const int64_t shift = int64_t(destinationRow) - sourceRow;
    const int64_t cols = std::min<int64_t>(width, std::min(source.format.width, destination.format.width));
    int64_t first = std::max<int64_t>(std::max<int64_t>(sourceRow, 0), -shift);
    int64_t end = std::min<int64_t>(int64_t(sourceRow) + rows,
                                    std::min<int64_t>(source.format.height, destination.format.height - shift));
    if (cols <= 0 || first >= end)
        return;
    const Span from{0, first, cols, end}, to{0, first + shift, cols, end + shift};
    if (RowsOfFormat0(source, from, destination, to, OverStraightRow))
        return;
    WalkPair(source, from, destination, to, OverStraightPixel);
}

bool LImage::BlendPixelOverStraight(const uint8_t* source, uint8_t* destination)
{
    return OverStraightPixel(source, destination);
}

void LImage::CopyWithOpacity(LImage& source, int32_t opacity, LImage& destination)
{
    if (!source.IsValid())
        return;
    destination.Create(0, source.format.width, source.format.height);
    if (!destination.IsValid())
        return;
    uint32_t o = uint32_t(std::clamp(opacity, 0, 255));
    ImagePixelIterator s, d;
    s.Init(source, 0);
    destination.BeginPixelReadWrite(0, d);
    uint8_t p[4];
    while (!s.AtEnd() && !d.AtEnd()) {
        s.Read(p);
        p[3] = uint8_t(((p[3] * o + 1) * 257) >> 16);
        d.Write(p);
        s.Next();
        d.Next();
    }
}
