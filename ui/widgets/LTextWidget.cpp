#include "ui/widgets/LTextWidget.h"

#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/WidgetRequests.h"

LTextWidget::LTextWidget(LContainerWidget* parent, int32_t id) : LWidget(parent, id)
{
    m_background = kWidgetBackground;
    m_secondColour = kWidgetFrame;
}

void LTextWidget::OnCreated()
{
    SizeWidgetFont(*this, m_text.font, m_text.font.style);
}

bool LTextWidget::ShowsFocusCueNow() const
{
    return m_text.hasFocus && m_text.showsFocusCue && !IsNullOrRootWidget(m_parent) && m_parent->HasFocusCue();
}

int LTextWidget::HandleRequest(WidgetRequest request)
{
    int result = kWidgetNotHandled;
    if (HandleTextRequest(*this, m_text, request, result))
        return result;
    return LWidget::HandleRequest(request);
}

int LTextWidget::HandleEvent(WidgetEvent event)
{
    int result = kWidgetNotHandled;
    if (HandleTextClick(*this, m_text, event, result))
        return result;
    return LWidget::HandleEvent(event);
}

int LClickableTextWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqTooltipText:
        if (!request.data)
            return kWidgetMissingData;
        CopyWidgetText(reinterpret_cast<wchar_t*>(request.data), m_tooltip);
        return kWidgetHandled;
    case kReqSetTooltip:
        CopyWidgetText(m_tooltip, reinterpret_cast<const wchar_t*>(request.data));
        return kWidgetHandled;
    case kReqHasTooltip:
        return AnswerBool(request, m_tooltip[0] != 0);
    default:
        return LTextWidget::HandleRequest(request);
    }
}
