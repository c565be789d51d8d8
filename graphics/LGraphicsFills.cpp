// LGraphics: fills, gradients and the checker pattern.
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"

void LGraphics::FillWithBrush(GpBrush* brush, float x, float y, float width, float height)
{
    if (graphics && brush)
        Note(GdipFillRectangle(graphics, brush, x, y, width, height));
}

void LGraphics::FillRect(float x, float y, float width, float height, const LBrushHolder& brush)
{
    FillWithBrush(brush.GdipBrush(), x, y, width, height);
}

void LGraphics::FillRectI(int x, int y, int width, int height, const LBrushHolder& brush)
{
    FillWithBrush(brush.GdipBrush(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height));
}

void LGraphics::FillRectF(const LRectF& edges, const LBrushHolder& brush)
{
    FillWithBrush(brush.GdipBrush(), edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top);
}

void LGraphics::FillRectLTRB(float left, float top, float right, float bottom, const LBrushHolder& brush)
{
    FillWithBrush(brush.GdipBrush(), left, top, right - left, bottom - top);
}

void LGraphics::FillBounds(const LBrushHolder& brush)
{
    const RECT& area = paint.rcPaint;
    FillRectI(area.left, area.top, area.right - area.left, area.bottom - area.top, brush);
}

void LGraphics::FillRectColour(uint32_t colorref, float x, float y, float width, float height)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    FillRect(x, y, width, height, brush);
}

void LGraphics::FillRectColourI(uint32_t colorref, int x, int y, int width, int height)
{
    FillRectColour(colorref, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height));
}

void LGraphics::FillEllipse(float x, float y, float width, float height, const LBrushHolder& brush)
{
    if (graphics && brush.GdipBrush())
        Note(GdipFillEllipse(graphics, brush.GdipBrush(), x, y, width, height));
}

void LGraphics::FillEllipseEdges(int left, int top, int right, int bottom, const LBrushHolder& brush)
{
    FillEllipse(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                static_cast<float>(bottom - top), brush);
}

void LGraphics::FillCircle(float cx, float cy, float radius, const LBrushHolder& brush)
{
    FillEllipse(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, brush);
}

void LGraphics::FillEllipseEdgesColour(uint32_t colorref, float left, float top, float right, float bottom)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    FillEllipse(left, top, right - left, bottom - top, brush);
}

void LGraphics::FillPath(const LGdipPath& path, const LBrushHolder& brush)
{
    if (graphics && brush.GdipBrush() && path.path)
        Note(GdipFillPath(graphics, brush.GdipBrush(), path.path));
}

void LGraphics::FillPathColour(uint32_t colorref, const LGdipPath& path)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromRgb(colorref);
    FillPath(path, brush);
}

void LGraphics::FillPolygonI(const POINT* points, int count, const LBrushHolder& brush)
{
    if (!graphics || !points || count <= 0)
        return;
    LGdipPath path;
    for (int i = 0; i + 1 < count; ++i)
        path.AddLine(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                     static_cast<float>(points[i + 1].x), static_cast<float>(points[i + 1].y));
    path.CloseFigure();
    FillPath(path, brush);
}

void LGraphics::FillPolygonColour(uint32_t colorref, const LPointF* points, int count)
{
    if (!graphics || !points || count <= 0)
        return;
    LGdipPath path;
    path.AddLines(points, count);
    path.CloseFigure();
    FillPathColour(colorref, path);
}

void LGraphics::FillTriangleColour(uint32_t colorref, const LPointF* threePoints)
{
    FillPolygonColour(colorref, threePoints, 3);
}

void LGraphics::FillRoundedRect(uint32_t colorref, float x, float y, float width, float height, float radius)
{
    if (!graphics)
        return;
    LGdipPath path;
    path.AddRoundedRect(x, y, width, height, radius);
    FillPathColour(colorref, path);
}

void LGraphics::Clear(uint32_t colorref)
{
    if (graphics)
        Note(GdipGraphicsClear(graphics, ArgbFromRgb(colorref)));
}

void LGraphics::ClearToColor(const LColor& colour)
{
    if (graphics)
        Note(GdipGraphicsClear(graphics, colour.ToArgb()));
}

void LGraphics::FillGradientV(uint32_t top, uint32_t bottomColour, float x, float width, float bottom)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromLinearGradient(LPointF{x, 0.0f}, LPointF{x, bottom}, LColor{top, 255}, LColor{bottomColour, 255}, 0);
    FillRectLTRB(x, 0.0f, x + width, bottom, brush);
}

void LGraphics::FillGradientH(uint32_t left, uint32_t right, float x, float y, float width, float height)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromLinearGradient(LPointF{x, y}, LPointF{x + width, y}, LColor{left, 255}, LColor{right, 255}, 0);
    FillRect(x, y, width, height, brush);
}

void LGraphics::FillGradientRectV(const LColor& top, const LColor& bottom, float width, float height)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromLinearGradient(LPointF{0.0f, 0.0f}, LPointF{0.0f, height}, top, bottom, 0);
    FillRect(0.0f, 0.0f, width, height, brush);
}

void LGraphics::FillGradientRectH(const LColor& left, const LColor& right, float width, float height)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromLinearGradient(LPointF{0.0f, 0.0f}, LPointF{width, 0.0f}, left, right, 0);
    FillRect(0.0f, 0.0f, width, height, brush);
}

void LGraphics::FillCheckerboard(int x, int y, int width, int height, int squareSize)
{
    FillCheckerPattern(x, y, width, height, squareSize, 0xFFFFFF, 0xDFDFDF);
}

void LGraphics::FillCheckerPattern(int x, int y, int width, int height, int cell, uint32_t ground, uint32_t square)
{
    if (!graphics || cell <= 0)
        return;
    LSolidBrush groundBrush;
    groundBrush.FromRgb(ground);
    FillRectI(x, y, width, height, groundBrush);
    LSolidBrush squareBrush;
    squareBrush.FromRgb(square);
    const int rows = height / cell + 1;
    const int columns = width / cell + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if ((r + c) % 2 != 0)
                continue;
            const int cellX = x + c * cell;
            const int cellY = y + r * cell;
            const int w = cell < x + width - cellX ? cell : x + width - cellX;
            const int h = cell < y + height - cellY ? cell : y + height - cellY;
            if (w > 0 && h > 0)
                FillRectI(cellX, cellY, w, h, squareBrush);
        }
    }
}
