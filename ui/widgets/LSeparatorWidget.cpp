#include "ui/widgets/LSeparatorWidget.h"

#include "graphics/LGraphics.h"
#include "ui/widgets/TextWidgetParts.h"
#include "ui/widgets/WidgetRequests.h"

LSeparatorWidget::LSeparatorWidget(LContainerWidget* parent, int32_t) : LFillWidget(parent, kSeparatorWidgetId)
{
    m_background = 0x4B4B4B;
}

int LSeparatorWidget::HandleRequest(WidgetRequest request)
{
    if (request.code != kReqSetLineColour)
        return LFillWidget::HandleRequest(request);
    m_lineColour = RequestColour(request);
    Invalidate();
    return kWidgetHandled;
}

void LSeparatorWidget::Draw(LGraphics& graphics)
{
    const float middle = (m_rect.top + m_rect.bottom) / 2.0f;
    graphics.DrawLineColour(m_lineColour, m_rect.left + m_startInset, middle, m_rect.right - m_endInset, middle, 1.0f);
}

LSeparatorWidget* CreateSeparatorWidget(LContainerWidget* container)
{
    return CreateChildWidget<LSeparatorWidget>(container, kSeparatorWidgetId);
}
