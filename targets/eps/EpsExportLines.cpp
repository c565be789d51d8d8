// EpsExportTarget: straight lines with their cap figures and dashes, freehand strokes and pen fills.
#include "targets/eps/EpsExportTarget.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "targets/svg/SvgWriting.h"

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.2957795131;

} // namespace

void EpsExportTarget::WriteDashedStroke(LByteString& block, int dashStyle, float width, bool insideSave)
{
    const int d = EpsRound(width);
    const int D = EpsRound(3 * width);
    // A line opens its own "gsave" for the dash; a freehand stroke is already inside one.
    const char* open = insideSave ? "" : "gsave\n";
    switch (dashStyle) {
    case 0:
        block.Append(insideSave ? "stroke\ngrestore\n" : "stroke\n");
        return;
    case 1:
        block.Format("%s[%d %d] 0 setdash\n", open, D, d);
        break;
    case 2:
        block.Format("%s[%d] 0 setdash\n", open, d);
        break;
    case 3:
        block.Format("%s[%d %d %d %d] 0 setdash\n", open, D, d, d, d);
        break;
    case 4:
        block.Format("%s[%d %d %d %d %d %d] 0 setdash\n", open, D, d, d, d, d, d);
        break;
    default:
        // Not stroked; a freehand stroke still closes its "gsave".
        if (insideSave)
            block.Append("grestore\n");
        return;
    }
    block.Append("stroke\ngrestore\n");
}

void EpsExportTarget::WriteLineCap(LByteString& block, float width, uint32_t colour, int kind, LPointF p, LPointF q)
{
    const double angle = std::atan2(static_cast<double>(p.y - q.y), static_cast<double>(p.x - q.x));
    const double px = p.x;
    const double py = p.y;
    const auto turn = [&](double radians) {
        block.Format("%.3f %.3f translate\n%.3f rotate\n", px, py, radians * kDegreesPerRadian);
        block.Format("%.3f %.3f translate\n", -px, -py);
    };
    switch (kind) {
    case 2:
    case 5:
        block.Append("gsave\nnewpath\n");
        block.Format("%.3f %.3f %.3f 0 360 arc\n", px, py, static_cast<double>(kind == 2 ? width / 2 : width));
        break;
    case 3:
    case 4: {
        const double h = kind == 3 ? width / 2 : width;
        block.Append("gsave\nnewpath\n");
        turn(angle);
        block.Format("%.3f %.3f moveto\n%.3f %.3f lineto\n%.3f %.3f lineto\nclosepath\n", px, py - h, px + h, py, px,
                     py + h);
        break;
    }
    case 6:
    case 7: {
        const double w = width;
        block.Append("gsave\nnewpath\n");
        turn(kind == 6 ? angle : angle + static_cast<double>(0.785398f));
        block.Format("%.3f %.3f moveto\n%.3f %.3f lineto\n%.3f %.3f lineto\n%.3f %.3f lineto\nclosepath\n", px - w,
                     py - w, px + w, py - w, px + w, py + w, px - w, py + w);
        break;
    }
    default:
        return;
    }
    AppendEpsColour(block, colour);
    block.Append("fill\ngrestore\n");
}

int EpsExportTarget::DrawLine(int* status, LTaskContext* task, float width, PaintValue* paint, int startCap, int endCap,
                              int dashStyle, float x1, float y1, float x2, float y2)
{
    if (!paint)
        return *status = kDrawNotDrawn;
    int ignored = 0;
    Innermost()->DrawLine(&ignored, task, width, paint, startCap, endCap, dashStyle, x1, y1, x2, y2);
    const LPointF start{x1, FlipY(y1)};
    const LPointF end{x2, FlipY(y2)};
    LByteString block;
    block.Append("newpath\n");
    block.Format("%.1f %.1f moveto\n", static_cast<double>(start.x), static_cast<double>(start.y));
    block.Format("%.1f %.1f lineto\n", static_cast<double>(end.x), static_cast<double>(end.y));
    AppendEpsColour(block, paint->colour);
    block.Format("%.1f setlinewidth\n", static_cast<double>(width));
    if (startCap == endCap && dashStyle == 0 && (startCap == 0 || startCap == 2)) {
        block.Append(startCap == 0 ? "0 setlinecap\n" : "1 setlinecap\n");
    } else {
        // Figures at both ends; kinds without one take whatever line cap is current.
        WriteLineCap(block, width, paint->colour, startCap, start, end);
        WriteLineCap(block, width, paint->colour, endCap, end, start);
    }
    WriteDashedStroke(block, dashStyle, width, false);
    AppendBlock(block);
    return *status = kDrawDone;
}

void EpsExportTarget::WriteSegmentCurves(LByteString& block, const BezierSegment* first, bool movesAreGaps)
{
    const auto x = [](const LPointF& p) { return EpsRound(p.x); };
    const auto y = [this](const LPointF& p) { return EpsRound(FlipY(p.y)); };
    block.Append("newpath\n");
    block.Format("%d %d moveto\n", x(first->start), y(first->start));
    for (const BezierSegment* segment = first; segment; segment = segment->Next()) {
        if (movesAreGaps && segment->kind == 0) {
            if (segment != first)
                block.Format("%d %d moveto\n", x(segment->end), y(segment->end));
            continue;
        }
        block.Format("%d %d %d %d %d %d curveto\n", x(segment->control1), y(segment->control1), x(segment->control2),
                     y(segment->control2), x(segment->end), y(segment->end));
    }
}

int EpsExportTarget::DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                        StrokeRenderParams* params, PressureSamples* pressure)
{
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    const BezierSegment* first = segments.First();
    if (!first)
        return *status = kDrawDone;
    if (!params)
        return *status = kDrawNotDrawn;
    int ignored = 0;
    Innermost()->DrawFreehandStroke(&ignored, task, tipType, points, params, pressure);
    LByteString block;
    WriteSegmentCurves(block, first, true);
    block.Append("gsave\n");
    switch (params->penStyle.lineJoin) {
    case LPenStyle::JoinBevel:
        block.Append("2 setlinejoin\n");
        break;
    case LPenStyle::JoinRound:
        block.Append("1 setlinejoin\n");
        break;
    default:
        block.Append("0 setlinejoin\n");
        break;
    }
    // Tip 11, the round plain pen, keeps the current cap.
    if (tipType != 11)
        block.Append("1 setlinecap\n");
    AppendEpsColour(block, params->fill.stroke.colour);
    block.Format("%.1f setlinewidth\n", static_cast<double>(params->fill.strokeWidth));
    WriteDashedStroke(block, params->penStyle.dashStyle, params->fill.strokeWidth, true);
    AppendBlock(block);
    return *status = kDrawDone;
}

int EpsExportTarget::FillFreehandShape(int* status, LTaskContext* task, PathPoint* points, float strokeWidth,
                                       PaintValue* stroke, PaintValue* fill, LRectF bounds, LPenStyle penStyle)
{
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    const BezierSegment* first = segments.First();
    if (!first)
        return *status = kDrawDone;
    int ignored = 0;
    LByteString block;
    if (fill && fill->IsGradient()) {
        PaintValue graded = PaintValue::FromGradient(*fill->gradient);
        Innermost()->FillFreehandShape(&ignored, task, points, strokeWidth, stroke, &graded, bounds, penStyle);
        WriteSegmentCurves(block, first, false);
        block.Append("gsave\n");
        WriteShading(block, *fill->gradient, bounds);
    } else {
        Innermost()->FillFreehandShape(&ignored, task, points, strokeWidth, stroke, fill, bounds, penStyle);
        if (!fill)
            return *status = kDrawDone;
        WriteSegmentCurves(block, first, true);
        block.Append("gsave\n");
        AppendEpsColour(block, fill->colour);
        block.Append("eofill\ngrestore\n");
    }
    AppendBlock(block);
    return *status = kDrawDone;
}
