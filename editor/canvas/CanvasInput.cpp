// Pointer keys, drag constraints and the canvas clock.
#include "editor/canvas/CanvasInput.h"

#include <cmath>

PointerKeys PointerKeysFromFlags(WPARAM flags)
{
    PointerKeys keys;
    keys.leftButton = (flags & MK_LBUTTON) != 0;
    keys.shift = (flags & MK_SHIFT) != 0;
    keys.ctrl = (flags & MK_CONTROL) != 0;
    keys.alt = GetAsyncKeyState(VK_MENU) < 0;
    return keys;
}

PointerKeys PointerKeysFromAsyncState()
{
    PointerKeys keys;
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    keys.leftButton = GetAsyncKeyState(button) < 0;
    keys.shift = GetAsyncKeyState(VK_SHIFT) < 0;
    keys.ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    keys.alt = GetAsyncKeyState(VK_MENU) < 0;
    return keys;
}

namespace {

float SideOf(float delta)
{
    return delta < 0.0f ? -1.0f : 1.0f;
}

} // namespace

LPointF SquareBoxCorner(LPointF start, LPointF pointer)
{
    float dx = pointer.x - start.x;
    float dy = pointer.y - start.y;
    const float adx = std::fabs(dx);
    const float ady = std::fabs(dy);
    // r = |dx / dy| compared with 1 without dividing by a zero dy.
    if (adx < ady)
        dx = SideOf(dx) * ady;
    else if (adx > ady)
        dy = SideOf(dy) * adx;
    return LPointF{start.x + dx, start.y + dy};
}

LPointF ConstrainLineEnd(LPointF start, LPointF pointer)
{
    const float dx = pointer.x - start.x;
    const float dy = pointer.y - start.y;
    const double angle =
            std::fabs(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.14159265358979323846);
    const bool diagonal = (angle >= 29.88 && angle <= 59.94) || (angle >= 119.88 && angle <= 149.94);
    if (diagonal) {
        const double half = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) / std::sqrt(2.0);
        return LPointF{start.x + SideOf(dx) * static_cast<float>(half),
                       start.y + SideOf(dy) * static_cast<float>(half)};
    }
    if (std::fabs(dx) >= std::fabs(dy))
        return LPointF{pointer.x, start.y};
    return LPointF{start.x, pointer.y};
}

int DragDirection(LPointF start, LPointF end)
{
    if (start.x < end.x) {
        if (start.y < end.y)
            return 1;
        return start.y > end.y ? 3 : 2;
    }
    return start.y < end.y ? 0 : 2;
}

void CanvasClock::Start(HWND window, UINT_PTR id, UINT milliseconds)
{
    if (window)
        SetTimer(window, id, milliseconds, nullptr);
}

void CanvasClock::Stop(HWND window, UINT_PTR id)
{
    if (window)
        KillTimer(window, id);
}

CanvasClock& CanvasClock::System()
{
    static CanvasClock clock;
    return clock;
}
