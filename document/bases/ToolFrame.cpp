// Tool: the frame an edit tool paints over its element: the transform box with its handles, centre
// mark and rotation picture, the snap frame of a move with its alignment lines, and the handle shapes.
// Everything is drawn in canvas units with sizes in screen pixels times the scale, so the frame looks
// the same at every zoom.
#include "document/bases/Tool.h"
#include "document/bases/ToolGeometry.h"
#include "graphics/InverseAffineBox.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "graphics/MagnifiedImageDraw.h"
#include "foundation/geometry/LMatrix4.h"

#include <windows.h>

#include <cmath>

namespace {

using namespace toolgeometry;

constexpr int32_t kFrameKind = 28;
constexpr int32_t kColouriseKind = 34;
constexpr uint32_t kMatchColour = RGB(0x55, 0x00, 0xC8);
constexpr uint32_t kSnapBoxColour = RGB(0x55, 0x73, 0xAF);

// A scope that turns the graphics about the box centre for the tool's rotation.
class TurnedAbout {
public:
    TurnedAbout(LGraphics& graphics, float degrees, float cx, float cy) : m_graphics(graphics)
    {
        m_graphics.PushTransform();
        if (degrees != 0.0f) {
            m_graphics.TranslateTransform(cx, cy);
            m_graphics.RotateTransform(degrees);
            m_graphics.TranslateTransform(-cx, -cy);
        }
    }
    ~TurnedAbout() { m_graphics.PopTransform(); }
    TurnedAbout(const TurnedAbout&) = delete;
    TurnedAbout& operator=(const TurnedAbout&) = delete;

private:
    LGraphics& m_graphics;
};

// The canvas units the clip can show, grown for a pen of the width (canvas units) by twice its width
// and 8 device pixels: the visible device rectangle taken back through the world transform (its bounding
// box when the transform turns). False when the clip or the transform cannot be read; then nothing is cut.
bool VisibleWorldBox(LGraphics& graphics, float penWidth, LRectF& out)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!VisibleDeviceRect(graphics, left, top, right, bottom))
        return false;
    LMatrix4 world;
    world.SetIdentity();
    graphics.GetTransform(world);
    const AffineMap2D map = {world.m[0], world.m[1], world.m[4], world.m[5], world.m[12], world.m[13]};
    const double det = map.Determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    const double margin = 8.0 + 2.0 * std::fabs(penWidth) * std::sqrt(std::fabs(det));
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    if (!InverseAffineBox(map, left - margin, top - margin, right + margin, bottom + margin, minX, minY, maxX, maxY))
        return false;
    out = LRectF{static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX),
                 static_cast<float>(maxY)};
    return true;
}

// A box outline whose sides run far beyond the view (a group box at a high zoom) is handed to GDI+ cut
// to what the view shows: under Wine GDI+ rasterises a stroke over its whole length, whatever the clip.
// A side beyond the view stays beyond it, so what shows is the same.
void OutlineRect(LGraphics& graphics, const LRectF& box, uint32_t colour, uint8_t alpha, float width,
                 const LPenStyle* style = nullptr)
{
    LRectF drawn = box;
    LRectF visible;
    if (!style && VisibleWorldBox(graphics, width, visible)) {
        if (box.right < visible.left || box.left > visible.right || box.bottom < visible.top ||
            box.top > visible.bottom)
            return;
        drawn = LRectF{std::fmax(box.left, visible.left), std::fmax(box.top, visible.top),
                       std::fmin(box.right, visible.right), std::fmin(box.bottom, visible.bottom)};
    }
    LSolidBrush brush;
    brush.FromColor(colour, alpha);
    graphics.DrawRect(brush, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top, width, style);
}

// An axis-aligned line cut the same way; a dashed one keeps its dashes' places (its start moves by whole
// dash periods).
void Line(LGraphics& graphics, float x1, float y1, float x2, float y2, uint32_t colour, uint8_t alpha, float width,
          const LPenStyle* style = nullptr)
{
    LRectF visible;
    const bool vertical = x1 == x2;
    const bool horizontal = y1 == y2;
    if ((vertical || horizontal) && VisibleWorldBox(graphics, width, visible)) {
        const float at = vertical ? x1 : y1;
        if (at < (vertical ? visible.left : visible.top) || at > (vertical ? visible.right : visible.bottom))
            return;
        float& from = vertical ? (y1 <= y2 ? y1 : y2) : (x1 <= x2 ? x1 : x2);
        float& to = vertical ? (y1 <= y2 ? y2 : y1) : (x1 <= x2 ? x2 : x1);
        const float low = vertical ? visible.top : visible.left;
        const float high = vertical ? visible.bottom : visible.right;
        if (to < low || from > high)
            return;
        // A dash and its gap of the dashed pen: 4 pen widths.
        const float period = style ? 4.0f * width : 0.0f;
        if (from < low)
            from = period > 0.0f ? from + std::floor((low - from) / period) * period : low;
        to = std::fmin(to, high);
    }
    LSolidBrush brush;
    brush.FromColor(colour, alpha);
    graphics.DrawLine(brush, x1, y1, x2, y2, width, style);
}

// The turned triangle of handle shapes 8 and 9: apex at the point, a 12-pixel base 12 pixels behind it.
void TrianglePoints(float s, int angle, float x, float y, LPointF out[3])
{
    const double turn = angle / 100.0 - kPi / 2;
    const LPointF local[3] = {{0, 0}, {-6.0f * s, -12.0f * s}, {6.0f * s, -12.0f * s}};
    for (int i = 0; i < 3; ++i) {
        out[i] = LPointF{static_cast<float>(x + local[i].x * std::cos(turn) - local[i].y * std::sin(turn)),
                         static_cast<float>(y + local[i].x * std::sin(turn) + local[i].y * std::cos(turn))};
    }
}

} // namespace

void Tool::PaintTransformFrame(LGraphics& graphics, uint32_t sharpCornerCount, float cornerAngle)
{
    miterExtension = 0.0f;
    if (sharpCornerCount != 0) {
        const double w = strokeWidth * 0.5;
        miterExtension = static_cast<float>(w / std::sin(cornerAngle) + w / std::tan(cornerAngle));
    }
    const LRectF box = GetBounds();
    if (kind == kFrameKind)
        DrawTransformBox(graphics, false, false, false, box, false, false, true);
    else if (dragging && snapToElements && handle == HandleMove)
        DrawMoveSnapFrame(graphics);
    else
        DrawTransformBox(graphics, true, !noRotationImage, false, box, false, false, true);
}

void Tool::DrawTransformBox(LGraphics& graphics, bool cornerHandles, bool withRotationImage, bool band,
                            const LRectF& boxIn, bool bandStrong, bool bandWide, bool centreMark)
{
    const float s = PixelSize();
    const float cx = (boxIn.left + boxIn.right) * 0.5f;
    const float cy = (boxIn.top + boxIn.bottom) * 0.5f;
    TurnedAbout turned(graphics, rotation, cx, cy);
    LRectF box = boxIn;
    if (!noHitMargin)
        box = Grown(box, (band ? 0.0f : 8.0f * s) + miterExtension + strokeWidth * 0.5f);
    if (band && kind != kColouriseKind) {
        box = Grown(box, bandWide ? 25.0f * s : 12.5f * s);
        OutlineRect(graphics, box, RGB(0x80, 0x80, 0x80), bandStrong ? 192 : 128, 25.0f * s);
        box = Grown(box, 12.5f * s);
        wideBand = bandWide ? 1 : 0;
    }
    // Black, then white one pixel up and left: the box shows on any ground.
    OutlineRect(graphics, box, RGB(0, 0, 0), 255, s);
    OutlineRect(graphics, LRectF{box.left - s, box.top - s, box.right - s, box.bottom - s}, RGB(255, 255, 255), 255, s);
    if (cornerHandles && kind != kColouriseKind) {
        DrawHandle(0, graphics, 0, box.left, box.top);
        DrawHandle(0, graphics, 0, box.right, box.top);
        DrawHandle(0, graphics, 0, box.right, box.bottom);
        DrawHandle(0, graphics, 0, box.left, box.bottom);
    }
    if (centreMark) {
        LPenStyle light;
        light.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinMiter, 10.0f, LPenStyle::DashSolid);
        const float lightDashes[] = {9, 7, 9};
        light.SetDashArray(lightDashes, 3);
        LPenStyle dark;
        dark.InitWith(LPenStyle::CapFlat, LPenStyle::CapFlat, LPenStyle::JoinMiter, 10.0f, LPenStyle::DashSolid);
        const float darkDashes[] = {9, 3, 1, 3, 9};
        dark.SetDashArray(darkDashes, 5);
        const struct {
            uint32_t colour;
            uint8_t alpha;
            float width;
            const LPenStyle* style;
        } passes[] = {{RGB(255, 255, 255), 98, 3.0f * s, &light}, {RGB(0, 0, 0), 255, s, &dark}};
        for (const auto& pass : passes) {
            LSolidBrush brush;
            brush.FromColor(pass.colour, pass.alpha);
            graphics.DrawCircle(brush, cx, cy, 6.0f * s, pass.width);
            graphics.DrawLine(brush, cx - 12.0f * s, cy, cx + 12.0f * s, cy, pass.width, pass.style);
            graphics.DrawLine(brush, cx, cy - 12.0f * s, cx, cy + 12.0f * s, pass.width, pass.style);
        }
    }
    if (withRotationImage && kind != kColouriseKind && rotationImage.IsValid())
        graphics.DrawImage(rotationImage, cx - 8.0f * s, box.top - 20.0f * s, 16.0f * s, 16.0f * s, 1.0f,
                           LGraphics::QualityBilinear);
}

void Tool::DrawMoveSnapFrame(LGraphics& graphics)
{
    const float s = PixelSize();
    LRectF box = GetBounds();
    if (rotation != 0.0f)
        box = GetRotatedBounds(box, rotation);
    float mine[6];
    GetAlignmentValues(box.left, box.top, box.right, box.bottom, mine);
    LPenStyle dashed;
    dashed.InitWith(LPenStyle::CapFlat, LPenStyle::CapFlat, LPenStyle::JoinMiter, 10.0f, LPenStyle::DashDash);
    for (auto* match = reinterpret_cast<SelectionBox*>(snapMatches.head); match; match = match->next) {
        const LRectF& other = match->box;
        float theirs[6];
        GetAlignmentValues(other.left, other.top, other.right, other.bottom, theirs);
        for (int i = 0; i < 6; ++i) {
            const bool vertical = i < 3; // an x value aligns along a vertical line
            bool aligned = false;
            for (int j = vertical ? 0 : 3; j < (vertical ? 3 : 6); ++j)
                aligned = aligned || std::fabs(mine[i] - theirs[j]) <= 0.6f;
            if (!aligned)
                continue;
            const float at = mine[i];
            // Along the value, from the far side of one box to the far side of the other.
            const float from = vertical ? std::fmin(box.top, other.top) : std::fmin(box.left, other.left);
            const float to = vertical ? std::fmax(box.bottom, other.bottom) : std::fmax(box.right, other.right);
            for (int pass = 0; pass < 2; ++pass) {
                const uint32_t colour = pass == 0 ? RGB(255, 255, 255) : kMatchColour;
                if (vertical)
                    Line(graphics, at, from, at, to, colour, 255, s, pass ? &dashed : nullptr);
                else
                    Line(graphics, from, at, to, at, colour, 255, s, pass ? &dashed : nullptr);
            }
            DrawSnapMarker(graphics, at, vertical, other);
        }
    }
    OutlineRect(graphics, box, kSnapBoxColour, 255, s);
    OutlineRect(graphics, Grown(box, 1.0f), RGB(255, 255, 255), 255, s);
    const float mx = (box.left + box.right) * 0.5f;
    const float my = (box.top + box.bottom) * 0.5f;
    const LPointF handles[8] = {{box.left, box.top}, {mx, box.top},          {box.right, box.top},
                                {box.left, my},      {box.right, my},        {box.left, box.bottom},
                                {mx, box.bottom},    {box.right, box.bottom}};
    for (const LPointF& p : handles)
        DrawHandle(10, graphics, 0, p.x, p.y);
}

void Tool::DrawSnapLinesForPoint(LGraphics& graphics, LPointF point)
{
    const float s = PixelSize();
    for (auto* match = reinterpret_cast<SelectionBox*>(snapMatches.head); match; match = match->next) {
        float theirs[6];
        GetAlignmentValues(match->box.left, match->box.top, match->box.right, match->box.bottom, theirs);
        for (int j = 0; j < 6; ++j) {
            const bool vertical = j < 3;
            const float mine = vertical ? point.x : point.y;
            if (std::fabs(mine - theirs[j]) > 0.1f)
                continue;
            const LRectF& other = match->box;
            if (vertical)
                Line(graphics, mine, std::fmin(point.y, other.top), mine, std::fmax(point.y, other.bottom),
                     kMatchColour, 255, s);
            else
                Line(graphics, std::fmin(point.x, other.left), mine, std::fmax(point.x, other.right), mine,
                     kMatchColour, 255, s);
            DrawSnapMarker(graphics, mine, vertical, other);
        }
    }
}

void Tool::DrawSnapMarker(LGraphics& graphics, float position, bool vertical, const LRectF& other) const
{
    const float s = PixelSize();
    const float tick = 5.0f * s;
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t colour = pass == 0 ? RGB(255, 255, 255) : kMatchColour;
        const float width = (pass == 0 ? 3.0f : 2.0f) * s;
        if (vertical) {
            Line(graphics, position - tick, other.top, position + tick, other.top, colour, 255, width);
            Line(graphics, position - tick, other.bottom, position + tick, other.bottom, colour, 255, width);
            Line(graphics, position, other.top, position, other.bottom, colour, 255, width);
        } else {
            Line(graphics, other.left, position - tick, other.left, position + tick, colour, 255, width);
            Line(graphics, other.right, position - tick, other.right, position + tick, colour, 255, width);
            Line(graphics, other.left, position, other.right, position, colour, 255, width);
        }
    }
}

void Tool::DrawHandle(int shape, LGraphics& graphics, int angle, float x, float y) const
{
    const float s = PixelSize();
    auto square = [&](float side, uint32_t fill, uint32_t outline) {
        LSolidBrush brush;
        brush.FromRgb(fill);
        graphics.FillRect(x - side * s * 0.5f, y - side * s * 0.5f, side * s, side * s, brush);
        OutlineRect(graphics,
                    LRectF{x - side * s * 0.5f, y - side * s * 0.5f, x + side * s * 0.5f, y + side * s * 0.5f}, outline,
                    255, s);
    };
    auto circle = [&](float radius, uint32_t fill) {
        LSolidBrush inside;
        inside.FromRgb(fill);
        graphics.FillCircle(x, y, radius * s, inside);
        LSolidBrush ring;
        ring.FromRgb(RGB(255, 255, 255));
        graphics.DrawCircle(ring, x, y, radius * s, s);
    };
    switch (shape) {
    case 0:
        square(12.0f, RGB(0, 0, 0), RGB(255, 255, 255));
        break;
    case 2:
    case 3:
        circle(6.0f, RGB(0, 0, 0));
        break;
    case 4:
        square(8.0f, RGB(0, 0, 0), RGB(0, 200, 0));
        break;
    case 5:
        square(8.0f, RGB(255, 255, 0), RGB(0, 0, 0));
        break;
    case 6:
        square(10.0f, RGB(255, 255, 0), RGB(0, 0, 0));
        break;
    case 7:
        square(8.0f, RGB(255, 0, 0), RGB(0, 0, 0));
        break;
    case 8:
    case 9: {
        LPointF points[3];
        TrianglePoints(s, angle, x, y, points);
        graphics.FillPolygonColour(shape == 8 ? RGB(0, 0, 255) : RGB(0xA0, 0xA0, 0xFF), points, 3);
        graphics.StrokePolygonColour(RGB(255, 255, 255), points, 3, s);
        break;
    }
    case 10:
        circle(5.0f, kSnapBoxColour);
        break;
    default:
        break; // shape 1 draws nothing
    }
}

bool Tool::HitTestHandleKind(int shape, int angle, float x, float y, float px, float py) const
{
    const float s = PixelSize();
    switch (shape) {
    case 0:
    case 2:
    case 3:
        return std::fabs(px - x) <= 6.0f * s && std::fabs(py - y) <= 6.0f * s;
    case 4:
    case 5:
        return std::fabs(px - x) <= 5.0f * s && std::fabs(py - y) <= 5.0f * s;
    case 1:
    case 6:
    case 7:
        return false;
    default: {
        LPointF points[3];
        TrianglePoints(s, angle, x, y, points);
        const float left = std::fmin(points[0].x, std::fmin(points[1].x, points[2].x));
        const float right = std::fmax(points[0].x, std::fmax(points[1].x, points[2].x));
        const float top = std::fmin(points[0].y, std::fmin(points[1].y, points[2].y));
        const float bottom = std::fmax(points[0].y, std::fmax(points[1].y, points[2].y));
        return px >= left && px <= right && py >= top && py <= bottom;
    }
    }
}

void Tool::DrawElementOutline(LGraphics& graphics, const LGdipPath& path, float width, bool highlight) const
{
    const LRectF box = GetBounds();
    TurnedAbout turned(graphics, rotation, centreX, centreY);
    if (!highlight) {
        StrokeScaledPath(RGB(0, 0, 0), graphics, path, width, nullptr);
        return;
    }
    const float s = PixelSize();
    LSolidBrush yellow;
    yellow.FromColor(RGB(255, 255, 0), 128);
    if (kind == 11 || kind == 19 || kind == 16) {
        const LRectF grown = Grown(box, 10.0f * s);
        graphics.DrawRect(yellow, grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top,
                          (width + 20.0f) * s, nullptr);
        return;
    }
    graphics.StrokePath(yellow, path, (width + 20.0f) * s, nullptr);
}

void Tool::DrawScaledLine(LGraphics& graphics, float x1, float y1, float x2, float y2, uint32_t colour,
                          float pixels) const
{
    Line(graphics, x1, y1, x2, y2, colour, 255, pixels * PixelSize());
}

void Tool::StrokeScaledPath(uint32_t colour, LGraphics& graphics, const LGdipPath& path, float pixels,
                            const LPenStyle* style) const
{
    graphics.StrokePathColour(colour, path, pixels * PixelSize(), style);
}
