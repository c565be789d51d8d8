#include "panels/GradientPreviewControl.h"

#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kBoxHandleColour = 0x000000;
constexpr COLORREF kBoxHoverColour = 0x0060C0;
constexpr COLORREF kBoxDragColour = 0x00C000;

COLORREF HandleColour(bool hovered, bool dragged)
{
    return dragged ? kBoxDragColour : hovered ? kBoxHoverColour : kBoxHandleColour;
}

} // namespace

void GradientPreviewControl::SetPoints(LPointF startGradient, LPointF endGradient)
{
    start = {ToBox(startGradient.x), ToBox(startGradient.y)};
    end = {ToBox(endGradient.x), ToBox(endGradient.y)};
    Invalidate();
}

int GradientPreviewControl::Margin() const
{
    return CharWidthsToPixels(0.7f);
}

int GradientPreviewControl::InnerWidth() const
{
    return std::max(0, width - 2 * Margin());
}

int GradientPreviewControl::InnerHeight() const
{
    return std::max(0, height - 2 * Margin());
}

POINT GradientPreviewControl::ToPixels(LPointF box) const
{
    return {Margin() + static_cast<LONG>(std::lround(box.x * InnerWidth())),
            Margin() + static_cast<LONG>(std::lround(box.y * InnerHeight()))};
}

void GradientPreviewControl::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(background, 0, 0, width, height);
    const int m = Margin();
    const float iw = static_cast<float>(InnerWidth()), ih = static_cast<float>(InnerHeight());
    if (iw <= 0 || ih <= 0)
        return;
    const float left = static_cast<float>(m), top = static_cast<float>(m);
    graphics.FillRectColour(0xC8C8C8, left, top, iw, ih);
    const float boxLeft = left + ToBox(0.0f) * iw, boxTop = top + ToBox(0.0f) * ih;
    graphics.FillRectColour(0xFFFFFF, boxLeft, boxTop, iw / 1.4f, ih / 1.4f);
    // A thin cross through the centre.
    graphics.DrawLineColour(0xA0A0A0, left + iw / 2, top, left + iw / 2, top + ih, 1.0f);
    graphics.DrawLineColour(0xA0A0A0, left, top + ih / 2, left + iw, top + ih / 2, 1.0f);

    const POINT a = ToPixels(start);
    const POINT b = ToPixels(end);
    const float half = std::max(3.0f, m * 0.6f);
    if (!radial) {
        // The white line, edged in grey so that it shows over the white box too.
        graphics.DrawLineColour(0x808080, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                static_cast<float>(b.y), 3.0f);
        graphics.DrawLineColour(0xFFFFFF, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                static_cast<float>(b.y), 1.5f);
        // The arrow head at the end, pointing away from the start.
        const double angle = std::atan2(static_cast<double>(b.y - a.y), static_cast<double>(b.x - a.x));
        const float length = half * 2.2f;
        const LPointF tip = {static_cast<float>(b.x), static_cast<float>(b.y)};
        const LPointF head[3] = {
                tip,
                {static_cast<float>(b.x - length * std::cos(angle - 0.45)),
                 static_cast<float>(b.y - length * std::sin(angle - 0.45))},
                {static_cast<float>(b.x - length * std::cos(angle + 0.45)),
                 static_cast<float>(b.y - length * std::sin(angle + 0.45))},
        };
        graphics.FillPolygonColour(HandleColour(hoverEnd, draggingEnd), head, 3);
    }
    graphics.FillRectColour(HandleColour(hoverStart, draggingStart), a.x - half, a.y - half, 2 * half, 2 * half);
}

bool GradientPreviewControl::IsNear(LPointF box, int x, int y) const
{
    const POINT p = ToPixels(box);
    return std::abs(x - p.x) < Margin() && std::abs(y - p.y) < Margin();
}

float GradientPreviewControl::DragCoordinate(int mouse, int inner) const
{
    if (inner <= 0)
        return 0.5f;
    // Within half a character of the middle the point snaps to it.
    if (std::abs(mouse - Margin() - inner / 2.0) <= CharWidthsToPixels(0.5f))
        return 0.5f;
    return std::clamp(static_cast<float>(mouse - Margin()) / static_cast<float>(inner), 0.0f, 1.0f);
}

void GradientPreviewControl::SendOwnerCommand(int command)
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (parent)
        SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(m_window));
}

void GradientPreviewControl::OnMouseMove(int x, int y)
{
    if (draggingStart || draggingEnd) {
        LPointF& point = draggingStart ? start : end;
        point = {DragCoordinate(x, InnerWidth()), DragCoordinate(y, InnerHeight())};
        Invalidate();
        SendOwnerCommand(kGradientHandleDragged);
        return;
    }
    const uint8_t overStart = IsNear(start, x, y) ? 1 : 0;
    const uint8_t overEnd = !radial && !overStart && IsNear(end, x, y) ? 1 : 0;
    if (overStart != hoverStart || overEnd != hoverEnd) {
        hoverStart = overStart;
        hoverEnd = overEnd;
        Invalidate();
    }
}

void GradientPreviewControl::OnLButtonDown(int x, int y)
{
    OnMouseMove(x, y);
    if (!hoverStart && !hoverEnd)
        return;
    draggingStart = hoverStart;
    draggingEnd = hoverEnd;
    SetCapture(m_window);
    Invalidate();
}

void GradientPreviewControl::OnLButtonUp(int, int)
{
    if (!draggingStart && !draggingEnd)
        return;
    draggingStart = draggingEnd = 0;
    if (GetCapture() == m_window)
        ReleaseCapture();
    Invalidate();
    SendOwnerCommand(kGradientHandleReleased);
}

void GradientPreviewControl::OnMouseLeave()
{
    if (draggingStart || draggingEnd || (!hoverStart && !hoverEnd))
        return;
    hoverStart = hoverEnd = 0;
    Invalidate();
}
