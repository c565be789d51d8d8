// Link-style text widgets: a clickable text with hover, pressed and selected backgrounds that centres
// and wraps its text, handles Enter itself and cancels a click dragged far outside it. The search
// window's result items are LSearchItemWidget.
#pragma once

#include "ui/widgets/LTextWidget.h"

constexpr uint32_t kReqSetHoverBackground = 0x16000401;
constexpr uint32_t kReqSetPressedBackground = 0x16000403;
constexpr uint32_t kReqSetLinkBackground = 0x16000102;
constexpr uint32_t kReqSelected = 0x180008B1;
constexpr uint32_t kReqSetSelected = 0x1A0008B1;

class LLinkWidget : public LClickableTextWidget {
public:
    LLinkWidget(LContainerWidget* parent, int32_t id);

    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;

    bool IsSelected() const { return m_selected != 0; }
    // The background for the present state: disabled, selected or pressed, hovered, or plain.
    COLORREF CurrentBackground() const;

protected:
    uint8_t m_selected = 0;
    COLORREF m_hoverBackground = 0x7D7D7D;
    COLORREF m_pressedBackground = 0x404040;
};

class LSearchItemWidget : public LLinkWidget {
public:
    using LLinkWidget::LLinkWidget;

    void Draw(LGraphics& graphics) override;
    // Adds 0x0C000404: the width of the text in the item's font.
    int HandleRequest(WidgetRequest request) override;
};

LSearchItemWidget* CreateSearchItemWidget(LContainerWidget* container, int32_t id);
// The text is copied with at most 259 characters.
LSearchItemWidget* CreateSearchItemWidget(LContainerWidget* container, int32_t id, const wchar_t* text);
