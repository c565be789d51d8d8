// BezierTool: the path, its mirrored copy, the anchors and the control handles as the canvas shows
// them. Sizes are screen pixels (scaled by the tool's scale).
#include "document/pathtools/BezierTool.h"

#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"

#include <windows.h>

#include <cmath>
#include <new>

namespace {

constexpr float kPi = 3.14159265358979f;

void StrokeTwoTone(const Tool& tool, LGraphics& graphics, const LGdipPath& outline)
{
    LSolidBrush halo;
    halo.FromColor(RGB(255, 255, 255), 128);
    graphics.StrokePath(halo, outline, 2.0f * tool.PixelSize(), nullptr);
    tool.StrokeScaledPath(RGB(0, 0, 0), graphics, outline, 1.0f, nullptr);
}

bool SameSpot(LPointF a, LPointF b)
{
    return a.x == b.x && a.y == b.y;
}

float AngleFromTo(LPointF from, LPointF to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

void BezierTool::PaintFrame(LGraphics& graphics)
{
    PaintPath(graphics);
    PaintPoints(graphics);
}

void BezierTool::PaintPath(LGraphics& graphics)
{
    LGdipPath outline;
    if (!BuildOutline(outline))
        return;
    StrokeTwoTone(*this, graphics, outline);
    if (mirrorMode != 1 && mirrorMode != 2)
        return;
    if (!mirrorPath)
        mirrorPath = new (std::nothrow) LGdipPath();
    if (!mirrorPath)
        return;
    // The copy is reflected about its own centre, then its centre c moves to 2 x axis - c.
    mirrorPath->Assign(outline);
    LRectF box;
    mirrorPath->GetBoundsRect(box);
    const float cx = (box.left + box.right) * 0.5f;
    const float cy = (box.top + box.bottom) * 0.5f;
    mirrorPath->Translate(-cx, -cy);
    if (mirrorMode == 1) {
        mirrorPath->Scale(1.0f, -1.0f);
        mirrorPath->Translate(cx, 2.0f * mirrorAxis - cy);
    } else {
        mirrorPath->Scale(-1.0f, 1.0f);
        mirrorPath->Translate(2.0f * mirrorAxis - cx, cy);
    }
    StrokeTwoTone(*this, graphics, *mirrorPath);
}

void BezierTool::PaintPoints(LGraphics& graphics)
{
    const bool closed = IsPathClosed();
    PathPoint* first = path.First();
    PathPoint* last = path.Last();
    PathPoint* previous = nullptr;
    for (PathPoint* point = first; point; previous = point, point = point->Next()) {
        bool showIn = point == selectedPoint;
        bool showOut = point == selectedPoint;
        if (point == last) {
            showIn = !closed || point == selectedPoint;
            showOut = !closed;
        }
        if (point == first) {
            showIn = false;
            showOut = showOut || (closed && selectedPoint == last && last != first);
        }
        // The triangles point from the control point to the anchor; a control point on its anchor
        // takes its direction from the neighbour.
        if (showIn) {
            point->spare[0] = SameSpot(point->incoming, point->position)
                                      ? (previous ? AngleFromTo(previous->position, point->position) : 0.0f)
                                      : AngleFromTo(point->incoming, point->position);
        }
        if (showOut) {
            if (!SameSpot(point->outgoing, point->position))
                point->spare[1] = AngleFromTo(point->outgoing, point->position);
            else if (point->Next())
                point->spare[1] = AngleFromTo(point->Next()->position, point->position);
            else
                point->spare[1] = point->spare[0] + kPi;
        }
        auto drawHandle = [&](LPointF control, float angle, int side) {
            DrawScaledLine(graphics, control.x, control.y, point->position.x, point->position.y, RGB(255, 255, 255),
                           2.0f);
            DrawScaledLine(graphics, control.x, control.y, point->position.x, point->position.y, RGB(0, 0, 0), 1.0f);
            const bool underPointer = point == handlePoint && handleSide == side;
            DrawHandle(underPointer ? 9 : 8, graphics, static_cast<int>(angle * 100.0f), control.x, control.y);
        };
        if (showIn)
            drawHandle(point->incoming, point->spare[0], 0);
        if (showOut)
            drawHandle(point->outgoing, point->spare[1], 1);
        DrawHandle(point == hoveredPoint ? 5 : 4, graphics, 0, point->position.x, point->position.y);
    }
}
