// Plain-colour rectangles drawn straight into the target's pixels. GDI+ costs about 100 us for
// every rectangle under Wine whatever its size; an axis-aligned rectangle under a state that only
// moves by an offset (and a whole-pixel clip rectangle at most) needs no rasteriser: each pixel is
// covered by the area the rectangle has in it, and the colour at that share of its alpha is laid
// over the pixel by the imaging layer's straight-colour compositing (runs of fully covered pixels
// through its row kernel), as GDI+ does with anti-aliasing on and the pixel offset at half (pixel
// (x, y) is the square from (x, y) to (x + 1, y + 1)).
#include "targets/raster/RasterTarget.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "foundation/memory/LArray.h"
#include "imaging/LImage.h"
#include "imaging/ops/CompositeRows.h"
#include "graphics/GdipFlat.h"
#include "graphics/LImageGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Fills of more pixels than this run on the band workers; smaller ones cost less than the hand-off.
constexpr int64_t kParallelPixels = 1 << 17;

// The length of [low, high] inside the pixel span [cell, cell + 1].
inline float Overlap(float low, float high, int cell)
{
    const float from = std::max(low, float(cell));
    const float to = std::min(high, float(cell) + 1.0f);
    return to > from ? to - from : 0.0f;
}

bool IsWhole(float value)
{
    return value == std::floor(value) && std::fabs(value) < 1e7f;
}

// The rows of one rectangle fill: per column the share of each pixel inside the outer and the inner
// rectangle, per row the same share computed as the rows are walked.
class CoverageFillJob : public LParallelJob {
public:
    CoverageFillJob(uint8_t* pixels, intptr_t stride, int x0, int x1, int y0, const LRectF& outer, const LRectF* inner,
                    LColor colour)
            : m_pixels(pixels), m_stride(stride), m_x0(x0), m_y0(y0), m_outer(outer), m_hasInner(inner != nullptr),
              m_outerColumns(size_t(x1 - x0)), m_innerColumns(size_t(x1 - x0), 0.0f)
    {
        if (inner)
            m_inner = *inner;
        for (int x = x0; x < x1; ++x) {
            m_outerColumns[size_t(x - x0)] = Overlap(outer.left, outer.right, x);
            if (inner)
                m_innerColumns[size_t(x - x0)] = Overlap(inner->left, inner->right, x);
        }
        // B, G, R, A as the pixels hold them; the colour is a COLORREF (red in the low byte).
        m_bgra[0] = uint8_t(colour.colour >> 16);
        m_bgra[1] = uint8_t(colour.colour >> 8);
        m_bgra[2] = uint8_t(colour.colour);
        m_bgra[3] = colour.alpha;
        std::memcpy(&m_packed, m_bgra, 4);
        if (colour.alpha != 255 && m_solidRow.SetCount(uint32_t(x1 - x0)))
            for (uint32_t i = 0; i < m_solidRow.count; ++i)
                m_solidRow[i] = m_packed;
        FullSpan(m_outerColumns, m_fullFrom, m_fullTo);
        if (inner) {
            CoveredSpan(m_innerColumns, m_holeFrom, m_holeTo);
            FullSpan(m_innerColumns, m_holeFullFrom, m_holeFullTo);
        }
    }

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        for (int32_t row = first; row < end; ++row)
            FillRow(m_y0 + row);
        return LWaitDone;
    }

private:
    // The columns [from, to) of the first run of 1.0 in shares (none: from == to).
    static void FullSpan(const std::vector<float>& shares, size_t& from, size_t& to)
    {
        from = 0;
        while (from < shares.size() && shares[from] < 1.0f)
            ++from;
        to = from;
        while (to < shares.size() && shares[to] >= 1.0f)
            ++to;
    }
    // The columns [from, to) whose share is above 0 (none: from == to).
    static void CoveredSpan(const std::vector<float>& shares, size_t& from, size_t& to)
    {
        from = 0;
        while (from < shares.size() && !(shares[from] > 0.0f))
            ++from;
        to = shares.size();
        while (to > from && !(shares[to - 1] > 0.0f))
            --to;
    }

    // Lays the colour over the fully covered pixels [from, to) of a row.
    void FillSolid(uint8_t* row, size_t from, size_t to)
    {
        if (from >= to)
            return;
        if (m_bgra[3] == 255) {
            // Over anything, an opaque source pixel is the result.
            auto* pixel = reinterpret_cast<uint32_t*>(row) + from;
            for (size_t i = 0; i < to - from; ++i)
                std::memcpy(pixel + i, &m_packed, 4);
        } else if (m_solidRow.count != 0) {
            OverStraightRow(reinterpret_cast<const uint8_t*>(m_solidRow.items), row + 4 * from, int32_t(to - from));
        } else {
            FillPixels(row, from, to, 1.0f, 0.0f);
        }
    }

    // Lays the colour over the pixels [from, to) of a row at their coverage, pixel by pixel.
    void FillPixels(uint8_t* row, size_t from, size_t to, float outerRow, float innerRow)
    {
        uint8_t source[4] = {m_bgra[0], m_bgra[1], m_bgra[2], 0};
        // Flat backdrops repeat: the last blend's pixel before and after is reused for the same pair.
        uint32_t lastBefore = 0, lastAfter = 0;
        uint8_t lastAlpha = 0;
        uint8_t* pixel = row + 4 * from;
        for (size_t i = from; i < to; ++i, pixel += 4) {
            const float cover = m_outerColumns[i] * outerRow - m_innerColumns[i] * innerRow;
            if (cover >= 1.0f && m_bgra[3] == 255) {
                std::memcpy(pixel, &m_packed, 4);
                continue;
            }
            if (cover >= 1.0f && m_solidRow.count != 0) {
                OverStraightRow(reinterpret_cast<const uint8_t*>(m_solidRow.items), pixel, 1);
                continue;
            }
            const float alpha = float(m_bgra[3]) * std::min(cover, 1.0f) + 0.5f;
            if (alpha < 1.0f)
                continue;
            uint32_t before;
            std::memcpy(&before, pixel, 4);
            if (lastAlpha == uint8_t(alpha) && before == lastBefore) {
                std::memcpy(pixel, &lastAfter, 4);
                continue;
            }
            source[3] = uint8_t(alpha);
            LImage::BlendPixelOverStraight(source, pixel);
            lastAlpha = source[3];
            lastBefore = before;
            std::memcpy(&lastAfter, pixel, 4);
        }
    }

    // A row of the fill. Pixel by pixel only where an edge of the rectangle or of its hole passes: the
    // columns fully inside the rectangle and outside the hole are runs, those fully inside the hole
    // are left as they are.
    void FillRow(int y)
    {
        const float outerRow = Overlap(m_outer.top, m_outer.bottom, y);
        const float innerRow = m_hasInner ? Overlap(m_inner.top, m_inner.bottom, y) : 0.0f;
        uint8_t* row = m_pixels + intptr_t(y) * m_stride + intptr_t(m_x0) * 4;
        const size_t count = m_outerColumns.size();
        const bool holeInside = m_holeFrom >= m_fullFrom && m_holeTo <= m_fullTo;
        if (!(outerRow >= 1.0f) || (innerRow > 0.0f && !holeInside)) {
            FillPixels(row, 0, count, outerRow, innerRow);
            return;
        }
        FillPixels(row, 0, m_fullFrom, outerRow, innerRow);
        if (innerRow > 0.0f) {
            FillSolid(row, m_fullFrom, m_holeFrom);
            if (innerRow >= 1.0f && m_holeFullFrom < m_holeFullTo) {
                FillPixels(row, m_holeFrom, m_holeFullFrom, outerRow, innerRow);
                FillPixels(row, m_holeFullTo, m_holeTo, outerRow, innerRow);
            } else {
                FillPixels(row, m_holeFrom, m_holeTo, outerRow, innerRow);
            }
            FillSolid(row, m_holeTo, m_fullTo);
        } else {
            FillSolid(row, m_fullFrom, m_fullTo);
        }
        FillPixels(row, m_fullTo, count, outerRow, innerRow);
    }

    uint8_t* m_pixels;
    intptr_t m_stride;
    int m_x0;
    int m_y0;
    LRectF m_outer;
    LRectF m_inner = {0, 0, 0, 0};
    bool m_hasInner;
    std::vector<float> m_outerColumns;
    std::vector<float> m_innerColumns;
    LArray<uint32_t> m_solidRow; // the colour at its alpha, a row's worth, for see-through colours
    uint8_t m_bgra[4];
    uint32_t m_packed = 0;
    // Columns: fully inside the rectangle, touched by the hole, fully inside the hole.
    size_t m_fullFrom = 0, m_fullTo = 0;
    size_t m_holeFrom = 0, m_holeTo = 0;
    size_t m_holeFullFrom = 0, m_holeFullTo = 0;
};

} // namespace

bool RasterTarget::DirectDrawClip(int& left, int& top, int& right, int& bottom) const
{
    if (!m_graphics || !m_graphics->graphics || !m_drawImage.IsValid() || m_drawImage.format.format != 0)
        return false;
    if (m_rotation != 0.0f || m_scaleX != 1.0f || m_scaleY != 1.0f)
        return false;
    SmoothingMode smoothing = SmoothingModeNone;
    if (GdipGetSmoothingMode(m_graphics->graphics, &smoothing) != Ok || smoothing != SmoothingModeAntiAlias)
        return false;
    left = 0;
    top = 0;
    right = m_drawImage.format.width;
    bottom = m_drawImage.format.height;
    if (m_clip.right - m_clip.left == 0.0f || m_clip.bottom - m_clip.top == 0.0f)
        return true;
    // A clip rectangle that is not whole pixels on the image is GDI+'s to round.
    const LRectF device{m_clip.left + m_offsetX, m_clip.top + m_offsetY, m_clip.right + m_offsetX,
                        m_clip.bottom + m_offsetY};
    if (!(device.right > device.left) || !(device.bottom > device.top) || !IsWhole(device.left) ||
        !IsWhole(device.top) || !IsWhole(device.right) || !IsWhole(device.bottom))
        return false;
    left = std::max(left, int(device.left));
    top = std::max(top, int(device.top));
    right = std::min(right, int(device.right));
    bottom = std::min(bottom, int(device.bottom));
    return true;
}

bool RasterTarget::FillRectDirect(const LRectF& outer, const LRectF* inner, LColor colour)
{
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    if (!DirectDrawClip(clipLeft, clipTop, clipRight, clipBottom))
        return false;
    const LRectF box{outer.left + m_offsetX, outer.top + m_offsetY, outer.right + m_offsetX, outer.bottom + m_offsetY};
    LRectF hole = {0, 0, 0, 0};
    if (inner)
        hole = {inner->left + m_offsetX, inner->top + m_offsetY, inner->right + m_offsetX, inner->bottom + m_offsetY};
    if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) || !std::isfinite(box.bottom))
        return false;
    if (colour.alpha == 0 || !(box.right > box.left) || !(box.bottom > box.top))
        return true;
    const int x0 = int(std::max<float>(std::floor(box.left), float(clipLeft)));
    const int x1 = int(std::min<float>(std::ceil(box.right), float(clipRight)));
    const int y0 = int(std::max<float>(std::floor(box.top), float(clipTop)));
    const int y1 = int(std::min<float>(std::ceil(box.bottom), float(clipBottom)));
    if (x0 >= x1 || y0 >= y1)
        return true;
    uint8_t* pixels = m_drawImage.GetBuffer();
    if (!pixels)
        return false;
    // Whatever GDI+ still holds for the pixels lands before they are written here.
    GdipFlush(m_graphics->graphics, FlushIntentionSync);
    const intptr_t stride = m_drawImage.rowStride0 ? intptr_t(m_drawImage.rowStride0) : m_drawImage.format.stride0;
    CoverageFillJob job(pixels, stride, x0, x1, y0, box, inner ? &hole : nullptr, colour);
    const int32_t rows = y1 - y0;
    LNullTaskContext quiet;
    if (int64_t(rows) * (x1 - x0) >= kParallelPixels)
        RunParallelFor(quiet, job, rows);
    else
        job.Process(quiet, 0, rows);
    return true;
}
