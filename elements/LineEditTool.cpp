#include "elements/LineEditTool.h"

#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"

#include <cmath>

namespace {

// The angles (radians) about 30 to 60 and 120 to 150 degrees that snap to 45 and 135 degrees.
constexpr double kDiagonalLow = 0.5215043804959056;
constexpr double kDiagonalHigh = 1.046150353645401;
constexpr double kBackDiagonalLow = 2.092300707290802;
constexpr double kBackDiagonalHigh = 2.6169466804402974;
constexpr double kQuarterTurnHalf = 0.785398163397448;
constexpr double kThreeEighths = 2.356194490192345;

bool Between(float value, float a, float b)
{
    return value >= std::fmin(a, b) && value <= std::fmax(a, b);
}

} // namespace

LineEditTool::LineEditTool(Element* line, float widthValue, uint32_t colour)
        : Tool(line, 0, 0, false, true, static_cast<uint32_t>(RoundFloat(widthValue)), true), m_width(widthValue),
          m_contrast(colour ^ 0x808080u)
{
    m_contrast &= 0xFFFFFFu;
}

void LineEditTool::SetEndpoints(float x1, float y1, float x2, float y2)
{
    endPoints[0] = LPointF{x1, y1};
    endPoints[1] = LPointF{x2, y2};
    LRectF box{};
    if (x1 == x2 && y1 == y2) {
        const float half = m_width * 0.5f;
        box = LRectF{x1 - half, y1 - half, x1 + half, y1 + half};
    } else {
        LGdipPath segment;
        segment.AddLine(x1, y1, x2, y2);
        segment.GetStrokeBounds(nullptr, m_width, box);
    }
    Tool::SetBounds(box, true);
}

void LineEditTool::SetBounds(const LRectF& box, bool keepAsStart)
{
    const LRectF old = GetBounds();
    const float oldWidth = old.right - old.left;
    const float oldHeight = old.bottom - old.top;
    const float newWidth = box.right - box.left;
    const float newHeight = box.bottom - box.top;
    for (LPointF& point : endPoints) {
        point.x = oldWidth != 0.0f ? box.left + (point.x - old.left) * newWidth / oldWidth
                                   : point.x + (box.left - old.left);
        point.y = oldHeight != 0.0f ? box.top + (point.y - old.top) * newHeight / oldHeight
                                    : point.y + (box.top - old.top);
    }
    Tool::SetBounds(box, keepAsStart);
}

void LineEditTool::SetWidthSetting(float widthSetting)
{
    m_width = widthSetting;
    strokeWidth = static_cast<uint32_t>(RoundFloat(widthSetting));
}

bool LineEditTool::HitLine(float px, float py) const
{
    const float tolerance = static_cast<float>(strokeWidth) + 10.0f;
    const LPointF a = endPoints[0];
    const LPointF b = endPoints[1];
    if (std::fabs(RoundFloat(a.x) - RoundFloat(b.x)) <= tolerance)
        return std::fabs(px - a.x) <= tolerance && Between(py, a.y, b.y);
    if (std::fabs(RoundFloat(a.y) - RoundFloat(b.y)) <= tolerance)
        return std::fabs(py - a.y) <= tolerance && Between(px, a.x, b.x);
    if (!Between(px, a.x, b.x) || !Between(py, a.y, b.y))
        return false;
    const float slope = (a.y - b.y) / (a.x - b.x);
    const float offset = a.y - a.x * slope;
    return std::fabs(py - (slope * px + offset)) <= tolerance;
}

int32_t LineEditTool::HitPart(float x, float y) const
{
    if (HitTestHandleKind(0, 0, endPoints[0].x, endPoints[0].y, x, y))
        return PartStart;
    if (HitTestHandleKind(0, 0, endPoints[1].x, endPoints[1].y, x, y))
        return PartEnd;
    return HitLine(x, y) ? PartLine : PartNone;
}

LPointF LineEditTool::SnapAngle(LPointF moving, LPointF fixed)
{
    const double dx = static_cast<double>(moving.x) - fixed.x;
    const double dy = static_cast<double>(moving.y) - fixed.y;
    const double angle = std::atan2(dy, dx);
    const double size = std::fabs(angle);
    if ((size > kDiagonalLow && size < kDiagonalHigh) || (size > kBackDiagonalLow && size < kBackDiagonalHigh)) {
        const double distance = std::sqrt(dx * dx + dy * dy);
        const double snapped = std::copysign(size > 1.5707963267948966 ? kThreeEighths : kQuarterTurnHalf, angle);
        return LPointF{static_cast<float>(fixed.x + distance * std::cos(snapped)),
                       static_cast<float>(fixed.y + distance * std::sin(snapped))};
    }
    if (std::fabs(fixed.y - moving.y) <= std::fabs(fixed.x - moving.x))
        return LPointF{moving.x, fixed.y};
    return LPointF{fixed.x, moving.y};
}

bool LineEditTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    m_part = HitPart(x, y);
    LoadSnapSettings();
    if (m_part == PartLine) {
        m_grabStart = LPointF{x - endPoints[0].x, y - endPoints[0].y};
        m_grabEnd = LPointF{x - endPoints[1].x, y - endPoints[1].y};
    }
    if (m_part == PartNone)
        return false;
    m_dragging = true;
    dragging = 1;
    return true;
}

bool LineEditTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                               const SelectionBox* boxes)
{
    return OnPointerMove(x, y, needsRedraw, changedOut, boxes);
}

bool LineEditTool::OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut, const SelectionBox* boxes)
{
    if (!m_dragging) {
        needsRedraw = false;
        changedOut = false;
        const int32_t part = HitPart(x, y);
        if (part == PartStart || part == PartEnd)
            ShowToolCursor(ToolCursor::Hand);
        else if (part == PartLine)
            ShowToolCursor(ToolCursor::Move);
        else
            SetDefaultCursor();
        return part != PartNone;
    }
    needsRedraw = true;
    const LPointF at{x, y};
    if (m_part == PartStart || m_part == PartEnd) {
        // The dragged end, about the other one.
        const int moved = m_part == PartStart ? 0 : 1;
        LPointF point = IsToolShiftDown() ? SnapAngle(at, endPoints[1 - moved]) : at;
        endPoints[moved] = point;
        if (snapToElements && SnapPointToElements(boxes, *this, point))
            endPoints[moved] = point;
        SetEndpoints(endPoints[0].x, endPoints[0].y, endPoints[1].x, endPoints[1].y);
    } else if (m_part == PartLine) {
        SetEndpoints(x - m_grabStart.x, y - m_grabStart.y, x - m_grabEnd.x, y - m_grabEnd.y);
        if (snapToElements) {
            const LRectF before = GetBounds();
            LRectF box = before;
            if (SnapRectToElements(*this, box, boxes)) {
                const float dx = box.left - before.left;
                const float dy = box.top - before.top;
                SetEndpoints(endPoints[0].x + dx, endPoints[0].y + dy, endPoints[1].x + dx, endPoints[1].y + dy);
            }
        }
    }
    UpdateCorners();
    return true;
}

bool LineEditTool::OnMouseUp(float, float, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    if (!m_dragging) {
        changedOut = false;
        return false;
    }
    changedOut = true;
    m_dragging = false;
    dragging = 0;
    SetEndpoints(endPoints[0].x, endPoints[0].y, endPoints[1].x, endPoints[1].y);
    return true;
}

void LineEditTool::PaintFrame(LGraphics& graphics)
{
    DrawHandle(0, graphics, 0, endPoints[0].x, endPoints[0].y);
    DrawHandle(0, graphics, 0, endPoints[1].x, endPoints[1].y);
    if (m_dragging && snapToElements) {
        if (m_part == PartStart || m_part == PartEnd)
            DrawSnapLinesForPoint(graphics, endPoints[m_part == PartStart ? 0 : 1]);
        else if (m_part == PartLine)
            DrawMoveSnapFrame(graphics);
    }
    if (DrawsContrastLine())
        DrawScaledLine(graphics, endPoints[0].x, endPoints[0].y, endPoints[1].x, endPoints[1].y, m_contrast, 1.0f);
}

void LineEditTool::DrawOutline(LGraphics& graphics, bool highlight)
{
    LGdipPath segment;
    segment.AddLine(endPoints[0].x, endPoints[0].y, endPoints[1].x, endPoints[1].y);
    DrawElementOutline(graphics, segment, m_width, highlight);
}
