// A text button drawn as an underlined link: the caption turns the hot colour while the pointer is
// over the caption itself (the hot rectangle found at each drawing), and a click notifies the parent.
#pragma once

#include "ui/widgets/LTextWidget.h"

constexpr int32_t kButtonWidgetId = 2005;
constexpr uint32_t kReqSetHotColour = 0x16000401;
constexpr uint32_t kReqSetNormalColour = 0x16000402;
constexpr uint32_t kReqSetSingleLine = 0x1A000401;

class LButtonWidget : public LClickableTextWidget {
public:
    LButtonWidget(LContainerWidget* parent, int32_t id = kButtonWidgetId);

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;

    const wchar_t* Caption() const { return m_caption; }
    bool IsHot() const { return m_hot != 0; }
    // The caption's box at the last drawing, in the parent's coordinates.
    const LRectF& HotRect() const { return m_hotRect; }

protected:
    wchar_t m_caption[260] = {};
    COLORREF m_normalColour = 0xFFFFFF;
    COLORREF m_hotColour = 0xFF9632;
    COLORREF m_disabledColour = 0xA0A0A0;
    uint8_t m_hot = 0;
    LRectF m_hotRect{};
    uint8_t m_singleLine = 0;
};

LButtonWidget* CreateButtonWidget(LContainerWidget* container);
