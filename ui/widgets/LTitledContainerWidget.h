// A container widget that also carries a title text with the text widgets' colours, font, focus state
// and click behaviour; the base of the widget table.
#pragma once

#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/TextWidgetParts.h"

constexpr int32_t kTitledContainerId = 2004;

class LTitledContainerWidget : public LContainerWidget {
public:
    LTitledContainerWidget(LContainerWidget* parent, int32_t id = kTitledContainerId);
    LTitledContainerWidget(LContainerWidget* parent, int32_t id, const LRectF& rect);

    // The text family's requests for the title; setting enabled also reaches every child.
    int HandleRequest(WidgetRequest request) override;
    // The children first; a pointer event none of them takes gets the text family's click handling.
    int HandleEvent(WidgetEvent event) override;
    // The font becomes "Segoe UI" at one character height in pixels.
    void OnCreated() override;

    const TextWidgetState& TextState() const { return m_text; }
    bool IsEnabled() const { return m_text.enabled != 0; }

protected:
    TextWidgetState m_text;
};
