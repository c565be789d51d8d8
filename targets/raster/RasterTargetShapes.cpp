// The plain drawing operations of the raster target: polygons, ellipses, rectangles, pixel cells,
// lines, paths, text and images, and the paint brushes they draw with.
#include "targets/raster/RasterTarget.h"

#include "ui/graphics/LSolidBrush.h"

int RasterTarget::StrokePolygon(int* status, LTaskContext*, FillRecord*, LPointF*, uint32_t)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::FillPolygon(int* status, LTaskContext*, FillRecord*, LPointF*, uint32_t)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::StrokeEllipse(int* status, LTaskContext*, FillRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::FillEllipse(int* status, LTaskContext*, FillRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::StrokeRect(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::FillRect(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::FillPixelCells(int* status, PixelCell*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::DrawLine(int* status, LTaskContext*, float, PaintValue*, int, int, int, float, float, float, float)
{
    return *status = kDrawNotDrawn;
}

bool RasterTarget::DrawTracedPath(LGdipPath*, LColor)
{
    return false;
}

int RasterTarget::FillPath(int* status, LTaskContext*, LGdipPath*, LColor, float, PaintValue*, float*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::DrawImage(int* status, LTaskContext*, LImage*, int, int, int, int)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::DrawText(int* status, LTaskContext*, const wchar_t*, int, bool, bool, bool, const wchar_t*, int,
                           FillRecord*)
{
    return *status = kDrawNotDrawn;
}

LBrushHolder* MakePaintBrush(const PaintValue& paint, const LRectF&, bool)
{
    auto* brush = new LSolidBrush();
    if (brush)
        brush->FromColor(paint.GetColour());
    return brush;
}

void CreateGradientBrush(LRectF, LBrushHolder** brush, const GradientStyle&)
{
    if (brush && *brush) {
        delete *brush;
        *brush = nullptr;
    }
}

int RenderTextToImage(int, LImage&, const wchar_t*, bool, bool, bool, const wchar_t*, int, int, int, uint32_t, uint8_t)
{
    return kDrawNotDrawn;
}

void TintOpaquePixels(LImage&, uint32_t)
{}

void WhitenTransparentPixels(LImage&)
{}
