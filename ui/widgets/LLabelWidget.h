// A static label: a wrapped text in the enabled or disabled text colour that can measure the height
// it needs for a width. It takes no focus and no clicks.
#pragma once

#include "graphics/LTextFormat.h"
#include "ui/widgets/LWidget.h"

#include "foundation/text/LFontDesc.h"

class LLabelWidget : public LWidget {
public:
    LLabelWidget(LContainerWidget* parent, int32_t id);

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    // The font becomes "Segoe UI" at one character height in pixels, style 0.
    void OnCreated() override;
    // The height of the text laid out in width pixels.
    virtual float MeasureHeight(float width);

    const wchar_t* Text() const { return m_textBuffer; }
    const LFontDesc& Font() const { return m_font; }
    bool IsEnabled() const { return m_enabled != 0; }

protected:
    wchar_t m_textBuffer[260] = {};
    COLORREF m_textColour = 0xFFFFFF;
    COLORREF m_disabledTextColour = 0xA0A0A0;
    LTextFormat m_format; // near, near, wrapped, no trimming, no prefix, clipped
    uint8_t m_enabled = 1;
    LFontDesc m_font;
};

LLabelWidget* CreateLabelWidget(LContainerWidget* container, int32_t id);
