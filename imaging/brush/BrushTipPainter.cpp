#include "imaging/brush/BrushTipPainter.h"

#include <objidl.h>
#include <gdiplus.h>

#include "imaging/brush/CustomBrushStyle.h"

#include <cmath>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr LImageColour kClearTip = 0x00FFFFFFu; // white, alpha 0

// A GDI+ drawing context over the pixels of a format-0 image.
class TipGraphics {
public:
    explicit TipGraphics(LImage& image)
    {
        uint8_t* pixels = image.GetPixels();
        if (!pixels)
            return;
        if (GdipCreateBitmapFromScan0(image.format.width, image.format.height, static_cast<INT>(image.rowStride0),
                                      PixelFormat32bppARGB, pixels, &m_bitmap) != Ok) {
            m_bitmap = nullptr;
            return;
        }
        if (GdipGetImageGraphicsContext(m_bitmap, &m_graphics) != Ok) {
            m_graphics = nullptr;
            return;
        }
        GdipSetSmoothingMode(m_graphics, SmoothingModeAntiAlias);
        GdipSetPixelOffsetMode(m_graphics, PixelOffsetModeHalf);
    }
    ~TipGraphics()
    {
        if (m_graphics)
            GdipDeleteGraphics(m_graphics);
        if (m_bitmap)
            GdipDisposeImage(m_bitmap);
    }
    GpGraphics* m_graphics = nullptr;

private:
    GpBitmap* m_bitmap = nullptr;
};

uint32_t Argb(COLORREF colour, uint8_t alpha)
{
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(GetRValue(colour)) << 16 |
           static_cast<uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

} // namespace

bool PaintBuiltInTip(LImage& tip, int32_t side, int32_t kind, float size, float scale, COLORREF colour,
                     BuiltInTip& result)
{
    tip.Create(0, side, side);
    if (!tip.IsValid() || tip.Fill(kClearTip) != kTaskDone)
        return false;
    GpPath* path = nullptr;
    if (GdipCreatePath(FillModeWinding, &path) != Ok)
        path = nullptr;
    result.spacingBase = 1.0f;
    result.shapeColour = BuildBrushShapePath(kind, size, colour, result.spacingBase, path);
    if (path) {
        TipGraphics g(tip);
        GpSolidFill* brush = nullptr;
        if (g.m_graphics &&
            GdipCreateSolidFill(Argb(result.shapeColour.colour, result.shapeColour.alpha), &brush) == Ok) {
            GdipTranslateWorldTransform(g.m_graphics, side / 2.0f, side / 2.0f, MatrixOrderPrepend);
            GdipScaleWorldTransform(g.m_graphics, scale, scale, MatrixOrderPrepend);
            GdipFillPath(g.m_graphics, brush, path);
            GdipDeleteBrush(brush);
        }
        GdipDeletePath(path);
    }
    return true;
}

bool PaintCustomTip(LImage& tip, const CustomBrushStyle& style, float scale, float t)
{
    const int32_t side = static_cast<int32_t>(std::lround(style.size * scale * 2.0f + 2.0f));
    tip.Create(0, side < 1 ? 1 : side, side < 1 ? 1 : side);
    if (!tip.IsValid() || tip.Fill(kClearTip) != kTaskDone)
        return false;
    TipGraphics g(tip);
    if (!g.m_graphics)
        return true;
    if (style.stampImage && style.stampImage->IsValid() && style.stampImage->format.format == 0) {
        LImage& stamp = *style.stampImage;
        const float aspect = static_cast<float>(stamp.format.width) / static_cast<float>(stamp.format.height);
        const float width = stamp.format.width > stamp.format.height ? t : t * aspect;
        const float height = stamp.format.width > stamp.format.height ? t / aspect : t;
        GpBitmap* bitmap = nullptr;
        if (GdipCreateBitmapFromScan0(stamp.format.width, stamp.format.height, static_cast<INT>(stamp.rowStride0),
                                      PixelFormat32bppARGB, stamp.GetPixels(), &bitmap) == Ok) {
            // Centred in the tip, as the finished stroke centres each stamp on its place.
            GdipDrawImageRect(g.m_graphics, bitmap, (static_cast<float>(side) - width) / 2.0f,
                              (static_cast<float>(side) - height) / 2.0f, width, height);
            GdipDisposeImage(bitmap);
        }
        return true;
    }
    if (!style.outlinePath)
        return true;
    GdipTranslateWorldTransform(g.m_graphics, static_cast<float>(side) / 2.0f, static_cast<float>(side) / 2.0f,
                                MatrixOrderPrepend);
    GdipScaleWorldTransform(g.m_graphics, scale, scale, MatrixOrderPrepend);
    if (style.fillPaint && style.fillPaint->HasContent()) {
        GpRectF bounds = {};
        GdipGetPathWorldBounds(style.outlinePath, &bounds, nullptr, nullptr);
        GpBrush* brush = style.fillPaint->CreateBrush(bounds.X, bounds.Y, bounds.Width, bounds.Height);
        if (brush) {
            GdipFillPath(g.m_graphics, brush, style.outlinePath);
            GdipDeleteBrush(brush);
        }
    }
    if (style.secondPaint) {
        GpPen* pen = nullptr;
        if (GdipCreatePen1(Argb(style.secondPaint->GetColour(), style.secondPaint->GetAlpha()), style.outlineWidth,
                           UnitWorld, &pen) == Ok) {
            GdipDrawPath(g.m_graphics, pen, style.outlinePath);
            GdipDeletePen(pen);
        }
    }
    return true;
}
