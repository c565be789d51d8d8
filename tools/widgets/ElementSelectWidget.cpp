#include "tools/widgets/ElementSelectWidget.h"

#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LPenStyle.h"

#include <algorithm>
#include <new>

namespace {

constexpr float kBandPixels = 1.5f;
constexpr float kDashPixels = 4.0f;

} // namespace

ElementSelectWidget::ElementSelectWidget(float x, float y)
        : Tool(L"elementselectwidget"), m_start{x, y}, m_current{x, y}
{
    kind = kElementSelectWidgetKind;
    stackIndex = kElementSelectWidgetSortKey;
    SetBounds(GetBox(), true);
}

bool ElementSelectWidget::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                                      const SelectionBox*)
{
    changedOut = false;
    return SetCurrentPoint(x, y, needsRedraw);
}

bool ElementSelectWidget::SetCurrentPoint(float x, float y, bool& needsRedraw)
{
    m_current = LPointF{x, y};
    SetBounds(GetBox(), false);
    needsRedraw = true;
    return true;
}

LRectF ElementSelectWidget::GetBox() const
{
    return LRectF{std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y), std::max(m_start.x, m_current.x),
                  std::max(m_start.y, m_current.y)};
}

void ElementSelectWidget::PaintFrame(LGraphics& graphics)
{
    const LRectF box = GetBox();
    LGdipPath path;
    path.AddRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top);
    StrokeScaledPath(RGB(255, 255, 255), graphics, path, kBandPixels, nullptr);
    // Dash lengths count pen widths.
    const float dash[2] = {kDashPixels / kBandPixels, kDashPixels / kBandPixels};
    LPenStyle dashed;
    dashed.SetDashArray(dash, 2);
    StrokeScaledPath(RGB(0x80, 0x80, 0x80), graphics, path, kBandPixels, &dashed);
}

Tool* MakeElementSelectWidget(LPointF at)
{
    return new (std::nothrow) ElementSelectWidget(at.x, at.y);
}
