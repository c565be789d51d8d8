// LGraphics: lines and outlines drawn with a pen made from a brush for each call.
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/MagnifiedImageDraw.h"
#include "graphics/LSolidBrush.h"

namespace {

// True when the stroked path's device bounds lie wholly outside the visible clip.
bool PathOutsideClip(LGraphics& context, GpPath* path, GpPen* pen)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!VisibleDeviceRect(context, left, top, right, bottom))
        return false;
    GpMatrix* world = nullptr;
    if (GdipCreateMatrix(&world) != Ok)
        return false;
    GpRectF bounds = {};
    const bool read = GdipGetWorldTransform(context.graphics, world) == Ok &&
                      GdipGetPathWorldBounds(path, &bounds, world, pen) == Ok;
    GdipDeleteMatrix(world);
    if (!read)
        return false;
    return bounds.X > right || bounds.Y > bottom || bounds.X + bounds.Width < left || bounds.Y + bounds.Height < top;
}

} // namespace

void LGraphics::StrokeWithBrush(GpBrush* brush, const LGdipPath* path, float x1, float y1, float x2, float y2,
                                float width, const LPenStyle* style)
{
    if (!graphics || !brush)
        return;
    GpPen* pen = nullptr;
    const GpStatus status = GdipCreatePen2(brush, width, UnitWorld, &pen);
    if (status != Ok) {
        Note(status);
        return;
    }
    if (style)
        Note(style->ApplyToPen(pen));
    if (path) {
        // A path the clip cannot show is not drawn: GDI+ under Wine flattens small curves far out on the
        // device (an edit tool's handles at zoom 8) without end, until the stack overflows.
        if (path->path && !PathOutsideClip(*this, path->path, pen))
            Note(GdipDrawPath(graphics, pen, path->path));
    } else {
        Note(GdipDrawLine(graphics, pen, x1, y1, x2, y2));
    }
    GdipDeletePen(pen);
}

void LGraphics::DrawLine(const LBrushHolder& brush, float x1, float y1, float x2, float y2, float width,
                         const LPenStyle* style)
{
    StrokeWithBrush(brush.GdipBrush(), nullptr, x1, y1, x2, y2, width, style);
}

void LGraphics::DrawLineBetween(LPointF a, LPointF b, const LBrushHolder& brush, float width, const LPenStyle* style)
{
    DrawLine(brush, a.x, a.y, b.x, b.y, width, style);
}

void LGraphics::DrawLineColour(uint32_t colorref, float x1, float y1, float x2, float y2, float width)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    DrawLine(brush, x1, y1, x2, y2, width, nullptr);
}

void LGraphics::StrokeLine(float x1, float y1, float x2, float y2)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromColor(lineColour);
    DrawLine(brush, x1, y1, x2, y2, penWidth, &penStyle);
}

void LGraphics::StrokePenLine(int x1, int y1, int x2, int y2)
{
    StrokeLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2));
}

void LGraphics::DrawRect(const LBrushHolder& brush, float x, float y, float width, float height, float penWidthValue,
                         const LPenStyle* style)
{
    if (!graphics)
        return;
    LGdipPath path;
    path.AddRectangle(x, y, width, height);
    StrokePath(brush, path, penWidthValue, style);
}

void LGraphics::DrawRectOutline(const LBrushHolder& brush, float x, float y, float width, float height,
                                float penWidthValue)
{
    DrawRect(brush, x, y, width, height, penWidthValue, nullptr);
}

void LGraphics::DrawRectOutlineStyled(const LRectF& edges, const LBrushHolder& brush, float width,
                                      const LPenStyle* style)
{
    DrawRect(brush, edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top, width, style);
}

void LGraphics::DrawRectThin(const LBrushHolder& brush, float x, float y, float width, float height)
{
    DrawRect(brush, x, y, width, height, 1.0f, nullptr);
}

void LGraphics::DrawRectColour(uint32_t colorref, float x, float y, float width, float height, float penWidthValue)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    DrawRect(brush, x, y, width, height, penWidthValue, nullptr);
}

void LGraphics::DrawEllipse(const LBrushHolder& brush, float x, float y, float width, float height, float penWidthValue)
{
    if (!graphics)
        return;
    LGdipPath path;
    path.AddEllipse(x + width / 2.0f, y + height / 2.0f, width / 2.0f, height / 2.0f);
    StrokePath(brush, path, penWidthValue, nullptr);
}

void LGraphics::DrawCircle(const LBrushHolder& brush, float cx, float cy, float radius, float penWidthValue)
{
    DrawEllipse(brush, cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, penWidthValue);
}

void LGraphics::DrawEllipseEdgesColour(uint32_t colorref, float left, float top, float right, float bottom,
                                       float penWidthValue)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    DrawEllipse(brush, left, top, right - left, bottom - top, penWidthValue);
}

void LGraphics::StrokePath(const LBrushHolder& brush, const LGdipPath& path, float width, const LPenStyle* style)
{
    StrokeWithBrush(brush.GdipBrush(), &path, 0, 0, 0, 0, width, style);
}

void LGraphics::StrokePathColour(uint32_t colorref, const LGdipPath& path, float width, const LPenStyle* style)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    StrokePath(brush, path, width, style);
}

void LGraphics::StrokePolygonColour(uint32_t colorref, const LPointF* points, int count, float width)
{
    if (!graphics || !points || count <= 0)
        return;
    LGdipPath path;
    path.AddLines(points, count);
    path.CloseFigure();
    StrokePathColour(colorref, path, width, nullptr);
}
