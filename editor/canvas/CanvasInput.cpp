// Pointer keys, drag constraints and the canvas clock.
#include "editor/canvas/CanvasInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

namespace {

// The nearest guide to the value within the distance; the value itself without one.
float NearestGuide(float value, const float* guides, int count, float distance)
{
    float best = value;
    float bestGap = distance;
    for (int i = 0; guides && i < count; ++i) {
        const float gap = std::fabs(guides[i] - value);
        if (gap <= bestGap) {
            bestGap = gap;
            best = guides[i];
        }
    }
    return best;
}

} // namespace

LPointF SnapDragPoint(LPointF start, LPointF corner, bool square, const float* verticalGuides, int verticalCount,
                      const float* horizontalGuides, int horizontalCount, float distance)
{
    const LPointF snapped = {NearestGuide(corner.x, verticalGuides, verticalCount, distance),
                             NearestGuide(corner.y, horizontalGuides, horizontalCount, distance)};
    if (!square)
        return snapped;
    // Both sides change by the same amount so the box stays square.
    const float side = std::fabs(corner.x - start.x);
    const float changeX = std::fabs(snapped.x - start.x) - side;
    const float changeY = std::fabs(snapped.y - start.y) - side;
    float change;
    if (std::fabs(changeX) > 0.5f && std::fabs(changeY) > 0.5f)
        change = std::fabs(changeX) < std::fabs(changeY) ? changeX : changeY;
    else
        change = std::fabs(changeX) > std::fabs(changeY) ? changeX : changeY;
    return LPointF{start.x + SideOf(corner.x - start.x) * (side + change),
                   start.y + SideOf(corner.y - start.y) * (side + change)};
}

void AxisLock::Reset()
{
    m_shiftDown = false;
    m_state = -1;
}

LPointF AxisLock::Constrain(LPointF point, bool shift, const LPointF* points, int count)
{
    constexpr float kFreeDistance = 5.0f;
    constexpr int kDiagonalSteps = 4;
    if (!shift) {
        Reset();
        return point;
    }
    if (!m_shiftDown) {
        m_shiftDown = true;
        m_anchor = count > 0 ? points[count - 1] : point;
        m_state = -1;
    }
    const float dx = point.x - m_anchor.x;
    const float dy = point.y - m_anchor.y;
    if (m_state < 0) {
        if (std::sqrt(dx * dx + dy * dy) <= kFreeDistance)
            return m_anchor;
        if (count < 2)
            return point;
        bool diagonal = count > kDiagonalSteps;
        for (int i = count - kDiagonalSteps; diagonal && i < count; ++i) {
            const float sx = std::fabs(points[i].x - points[i - 1].x);
            const float sy = std::fabs(points[i].y - points[i - 1].y);
            diagonal = std::fabs(sx - sy) <= 0.5f * std::fmax(sx, sy) && (sx > 0.0f || sy > 0.0f);
        }
        if (diagonal)
            m_state = (dx < 0.0f) != (dy < 0.0f) ? 2 : 3; // y grows downward: opposite signs rise
        else
            m_state = std::fabs(dx) < std::fabs(dy) ? 0 : 1;
    }
    switch (m_state) {
    case 0:
        return LPointF{m_anchor.x, point.y};
    case 1:
        return LPointF{point.x, m_anchor.y};
    case 2: {
        const float offset = (dx - dy) / 2.0f;
        return LPointF{m_anchor.x + offset, m_anchor.y - offset};
    }
    default: {
        const float offset = (dx + dy) / 2.0f;
        return LPointF{m_anchor.x + offset, m_anchor.y + offset};
    }
    }
}

float NormalisePressure(int32_t value, int32_t minimum, int32_t maximum)
{
    // No range (or a reversed one) gives full pressure instead of a division by zero.
    if (maximum <= minimum)
        return 1.0f;
    return static_cast<float>(value - minimum) / static_cast<float>(maximum - minimum);
}

void PressureRange(const std::vector<PenPacket>& packets, int32_t& minimum, int32_t& maximum)
{
    minimum = packets.empty() ? 0 : packets[0].rawPressure;
    maximum = minimum;
    for (const PenPacket& packet : packets) {
        minimum = std::min(minimum, packet.rawPressure);
        maximum = std::max(maximum, packet.rawPressure);
    }
}

float NormalisedLastPressure(const std::vector<PenPacket>& packets)
{
    if (packets.empty())
        return 1.0f;
    int32_t low = 0;
    int32_t high = 0;
    PressureRange(packets, low, high);
    return NormalisePressure(packets.back().rawPressure, low, high);
}

bool IsPenMessageInfo(LPARAM extraInfo)
{
    constexpr uint32_t kPenSignature = 0xFF515700u; // MI_WP_SIGNATURE
    constexpr uint32_t kSignatureMask = 0xFFFFFF00u;
    return (static_cast<uint32_t>(extraInfo) & kSignatureMask) == kPenSignature;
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
