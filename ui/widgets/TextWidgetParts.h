// What the text widgets and the titled container share: the text, layout, colours, focus state and
// font of a text-showing widget, the requests that read and write them, and the click behaviour.
#pragma once

#include "graphics/LTextFormat.h"
#include "ui/widgets/WidgetMessages.h"

#include "foundation/geometry/LGeometry.h"
#include "foundation/text/LFontDesc.h"

#include <windows.h>

#include <cstdint>

class LWidget;
class LGraphics;

// The dark colours of the widget windows.
constexpr COLORREF kWidgetBackground = 0x303030;
constexpr COLORREF kWidgetDisabledBackground = 0x404040;
constexpr COLORREF kWidgetText = 0xFFFFFF;
constexpr COLORREF kWidgetDisabledText = 0xA0A0A0;
constexpr COLORREF kWidgetFrame = 0x202020;
// The face every text widget draws in, at one character height in pixels.
constexpr const wchar_t* kWidgetFontFace = L"Segoe UI";

// Requests of the text family beyond the base's.
constexpr uint32_t kReqSetText = 0x0A000401;
constexpr uint32_t kReqSetTooltip = 0x0A000402;
constexpr uint32_t kReqPreferredWidth = 0x0C000404;
constexpr uint32_t kReqSetHorizontalAlignment = 0x0E000403;
constexpr uint32_t kReqSetVerticalAlignment = 0x0E000404;
constexpr uint32_t kReqSetWordWrap = 0x0E00040A;
constexpr uint32_t kReqSetTrimming = 0x0E00040B;
constexpr uint32_t kReqFont = 0x10000402;
constexpr uint32_t kReqSetFont = 0x12000401;
constexpr uint32_t kReqSetTextColour = 0x16000402;
constexpr uint32_t kReqEnabled = 0x18000403;
constexpr uint32_t kReqSetEnabled = 0x1A000405;

struct TextWidgetState {
    uint8_t pressed = 0; // between a left button press on the widget and its release
    uint8_t enabled = 1;
    wchar_t text[260] = {};
    // Near, centre, no wrapping, ellipsis, no prefix, clipped.
    LTextFormat format;
    COLORREF disabledBackground = kWidgetDisabledBackground;
    COLORREF background = kWidgetBackground;
    COLORREF textColour = kWidgetText;
    COLORREF disabledTextColour = kWidgetDisabledText;
    uint8_t hasFocus = 0;
    uint8_t showsFocusCue = 0;
    LFontDesc font; // "Segoe UI", size 1, style 0

    TextWidgetState();
};

// Writes a boolean answer into a read request's byte; false (status 3) for another kind of request or
// no target.
int AnswerBool(WidgetRequest& request, bool value);
// Reads a COLORREF of a colour write (a null pointer reads as white).
COLORREF RequestColour(const WidgetRequest& request);
// The LFontDesc read and write requests: status 3 for a wrong kind, 4 for a size other than that of
// an LFontDesc; a write takes only a font in pixels (unit 2) and answers 6 when none is given. changed
// tells whether a written font differed.
int ReadFontRequest(WidgetRequest& request, const LFontDesc& font);
int WriteFontRequest(WidgetRequest& request, LFontDesc& font, bool* changed);

// Answers the text family's requests for widget; false (result untouched) for a code that is not one
// of them.
bool HandleTextRequest(LWidget& widget, TextWidgetState& state, WidgetRequest& request, int& result);
// Left button down and up, double click and pointer left as the text family handles them; false for
// other events.
bool HandleTextClick(LWidget& widget, TextWidgetState& state, const WidgetEvent& event, int& result);
// The font at one character height in pixels, keeping the style (the text family's OnCreated).
void SizeWidgetFont(LWidget& widget, LFontDesc& font, uint32_t style);
// Width and height of the text laid out in width pixels (a width of 0 or less does not wrap).
void MeasureWidgetText(const LFontDesc& font, const LTextFormat& format, const wchar_t* text, float width,
                       float* measuredWidth, float* measuredHeight);
// Fills the rectangle with a COLORREF, and draws a one-pixel frame inside it.
void FillWidgetRect(LGraphics& graphics, const LRectF& rect, COLORREF colour);
void FrameWidgetRect(LGraphics& graphics, const LRectF& rect, COLORREF colour);
// Draws the text in the rectangle with the font, layout and colour.
void DrawWidgetText(LGraphics& graphics, const LRectF& rect, const wchar_t* text, const LFontDesc& font,
                    const LTextFormat& format, COLORREF colour);
