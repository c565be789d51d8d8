#include "ui/widgets/LLabelWidget.h"

#include "ui/widgets/TextWidgetParts.h"
#include "ui/widgets/WidgetRequests.h"

#include <cwchar>

LLabelWidget::LLabelWidget(LContainerWidget* parent, int32_t id) : LWidget(parent, id)
{
    m_font.Set(kWidgetFontFace, 1.0f, 0, 0);
}

void LLabelWidget::OnCreated()
{
    SizeWidgetFont(*this, m_font, 0);
}

float LLabelWidget::MeasureHeight(float width)
{
    float height = 0.0f;
    MeasureWidgetText(m_font, m_format, m_textBuffer, width, nullptr, &height);
    return height;
}

void LLabelWidget::Draw(LGraphics& graphics)
{
    DrawWidgetText(graphics, m_rect, m_textBuffer, m_font, m_format, m_enabled ? m_textColour : m_disabledTextColour);
}

int LLabelWidget::HandleRequest(WidgetRequest request)
{
    auto setFormat = [this](int& field, uintptr_t value) {
        if (field != static_cast<int>(value)) {
            field = static_cast<int>(value);
            Invalidate();
        }
        return kWidgetHandled;
    };
    switch (request.code) {
    case kReqAccessibleText:
        if (!request.data)
            return kWidgetMissingData;
        CopyWidgetText(reinterpret_cast<wchar_t*>(request.data), m_textBuffer);
        return kWidgetHandled;
    case kReqSetText: {
        wchar_t text[kWidgetTextCapacity];
        CopyWidgetText(text, reinterpret_cast<const wchar_t*>(request.data));
        if (std::wcscmp(text, m_textBuffer) != 0) {
            std::wcscpy(m_textBuffer, text);
            Invalidate();
        }
        return kWidgetHandled;
    }
    case kReqPreferredWidth: {
        if (!request.data)
            return kWidgetMissingData;
        float width = 0.0f;
        MeasureWidgetText(m_font, m_format, m_textBuffer, 0.0f, &width, nullptr);
        *reinterpret_cast<int32_t*>(request.data) = static_cast<int32_t>(width + 0.999f);
        return kWidgetHandled;
    }
    case kReqSetHorizontalAlignment:
        return setFormat(m_format.horizontalAlignment, request.data);
    case kReqSetVerticalAlignment:
        return setFormat(m_format.verticalAlignment, request.data);
    case kReqSetWordWrap:
        return setFormat(m_format.wrap, request.data);
    case kReqSetTrimming:
        return setFormat(m_format.trimming, request.data);
    case kReqFont:
        return ReadFontRequest(request, m_font);
    case kReqSetFont: {
        bool changed = false;
        const int result = WriteFontRequest(request, m_font, &changed);
        if (changed)
            Invalidate();
        return result;
    }
    case kReqSetRect: {
        Invalidate();
        const int result = LWidget::HandleRequest(request);
        Invalidate();
        return result;
    }
    case kReqSetTextColour: {
        const COLORREF colour = RequestColour(request);
        if (colour != m_textColour) {
            m_textColour = colour;
            Invalidate();
        }
        return kWidgetHandled;
    }
    case kReqEnabled:
        return AnswerBool(request, m_enabled != 0);
    case kReqArrowStop:
        return AnswerBool(request, false);
    case kReqSetEnabled: {
        const uint8_t enabled = request.data ? 1 : 0;
        if (enabled != m_enabled) {
            m_enabled = enabled;
            Invalidate();
        }
        return kWidgetHandled;
    }
    default:
        return LWidget::HandleRequest(request);
    }
}

LLabelWidget* CreateLabelWidget(LContainerWidget* container, int32_t id)
{
    return CreateChildWidget<LLabelWidget>(container, id);
}
