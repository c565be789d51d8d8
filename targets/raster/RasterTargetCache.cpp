// RasterTarget::DrawCachedElement: an element drawn from its ready entry in the raster store, either
// the bitmap it was rendered to or the styled path it was reduced to.
#include "targets/raster/RasterTarget.h"

#include "document/render/RasterStore.h"
#include "imaging/LImage.h"
#include "graphics/LImageGraphics.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool IsExactlyAxisAligned(LPointF a, LPointF b)
{
    const float eps = 1.1920929e-7f;
    return std::fabs(a.x - b.x) <= eps || std::fabs(a.y - b.y) <= eps;
}

// The fill of a styled path; the part under a translucent outline is left out so the two do not
// mix twice.
void FillStyledPath(LGraphics& graphics, const StyledPath& shape)
{
    if (!shape.fill || !shape.fillOutline)
        return;
    const LRectF flat = shape.fillOutline->GetFlatBounds();
    if (flat.Width() <= 0 || flat.Height() <= 0)
        return;
    if (!(shape.bounds.Width() > shape.strokeWidth && shape.bounds.Height() > shape.strokeWidth))
        return;
    std::unique_ptr<LBrushHolder> brush(MakePaintBrush(*shape.fill, shape.bounds, true));
    if (!brush)
        return;
    if (shape.strokeWidth > 0 && shape.stroke.HasTransparency()) {
        LGdipPath widened(shape.outline);
        widened.Widen(shape.penStyle, shape.strokeWidth - 2.0f);
        graphics.PushClip();
        graphics.ExcludeClipPath(widened);
        graphics.IntersectClipPath(shape.outline);
        graphics.FillPath(*shape.fillOutline, *brush);
        graphics.PopClip();
    } else {
        graphics.FillPath(*shape.fillOutline, *brush);
    }
}

void StrokeStyledLine(LGraphics& graphics, const StyledPath& shape)
{
    const LPointF a = *shape.lineStart;
    const LPointF b = *shape.lineEnd;
    const bool straight = IsExactlyAxisAligned(a, b);
    if (straight)
        graphics.SetAntiAlias(false);
    std::unique_ptr<LBrushHolder> brush(MakePaintBrush(shape.stroke, shape.bounds, false));
    if (brush) {
        LPenStyle pen;
        if (shape.penStyle)
            pen = *shape.penStyle;
        const int startKind = shape.startCap ? *shape.startCap : 0;
        const int endKind = shape.endCap ? *shape.endCap : 0;
        std::unique_ptr<LGdipPath> startFigure(MakeLineCapPath(startKind, shape.strokeWidth, a.x, a.y, b.x, b.y));
        std::unique_ptr<LGdipPath> endFigure(MakeLineCapPath(endKind, shape.strokeWidth, b.x, b.y, a.x, a.y));
        auto ownCap = [](int kind) { return kind == 0 || kind == 2 || kind == 3; };
        if (startFigure)
            graphics.FillPath(*startFigure, *brush);
        else if (ownCap(startKind))
            pen.startCap = startKind;
        if (endFigure)
            graphics.FillPath(*endFigure, *brush);
        else if (ownCap(endKind))
            pen.endCap = endKind;
        graphics.DrawLine(*brush, a.x, a.y, b.x, b.y, shape.strokeWidth, &pen);
    }
    if (straight)
        graphics.SetAntiAlias(true);
}

void StrokeStyledOutline(LGraphics& graphics, const StyledPath& shape)
{
    std::unique_ptr<LBrushHolder> brush(MakePaintBrush(shape.stroke, shape.bounds, false));
    if (!brush)
        return;
    const float sw = shape.strokeWidth;
    const float w = shape.bounds.Width();
    const float h = shape.bounds.Height();
    const bool keepStroked = shape.openMarker && *shape.openMarker == 0;
    // An outline wider than the shape would cross itself: the shape grown by the outline is filled.
    if ((sw > w || sw > h) && !keepStroked && w > 0 && h > 0) {
        LGdipPath grown;
        if (shape.cornerRadius > 0) {
            const float r = std::max(0.0f, sw / 2 + std::min({shape.cornerRadius, w / 2, h / 2}));
            grown.AddRoundedRect(shape.bounds.left - sw / 2, shape.bounds.top - sw / 2, w + sw, h + sw, r);
        } else {
            const float cx = shape.bounds.left + w / 2;
            const float cy = shape.bounds.top + h / 2;
            grown.Assign(shape.outline);
            grown.Translate(-cx, -cy);
            grown.Scale((w + sw) / w, (h + sw) / h);
            grown.Translate(cx, cy);
        }
        grown.SetWinding(true);
        graphics.FillPath(grown, *brush);
        return;
    }
    graphics.StrokePath(*brush, shape.outline, sw, shape.penStyle);
}

} // namespace

bool RasterTarget::DrawCachedElement(RenderCacheHandle* handle)
{
    if (!handle || !handle->IsReady() || !m_graphics || !m_graphics->graphics)
        return false;

    if (handle->location == kRenderCacheInSwapFile) {
        LImage bitmap;
        RasterStore::LoadCachedBitmap(handle, bitmap);
        if (!bitmap.IsValid())
            return false;
        m_graphics->DrawImage(bitmap, 0.0f, 0.0f, float(bitmap.format.width), float(bitmap.format.height), 1.0f,
                              LGraphics::QualityHighBicubic);
        return true;
    }

    StyledPath shape;
    if (!RasterStore::GetCachedStyledPath(handle, shape))
        return false;
    return DrawStyledPath(shape);
}

bool DrawStyledPathOn(LGraphics& graphics, const StyledPath& shape)
{
    if (!graphics.HasGdip())
        return false;
    LMatrix4 saved;
    graphics.GetTransform(saved);
    if (shape.rotation != 0.0f) {
        const float cx = (shape.bounds.left + shape.bounds.right) / 2;
        const float cy = (shape.bounds.top + shape.bounds.bottom) / 2;
        graphics.TranslateTransform(cx, cy);
        graphics.RotateTransform(shape.rotation);
        graphics.TranslateTransform(-cx, -cy);
    }
    FillStyledPath(graphics, shape);
    if (shape.strokeWidth > 0) {
        if ((shape.startCap || shape.endCap) && shape.lineStart && shape.lineEnd)
            StrokeStyledLine(graphics, shape);
        else
            StrokeStyledOutline(graphics, shape);
    }
    graphics.SetTransform(saved);
    return true;
}

bool RasterTarget::DrawStyledPath(const StyledPath& shape)
{
    return m_graphics && DrawStyledPathOn(*m_graphics, shape);
}
