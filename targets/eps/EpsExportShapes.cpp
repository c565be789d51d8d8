// EpsExportTarget: polygons, ellipses, rectangles, pixel cells, GDI+ paths, traced paths and the
// gradient shadings of filled shapes.
#include "targets/eps/EpsExportTarget.h"

#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGdipPath.h"

namespace {

// Numbers the function dictionaries of multi-stop gradients for the whole run, so that no two
// documents of one run, and no two gradients of one document, share a name.
uint32_t g_gradientFunctions = 0;

} // namespace

uint32_t EpsExportTarget::GetGradientFunctionCounter()
{
    return g_gradientFunctions;
}

void EpsExportTarget::WritePointsPath(LByteString& block, const LPointF* points, uint32_t count)
{
    block.Append("newpath\n");
    block.Format("%d %d moveto\n", EpsRound(points[0].x), EpsRound(FlipY(points[0].y)));
    for (uint32_t i = 1; i < count; ++i)
        block.Format("%d %d lineto\n", EpsRound(points[i].x), EpsRound(FlipY(points[i].y)));
}

void EpsExportTarget::WriteRectPath(LByteString& block, const LRectF& bounds)
{
    const int l = EpsRound(bounds.left);
    const int r = EpsRound(bounds.right);
    const int t = EpsRound(FlipY(bounds.top));
    const int b = EpsRound(FlipY(bounds.bottom));
    block.Append("newpath\n");
    block.Format("%d %d moveto\n", l, t);
    block.Format("%d %d lineto\n", r, t);
    block.Format("%d %d lineto\n", r, b);
    block.Format("%d %d lineto\n", l, b);
}

void EpsExportTarget::WriteEllipsePath(LByteString& block, const LRectF& bounds)
{
    UseProcedure(kEllipseProc);
    const float t = FlipY(bounds.top);
    const float b = FlipY(bounds.bottom);
    block.Append("newpath\n");
    block.Format("%.1f %.1f %.1f %.1f 0 360 ellipse\n", static_cast<double>((bounds.left + bounds.right) / 2),
                 static_cast<double>((t + b) / 2), static_cast<double>((bounds.right - bounds.left) / 2),
                 static_cast<double>((t - b) / 2));
}

void EpsExportTarget::WriteShading(LByteString& block, const GradientStyle& gradient, const LRectF& box)
{
    uint32_t n = gradient.stopCount;
    if (n > gradient.stopColours.count)
        n = gradient.stopColours.count;
    if (n > gradient.stopPositions.count)
        n = gradient.stopPositions.count;
    if (n == 0) {
        // Nothing to shade with: the shape's "gsave" is closed and the shape stays unfilled.
        block.Append("grestore\n");
        return;
    }
    const float x0 = box.left;
    const float y0 = FlipY(box.top);
    const float x1 = box.right;
    const float y1 = FlipY(box.bottom);
    const double startX = x0 + gradient.start.x * (x1 - x0);
    const double startY = y0 + gradient.start.y * (y1 - y0);
    const double endX = x0 + gradient.end.x * (x1 - x0);
    const double endY = y0 + gradient.end.y * (y1 - y0);
    const double radius = (y0 - y1) / 2;
    const bool radial = gradient.radial != 0;
    if (radial) {
        // The whole shape in the first stop's colour first: the shading covers only its circle.
        AppendEpsColour(block, gradient.stopColours[0].colour);
        block.Append("fill\ngrestore\ngsave\n");
    }
    const auto writeCoordinates = [&] {
        if (radial)
            block.Format("/Coords [ %.1f %.1f %.1f %.1f %.1f 0 ]\n", startX, startY, radius, startX, startY);
        else
            block.Format("/Coords [ %.1f %.1f %.1f %.1f ]\n", startX, startY, endX, endY);
    };
    const float unit = 1.0f / 255.0f;
    const auto writeColour = [&](const char* format, uint32_t colorref) {
        block.Format(format, static_cast<double>((colorref & 0xFF) * unit),
                     static_cast<double>(((colorref >> 8) & 0xFF) * unit),
                     static_cast<double>(((colorref >> 16) & 0xFF) * unit));
    };
    if (n > 2) {
        const uint32_t first = g_gradientFunctions;
        block.Append("%Multiple stop gradient\n");
        for (uint32_t i = 0; i + 1 < n; ++i) {
            block.Format("/Function%d 7 dict def Function%d begin\n", first + i, first + i);
            block.Append("/FunctionType 2 def\n/Domain [ 0 1 ] def\n");
            writeColour("/C0 [ %.3f %.3f %.3f ] def\n", gradient.stopColours[i].colour);
            writeColour("/C1 [ %.3f %.3f %.3f ] def\n", gradient.stopColours[i + 1].colour);
            block.Append("/N 1 def\nend\n");
        }
        block.Format("clip\n<<\n/ShadingType %d\n/ColorSpace /DeviceRGB\n", radial ? 3 : 2);
        writeCoordinates();
        block.Append("/Function <<\n/FunctionType 3\n/Functions [ ");
        for (uint32_t i = 0; i + 1 < n; ++i)
            block.Format("Function%d ", first + i);
        block.Append("]\n/Domain [ 0 1 ]\n/Bounds [ ");
        for (uint32_t i = 1; i + 1 < n; ++i)
            block.Format("%.2f ", static_cast<double>(gradient.stopPositions[i]));
        block.Append("]\n/Encode [ ");
        for (uint32_t i = 0; i + 1 < n; ++i)
            block.Append("0 1 ");
        block.Append("]\n/N 1\n>>\n>> shfill\ngrestore\n");
        g_gradientFunctions += n;
        return;
    }
    block.Append("%Single stop gradient\n");
    block.Format("clip\n<<\n/ShadingType %d\n/ColorSpace /DeviceRGB\n", radial ? 3 : 2);
    writeCoordinates();
    block.Append("/Function <<\n/FunctionType 2\n/Domain [ 0 1 ]\n");
    writeColour("/C0 [ %.3f %.3f %.3f ]\n", gradient.stopColours[0].colour);
    writeColour("/C1 [ %.3f %.3f %.3f ]\n", gradient.stopColours[n - 1].colour);
    block.Append("/N 1\n>>\n>> shfill\ngrestore\n");
}

void EpsExportTarget::WriteShapePath(LByteString& block, const DrawnShape& shape)
{
    switch (shape.kind) {
    case DrawnShape::Kind::Polygon:
        WritePointsPath(block, shape.points, shape.count);
        block.Append("closepath\n");
        break;
    case DrawnShape::Kind::Ellipse:
        WriteEllipsePath(block, shape.record->bounds);
        break;
    case DrawnShape::Kind::Rect:
        WriteRectPath(block, shape.record->bounds);
        block.Append("closepath\n");
        break;
    }
}

int EpsExportTarget::StrokeShape(int* status, LTaskContext* task, const DrawnShape& shape)
{
    const FillRecord* record = shape.record;
    if (!record || (shape.kind == DrawnShape::Kind::Polygon && (!shape.points || shape.count == 0)))
        return *status = kDrawNotDrawn;
    int ignored = 0;
    shape.DrawOn(*Innermost(), &ignored, task);
    LByteString block;
    WriteShapePath(block, shape);
    AppendEpsColour(block, record->stroke.colour);
    block.Format("%.1f setlinewidth\nstroke\n", static_cast<double>(record->strokeWidth));
    AppendBlock(block);
    return *status = kDrawDone;
}

// The polygon's gradient is shaded over its bounds, and its mirror takes the gradient alone; the
// rectangle's is shaded too; the ellipse's paint colour stands for its gradient.
int EpsExportTarget::FillShape(int* status, LTaskContext* task, const DrawnShape& shape)
{
    FillRecord* record = shape.record;
    const bool polygon = shape.kind == DrawnShape::Kind::Polygon;
    if (!record || (polygon && (!record->fill || !shape.points || shape.count == 0)))
        return *status = kDrawNotDrawn;
    int ignored = 0;
    const PaintValue* fill = record->fill;
    LByteString block;
    if (polygon && fill->IsGradient()) {
        FillRecord graded;
        graded.Init();
        graded.strokeWidth = record->strokeWidth;
        graded.stroke = record->stroke;
        graded.bounds = record->bounds;
        PaintValue paint = PaintValue::FromGradient(*fill->gradient);
        graded.fill = &paint;
        DrawnShape mirrored = shape;
        mirrored.record = &graded;
        mirrored.DrawOn(*Innermost(), &ignored, task);
    } else {
        shape.DrawOn(*Innermost(), &ignored, task);
    }
    if (shape.kind == DrawnShape::Kind::Ellipse && !fill)
        return *status = kDrawNotDrawn;
    WriteShapePath(block, shape);
    block.Append("gsave\n");
    if (fill && fill->IsGradient() && shape.kind != DrawnShape::Kind::Ellipse) {
        WriteShading(block, *fill->gradient, record->bounds);
    } else {
        if (fill) {
            AppendEpsColour(block, fill->colour);
            block.Append("fill\n");
        }
        block.Append("grestore\n");
    }
    AppendEpsColour(block, record->stroke.colour);
    block.Format("%.1f setlinewidth\nstroke\n", static_cast<double>(record->strokeWidth));
    AppendBlock(block);
    return *status = kDrawDone;
}

int EpsExportTarget::FillPixelCells(int* status, PixelCell* cells)
{
    LNullTaskContext never;
    for (PixelCell* cell = cells; cell; cell = cell->next) {
        LGdipPath path;
        AddUnitSquare(path, cell->x, cell->y);
        const LColor colour{cell->colour, cell->alpha};
        PaintValue fill = PaintValue::FromColour(colour);
        int result = 0;
        if (FillPath(&result, &never, &path, colour, 0.0f, &fill, nullptr) != kDrawDone)
            return *status = kDrawNotDrawn;
    }
    return *status = kDrawDone;
}

bool EpsExportTarget::DrawTracedPath(LGdipPath* path, LColor colour)
{
    LNullTaskContext never;
    PaintValue fill = PaintValue::FromColour(colour);
    int result = 0;
    return FillPath(&result, &never, path, LColor{0xFFFFFF, 255}, 0.0f, &fill, nullptr) == kDrawDone;
}

int EpsExportTarget::FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                              PaintValue* fill, float* bevelSize)
{
    int ignored = 0;
    Innermost()->FillPath(&ignored, task, path, strokeColour, strokeWidth, fill, bevelSize);
    LGdipPathIterator steps(path);
    if (steps.AtEnd() || steps.GetSegmentType() != 0 || steps.GetDrawKind() != 1)
        return *status = kDrawNotDrawn;
    const auto x = [](const LPointF& p) { return EpsRound(p.x); };
    const auto y = [this](const LPointF& p) { return m_height - EpsRound(p.y); };
    LByteString block;
    block.Append("newpath\n");
    LPointF figureStart = steps.CurrentPoints()[0];
    block.Format("%d %d moveto\n", x(figureStart), y(figureStart));
    for (steps.Next(); !steps.AtEnd(); steps.Next()) {
        const LPointF* at = steps.CurrentPoints();
        switch (steps.GetSegmentType()) {
        case 0:
            block.Format("%d %d lineto\n", x(figureStart), y(figureStart));
            figureStart = at[0];
            block.Format("%d %d moveto\n", x(figureStart), y(figureStart));
            break;
        case 1:
            block.Format("%d %d lineto\n", x(at[0]), y(at[0]));
            break;
        case 3:
            if (steps.position + 2 < steps.count)
                block.Format("%d %d %d %d %d %d curveto\n", x(at[0]), y(at[0]), x(at[1]), y(at[1]), x(at[2]), y(at[2]));
            break;
        default:
            break; // a close step writes nothing
        }
    }
    block.Append("gsave\n1 setlinejoin\n1 setlinecap\n");
    if (fill) {
        // A gradient or pattern paint is written as its colour.
        block.Append("gsave\n");
        AppendEpsColour(block, fill->colour);
        block.Append("fill\ngrestore\n");
    }
    AppendEpsColour(block, strokeColour.colour);
    block.Format("%.1f setlinewidth\nstroke\ngrestore\n", static_cast<double>(strokeWidth));
    AppendBlock(block);
    return *status = kDrawDone;
}
