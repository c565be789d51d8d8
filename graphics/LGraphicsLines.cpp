// LGraphics: lines and outlines drawn with a pen made from a brush for each call.
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/MagnifiedImageDraw.h"
#include "graphics/LSolidBrush.h"

#include <cmath>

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

// Strokes the path with its points taken to the device first and the world transform set aside for
// the call: GDI+ under Wine widens small curves at large world coordinates (an edit tool's centre mark
// at zoom 8, the page scrolled far) without end, until the stack overflows; on the device the same
// curve is small and near the origin. Only a turn with an even scale maps a pen width exactly (the
// width times the scale); any other transform, and a world transform that cannot be read, leave the
// path to GDI+ as it is. False when the path was not drawn here.
bool StrokeOnDevice(GpGraphics* graphics, GpPen* pen, GpPath* path, float width, GpStatus& status)
{
    GpMatrix* world = nullptr;
    if (GdipCreateMatrix(&world) != Ok)
        return false;
    REAL e[6] = {};
    bool drawn = false;
    if (GdipGetWorldTransform(graphics, world) == Ok && GdipGetMatrixElements(world, e) == Ok) {
        const bool identity = e[0] == 1 && e[1] == 0 && e[2] == 0 && e[3] == 1 && e[4] == 0 && e[5] == 0;
        const double determinant = static_cast<double>(e[0]) * e[3] - static_cast<double>(e[1]) * e[2];
        const double tolerance = 1e-5 * (std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]) + std::fabs(e[3]));
        const bool even = (std::fabs(e[0] - e[3]) <= tolerance && std::fabs(e[1] + e[2]) <= tolerance) ||
                          (std::fabs(e[0] + e[3]) <= tolerance && std::fabs(e[1] - e[2]) <= tolerance);
        GpPath* device = nullptr;
        if (!identity && even && std::fabs(determinant) > 0 && GdipClonePath(path, &device) == Ok) {
            if (GdipTransformPath(device, world) == Ok &&
                GdipSetPenWidth(pen, static_cast<REAL>(width * std::sqrt(std::fabs(determinant)))) == Ok &&
                GdipResetWorldTransform(graphics) == Ok) {
                status = GdipDrawPath(graphics, pen, device);
                GdipSetWorldTransform(graphics, world);
                drawn = true;
            }
            GdipDeletePath(device);
        }
    }
    GdipDeleteMatrix(world);
    return drawn;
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
        if (path->path && !PathOutsideClip(*this, path->path, pen)) {
            GpStatus drawn = Ok;
            if (StrokeOnDevice(graphics, pen, path->path, width, drawn))
                Note(drawn);
            else
                Note(GdipDrawPath(graphics, pen, path->path));
        }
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
