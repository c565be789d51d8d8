#include "ui/widgets/LLinkWidget.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/WidgetRequests.h"

LLinkWidget::LLinkWidget(LContainerWidget* parent, int32_t id) : LClickableTextWidget(parent, id)
{
    m_text.format.horizontalAlignment = LTextFormat::Centre;
    m_text.format.wrap = 1;
    m_text.background = 0x646464;
    m_text.showsFocusCue = 1;
    m_text.disabledBackground = kWidgetDisabledBackground;
}

COLORREF LLinkWidget::CurrentBackground() const
{
    if (!m_text.enabled)
        return m_text.disabledBackground;
    if (m_selected || m_text.pressed)
        return m_pressedBackground;
    if (IsHovered())
        return m_hoverBackground;
    return m_text.background;
}

int LLinkWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqSetBackground:
    case kReqSetLinkBackground:
        m_text.background = RequestColour(request);
        Invalidate();
        return kWidgetHandled;
    case kReqSetHoverBackground:
        m_hoverBackground = RequestColour(request);
        return kWidgetHandled;
    case kReqSetPressedBackground:
        m_pressedBackground = RequestColour(request);
        return kWidgetHandled;
    case kReqHandlesEnter:
        return AnswerBool(request, true);
    case kReqSelected:
        return AnswerBool(request, m_selected != 0);
    case kReqSetSelected:
        m_selected = request.data ? 1 : 0;
        Invalidate();
        return kWidgetHandled;
    default:
        return LClickableTextWidget::HandleRequest(request);
    }
}

int LLinkWidget::HandleEvent(WidgetEvent event)
{
    switch (event.code) {
    case kEvKeyPress:
        if (event.data != VK_RETURN)
            return kWidgetNotHandled;
        NotifyParent(0);
        return kWidgetHandled;
    case kEvPointerMove: {
        if (!m_text.pressed)
            return kWidgetNotHandled;
        // A press dragged well outside the item is cancelled.
        int32_t x = 0;
        int32_t y = 0;
        const float grow = CharWidthsToPixels(1.0f);
        if (ReadEventPoint(event, x, y)) {
            const LRectF area{-grow, -grow, m_rect.Width() + grow, m_rect.Height() + grow};
            if (!area.ContainsPoint(static_cast<float>(x), static_cast<float>(y))) {
                m_text.pressed = 0;
                Invalidate();
            }
        }
        return kWidgetHandled;
    }
    case kEvLeftDown:
    case kEvDoubleClick:
        SetCapture(m_handle);
        break;
    case kEvLeftUp:
        if (HasCapture(m_handle))
            ReleaseCapture();
        break;
    case kEvPointerEntered:
        Invalidate();
        return kWidgetHandled;
    default:
        break;
    }
    const int result = LClickableTextWidget::HandleEvent(event);
    if (event.code == kEvLeftDown || event.code == kEvLeftUp || event.code == kEvDoubleClick ||
        event.code == kEvPointerLeft)
        Invalidate();
    return result;
}

void LSearchItemWidget::Draw(LGraphics& graphics)
{
    const bool enabled = m_text.enabled != 0;
    FillWidgetRect(graphics, m_rect, CurrentBackground());
    DrawWidgetText(graphics, m_rect, m_text.text, m_text.font, m_text.format,
                   enabled ? m_text.textColour : kWidgetDisabledText);
    FrameWidgetRect(graphics, m_rect, enabled ? m_secondColour : m_background);
    if (!ShowsFocusCueNow())
        return;
    const float inset = CharWidthsToPixels(0.5f) / 2.0f;
    const LRectF cue{m_rect.left + inset, m_rect.top + inset, m_rect.right - inset - 1.0f,
                     m_rect.bottom - inset - 1.0f};
    LPenStyle dotted;
    dotted.dashStyle = LPenStyle::DashDot;
    LSolidBrush white;
    white.FromRgb(0xFFFFFF);
    graphics.SaveState();
    graphics.SetAntiAlias(false);
    graphics.DrawRectOutlineStyled(cue, white, 1.0f, &dotted);
    graphics.RestoreState();
}

int LSearchItemWidget::HandleRequest(WidgetRequest request)
{
    if (request.code != kReqPreferredWidth)
        return LLinkWidget::HandleRequest(request);
    if (!request.data)
        return kWidgetMissingData;
    float width = 0.0f;
    MeasureWidgetText(m_text.font, m_text.format, m_text.text, 0.0f, &width, nullptr);
    *reinterpret_cast<int32_t*>(request.data) = static_cast<int32_t>(width + 0.999f);
    return kWidgetHandled;
}

LSearchItemWidget* CreateSearchItemWidget(LContainerWidget* container, int32_t id)
{
    return CreateChildWidget<LSearchItemWidget>(container, id);
}

LSearchItemWidget* CreateSearchItemWidget(LContainerWidget* container, int32_t id, const wchar_t* text)
{
    LSearchItemWidget* item = CreateSearchItemWidget(container, id);
    if (item)
        SendRequest(item, kReqSetText, reinterpret_cast<uintptr_t>(text));
    return item;
}
