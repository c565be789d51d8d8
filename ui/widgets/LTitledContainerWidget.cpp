#include "ui/widgets/LTitledContainerWidget.h"

LTitledContainerWidget::LTitledContainerWidget(LContainerWidget* parent, int32_t id) : LContainerWidget(parent, id)
{
    m_background = kWidgetBackground;
    m_secondColour = kWidgetFrame;
}

LTitledContainerWidget::LTitledContainerWidget(LContainerWidget* parent, int32_t id, const LRectF& rect)
        : LContainerWidget(parent, id, rect)
{
    m_background = kWidgetBackground;
    m_secondColour = kWidgetFrame;
}

void LTitledContainerWidget::OnCreated()
{
    SizeWidgetFont(*this, m_text.font, m_text.font.style);
}

int LTitledContainerWidget::HandleRequest(WidgetRequest request)
{
    int result = kWidgetNotHandled;
    if (request.code == kReqSetEnabled) {
        HandleTextRequest(*this, m_text, request, result);
        return LContainerWidget::HandleRequest(request);
    }
    if (HandleTextRequest(*this, m_text, request, result))
        return result;
    return LContainerWidget::HandleRequest(request);
}

int LTitledContainerWidget::HandleEvent(WidgetEvent event)
{
    const int result = LContainerWidget::HandleEvent(event);
    if (result != kWidgetNotHandled || EventCategory(event.code) != kEventPointer)
        return result;
    int clicked = kWidgetNotHandled;
    HandleTextClick(*this, m_text, event, clicked);
    return clicked;
}
