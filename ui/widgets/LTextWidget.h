// The text-widget family: widgets that show one text in the widget windows' dark colours and are
// clicked. LTextWidget keeps the text, layout, colours, focus state and font; LClickableTextWidget adds
// a tooltip. The link-style result item and the text button derive from them.
#pragma once

#include "ui/widgets/LWidget.h"
#include "ui/widgets/TextWidgetParts.h"

class LTextWidget : public LWidget {
public:
    LTextWidget(LContainerWidget* parent, int32_t id);

    void Draw(LGraphics& graphics) override = 0;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    // The font becomes "Segoe UI" at one character height in pixels, its style kept.
    void OnCreated() override;

    const TextWidgetState& TextState() const { return m_text; }
    bool IsEnabled() const { return m_text.enabled != 0; }
    bool IsPressed() const { return m_text.pressed != 0; }
    const wchar_t* Text() const { return m_text.text; }

protected:
    // The widget has the focus, shows a focus cue and its parent's cue is set.
    bool ShowsFocusCueNow() const;

    TextWidgetState m_text;
};

class LClickableTextWidget : public LTextWidget {
public:
    using LTextWidget::LTextWidget;

    int HandleRequest(WidgetRequest request) override;

    const wchar_t* Tooltip() const { return m_tooltip; }

protected:
    wchar_t m_tooltip[260] = {};
};
