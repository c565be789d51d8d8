// The container's tooltip child: shown after a delay near the pointer, kept inside the container.
#include "ui/widgets/LContainerWidget.h"

#include "ui/widgets/WidgetRequests.h"

#include <cmath>

namespace {

// The tooltip child of a handle; null when the container has none.
LWidget* TooltipOf(WidgetHandle handle)
{
    if (!handle)
        return nullptr;
    LWidget* tip = FindWidget(handle);
    return IsNullOrRootWidget(tip) ? nullptr : tip;
}

} // namespace

void LContainerWidget::ShowTooltipText(const wchar_t* text)
{
    LWidget* tip = TooltipOf(m_tooltipHandle);
    if (!tip)
        return;
    SendRequest(tip, kReqSetTooltipText, reinterpret_cast<uintptr_t>(text));
    if (tip->IsVisible()) {
        LRectF old = {0, 0, 0, 0};
        ReadRect(tip, kReqRect, old);
        InvalidateChildRect(old);
        PlaceTooltip();
        tip->Invalidate();
        return;
    }
    m_timerSink.StartTimer(kTooltipShowCommand, kTooltipDelayMs);
}

void LContainerWidget::HideTooltip()
{
    m_timerSink.StopTimer(kTooltipShowCommand);
    if (LWidget* tip = TooltipOf(m_tooltipHandle))
        SendRequest(tip, kReqSetVisible, false);
}

void LContainerWidget::OnTimerCommand(UINT_PTR command)
{
    if (command == kTooltipHideCommand) {
        HideTooltip();
        return;
    }
    if (command != kTooltipShowCommand || !m_visible)
        return;
    LWidget* tip = TooltipOf(m_tooltipHandle);
    if (!tip || tip->IsVisible())
        return;
    PlaceTooltip();
    SendRequest(tip, kReqSetVisible, true);
}

void LContainerWidget::PlaceTooltip()
{
    LWidget* tip = TooltipOf(m_tooltipHandle);
    if (!tip)
        return;
    const float o = std::floor(CharHeightsToPixels(1.5f));
    const float x = static_cast<float>(m_lastPointerX);
    const float y = static_cast<float>(m_lastPointerY);
    LRectF rect = {0, 0, 0, 0};
    ReadRect(tip, kReqPreferredRect, rect);
    rect.Offset(x + o, y + o);
    LRectF bounds = {0, 0, 0, 0};
    ReadRect(this, kReqViewRect, bounds);
    bounds.MoveTo(0, 0);
    if (!rect.IsInside(bounds)) {
        if (rect.bottom > bounds.bottom)
            rect.MoveTo(rect.left, std::fmax(y - o, 0.0f));
        if (rect.right > bounds.right)
            rect.MoveTo(std::fmax(x - o - rect.Width(), 0.0f), rect.top);
    }
    WriteRect(tip, rect);
}

void LContainerWidget::ShowChildTooltip(int32_t childId, const wchar_t* text)
{
    LWidget* child = FindChild(childId);
    if (!child)
        return;
    const LRectF& r = child->Rect();
    m_lastPointerX = static_cast<int32_t>((r.left + r.right) / 2);
    m_lastPointerY = static_cast<int32_t>((r.top + r.bottom) / 2);
    ShowTooltipText(text);
}
