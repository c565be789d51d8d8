// Plain-colour ellipses and wide outlines drawn straight into the target's pixels. GDI+ under Wine fills
// a path, and a wide pen's outline made into a path, without anti-aliasing: the path's points are moved by
// the world transform and rounded to whole device units, and the region GDI makes of them (curves
// flattened by GDI) is the set of pixels drawn, each with the brush's colour laid over it. The same
// region is asked of GDI here and written directly, at a fraction of the cost of GDI+'s drawing.
#include "targets/raster/RasterTarget.h"

#include "foundation/memory/LArray.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "imaging/LImage.h"
#include "imaging/ops/CompositeRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pens narrower than this take GDI+'s thin-line drawing here, which is not a region of the outline.
constexpr float kNarrowestRegionPen = 2.0f;
// The flatness GDI+ widens an outline at before it fills it.
constexpr float kWidenFlatness = 1.0f;
// Figures reaching farther out than this are left to GDI+'s drawing, which first tests them against the
// clip: where a float cannot resolve the flatness, widening a curve may never end.
constexpr float kFarthestWidened = 1e6f;

// The points of the path moved by the offset and rounded as GDI+ rounds device points (half up), with
// GDI's point types; false when the path cannot be read or lies far off.
bool DevicePoints(GpPath* path, float offsetX, float offsetY, LArray<POINT>& points, LArray<BYTE>& types)
{
    INT count = 0;
    if (GdipGetPointCount(path, &count) != Ok || count <= 0)
        return false;
    LArray<GpPointF> figure;
    LArray<BYTE> figureTypes;
    if (!figure.SetCount(uint32_t(count)) || !figureTypes.SetCount(uint32_t(count)) ||
        !points.SetCount(uint32_t(count)) || !types.SetCount(uint32_t(count)) ||
        GdipGetPathPoints(path, figure.items, count) != Ok || GdipGetPathTypes(path, figureTypes.items, count) != Ok)
        return false;
    for (uint32_t i = 0; i < uint32_t(count); ++i) {
        const float x = figure[i].X + offsetX, y = figure[i].Y + offsetY;
        if (!(std::fabs(x) < 1e7f) || !(std::fabs(y) < 1e7f))
            return false;
        points[i] = POINT{LONG(std::floor(x + 0.5f)), LONG(std::floor(y + 0.5f))};
        const BYTE kind = figureTypes[i] & PathPointTypePathTypeMask;
        types[i] = kind == PathPointTypeStart  ? BYTE(PT_MOVETO)
                   : kind == PathPointTypeLine ? BYTE(PT_LINETO)
                                               : BYTE(PT_BEZIERTO);
        if (figureTypes[i] & PathPointTypeCloseSubpath)
            types[i] |= PT_CLOSEFIGURE;
    }
    return true;
}

// The rectangles of GDI's region of the points; false when GDI cannot make them.
bool RegionRects(const LArray<POINT>& points, const LArray<BYTE>& types, bool winding, LArray<uint8_t>& data,
                 const RECT*& rects, DWORD& count)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    SetPolyFillMode(dc, winding ? WINDING : ALTERNATE);
    HRGN region = nullptr;
    if (BeginPath(dc) && PolyDraw(dc, points.items, types.items, int(points.count)) && EndPath(dc))
        region = PathToRegion(dc);
    DeleteDC(dc);
    if (!region)
        return false;
    const DWORD size = GetRegionData(region, 0, nullptr);
    const bool read = size >= sizeof(RGNDATAHEADER) && data.SetCount(size) &&
                      GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.items)) == size;
    DeleteObject(region);
    if (!read)
        return false;
    const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.items);
    count = header->nCount;
    rects = reinterpret_cast<const RECT*>(data.items + header->dwSize);
    return header->dwSize + uint64_t(count) * sizeof(RECT) <= size;
}

} // namespace

bool RasterTarget::FillPathRegionDirect(LGdipPath& path, bool winding, LColor colour)
{
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    if (!path.path || !DirectDrawClip(clipLeft, clipTop, clipRight, clipBottom))
        return false;
    if (colour.alpha == 0)
        return true;
    LArray<POINT> points;
    LArray<BYTE> types;
    LArray<uint8_t> regionData;
    const RECT* rects = nullptr;
    DWORD count = 0;
    if (!DevicePoints(path.path, m_offsetX, m_offsetY, points, types) ||
        !RegionRects(points, types, winding, regionData, rects, count))
        return false;
    uint8_t* pixels = m_drawImage.GetBuffer();
    if (!pixels)
        return false;
    // Whatever GDI+ still holds for the pixels lands before they are written here.
    GdipFlush(m_graphics->graphics, FlushIntentionSync);
    const intptr_t stride = m_drawImage.rowStride0 ? intptr_t(m_drawImage.rowStride0) : m_drawImage.format.stride0;
    // B, G, R, A as the pixels hold them; the colour is a COLORREF (red in the low byte).
    const uint8_t bgra[4] = {uint8_t(colour.colour >> 16), uint8_t(colour.colour >> 8), uint8_t(colour.colour),
                             colour.alpha};
    uint32_t packed = 0;
    std::memcpy(&packed, bgra, 4);
    // A see-through colour is laid over each run through the straight over row, from a row of the colour.
    LArray<uint32_t> solidRow;
    if (colour.alpha != 255) {
        if (!solidRow.SetCount(uint32_t(clipRight - clipLeft)))
            return false;
        std::fill(solidRow.items, solidRow.items + solidRow.count, packed);
    }
    for (DWORD i = 0; i < count; ++i) {
        const int left = std::max<int>(rects[i].left, clipLeft), right = std::min<int>(rects[i].right, clipRight);
        const int top = std::max<int>(rects[i].top, clipTop), bottom = std::min<int>(rects[i].bottom, clipBottom);
        for (int y = top; left < right && y < bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + intptr_t(y) * stride) + left;
            if (colour.alpha == 255)
                std::fill(row, row + (right - left), packed);
            else
                OverStraightRow(reinterpret_cast<const uint8_t*>(solidRow.items), reinterpret_cast<uint8_t*>(row),
                                right - left);
        }
    }
    return true;
}

bool RasterTarget::StrokeRegionDirect(const LGdipPath& figure, float width, const LPenStyle* style, LColor colour)
{
    if (!(width >= kNarrowestRegionPen) || !(width < 1e6f) || !figure.path)
        return false;
    if (style && style->dashStyle != LPenStyle::DashSolid)
        return false;
    GpRectF bounds;
    if (GdipGetPathWorldBounds(figure.path, &bounds, nullptr, nullptr) != Ok ||
        !(std::fabs(bounds.X) < kFarthestWidened) || !(std::fabs(bounds.Y) < kFarthestWidened) ||
        !(std::fabs(bounds.X + bounds.Width) < kFarthestWidened) ||
        !(std::fabs(bounds.Y + bounds.Height) < kFarthestWidened))
        return false;
    GpPen* pen = nullptr;
    if (GdipCreatePen1(0xFF000000u, width, UnitWorld, &pen) != Ok || !pen)
        return false;
    LGdipPath outline(figure);
    const bool widened = outline.path && (!style || style->ApplyToPen(pen) == Ok) &&
                         GdipWidenPath(outline.path, pen, nullptr, kWidenFlatness) == Ok &&
                         GdipSetPathFillMode(outline.path, FillModeWinding) == Ok;
    GdipDeletePen(pen);
    return widened && FillPathRegionDirect(outline, true, colour);
}
