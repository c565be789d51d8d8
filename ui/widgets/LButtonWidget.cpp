#include "ui/widgets/LButtonWidget.h"

#include "ui/controls/LCustomControl.h"
#include "graphics/LGraphics.h"
#include "ui/widgets/WidgetRequests.h"

#include <cwchar>

LButtonWidget::LButtonWidget(LContainerWidget* parent, int32_t) : LClickableTextWidget(parent, kButtonWidgetId)
{
    m_text.format = LTextFormat();
}

int LButtonWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqPointerEntered:
        if (LCustomControl* host = FindHostControl(this)) {
            const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
            host->SetCursor(hand);
            ::SetCursor(hand);
        }
        return kWidgetHandled;
    case kReqSetText: {
        wchar_t caption[kWidgetTextCapacity];
        CopyWidgetText(caption, reinterpret_cast<const wchar_t*>(request.data));
        if (std::wcscmp(caption, m_caption) != 0) {
            std::wcscpy(m_caption, caption);
            Invalidate();
        }
        return kWidgetHandled;
    }
    case kReqAccessibleText:
        // The caption is what the button says.
        if (!request.data)
            return kWidgetMissingData;
        CopyWidgetText(reinterpret_cast<wchar_t*>(request.data), m_caption);
        return kWidgetHandled;
    case kReqPreferredWidth: {
        if (!request.data)
            return kWidgetMissingData;
        float width = 0.0f;
        MeasureWidgetText(m_text.font, m_text.format, m_caption, 0.0f, &width, nullptr);
        *reinterpret_cast<int32_t*>(request.data) = static_cast<int32_t>(width + 0.999f);
        return kWidgetHandled;
    }
    case kReqSetHotColour:
        m_hotColour = RequestColour(request);
        return kWidgetHandled;
    case kReqSetNormalColour:
        m_normalColour = RequestColour(request);
        return kWidgetHandled;
    case kReqSetSingleLine:
        m_singleLine = request.data ? 1 : 0;
        return kWidgetHandled;
    default:
        return LClickableTextWidget::HandleRequest(request);
    }
}

int LButtonWidget::HandleEvent(WidgetEvent event)
{
    switch (event.code) {
    case kEvPointerMove: {
        int32_t x = 0;
        int32_t y = 0;
        if (!ReadEventPoint(event, x, y))
            return kWidgetNotHandled;
        const uint8_t hot = m_hotRect.ContainsPoint(m_rect.left + x, m_rect.top + y) ? 1 : 0;
        if (hot != m_hot) {
            m_hot = hot;
            Invalidate();
        }
        return kWidgetHandled;
    }
    case kEvPointerEntered:
        Invalidate();
        return kWidgetHandled;
    case kEvPointerLeft:
        m_hot = 0;
        Invalidate();
        break;
    default:
        break;
    }
    return LClickableTextWidget::HandleEvent(event);
}

void LButtonWidget::Draw(LGraphics& graphics)
{
    const bool enabled = m_text.enabled != 0;
    const COLORREF colour = !enabled ? m_disabledColour : m_hot ? m_hotColour : m_normalColour;
    LFontDesc font;
    font.CopyFrom(m_text.font);
    font.SetUnderline(enabled);
    m_text.format.verticalAlignment = LTextFormat::Centre;
    if (m_singleLine) {
        m_text.format.wrap = 0;
        m_text.format.trimming = LTextFormat::TrimEllipsisCharacter;
    }
    DrawWidgetText(graphics, m_rect, m_caption, font, m_text.format, colour);

    float width = 0.0f;
    float height = 0.0f;
    graphics.MeasureString(m_rect, m_text.format, &width, &height, m_caption);
    float left = m_rect.left;
    if (m_text.format.horizontalAlignment == LTextFormat::Centre)
        left += (m_rect.Width() - width) / 2.0f;
    else if (m_text.format.horizontalAlignment == LTextFormat::Far)
        left = m_rect.right - width;
    const float top = m_rect.top + (m_rect.Height() - height) / 2.0f;
    m_hotRect = LRectF{left, top, left + width, top + height};
}

LButtonWidget* CreateButtonWidget(LContainerWidget* container)
{
    return CreateChildWidget<LButtonWidget>(container, kButtonWidgetId);
}
