#include "ui/widgets/TextWidgetParts.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/WidgetRequests.h"

#include <cstring>
#include <cwchar>

TextWidgetState::TextWidgetState()
{
    format.horizontalAlignment = LTextFormat::Near;
    format.verticalAlignment = LTextFormat::Centre;
    format.wrap = 0;
    format.trimming = LTextFormat::TrimEllipsisCharacter;
    format.hotkeyPrefix = LTextFormat::PrefixNone;
    format.clip = 1;
    font.Set(kWidgetFontFace, 1.0f, 0, 0);
}

int AnswerBool(WidgetRequest& request, bool value)
{
    if (!CheckRequestKind(request, kValueBool, false) || !request.data)
        return kWidgetNotHandled;
    *reinterpret_cast<uint8_t*>(request.data) = value ? 1 : 0;
    return kWidgetHandled;
}

COLORREF RequestColour(const WidgetRequest& request)
{
    return request.data ? *reinterpret_cast<const COLORREF*>(request.data) : 0xFFFFFF;
}

int ReadFontRequest(WidgetRequest& request, const LFontDesc& font)
{
    if (!CheckRequestStruct(request, false, sizeof(LFontDesc)))
        return kWidgetNotHandled;
    if (!request.data)
        return kWidgetMissingTarget;
    reinterpret_cast<LFontDesc*>(request.data)->CopyFrom(font);
    return kWidgetHandled;
}

int WriteFontRequest(WidgetRequest& request, LFontDesc& font, bool* changed)
{
    if (changed)
        *changed = false;
    if (!request.data)
        return kWidgetMissingTarget;
    if (!CheckRequestStruct(request, true, sizeof(LFontDesc)))
        return kWidgetNotHandled;
    const LFontDesc& given = *reinterpret_cast<const LFontDesc*>(request.data);
    if (given.unit != LFontDesc::UnitPixels)
        return kWidgetHandled;
    if (changed)
        *changed = std::memcmp(&given, &font, sizeof(LFontDesc)) != 0;
    font.CopyFrom(given);
    return kWidgetHandled;
}

namespace {

bool TextParentShowsCue(LWidget& widget)
{
    LContainerWidget* parent = widget.Parent();
    return !IsNullOrRootWidget(parent) && parent->HasFocusCue();
}

void SetTextFormatField(LWidget& widget, int& field, int value)
{
    if (field != value) {
        field = value;
        widget.Invalidate();
    }
}

} // namespace

bool HandleTextRequest(LWidget& widget, TextWidgetState& state, WidgetRequest& request, int& result)
{
    result = kWidgetHandled;
    switch (request.code) {
    case kReqFocusLost:
    case kReqFocusGained:
        state.hasFocus = request.code == kReqFocusGained ? 1 : 0;
        if (state.showsFocusCue && TextParentShowsCue(widget))
            widget.Invalidate();
        return true;
    case kReqAccessibleText:
        if (!request.data)
            result = kWidgetMissingData;
        else
            CopyWidgetText(reinterpret_cast<wchar_t*>(request.data), state.text);
        return true;
    case kReqSetText: {
        wchar_t text[kWidgetTextCapacity];
        CopyWidgetText(text, reinterpret_cast<const wchar_t*>(request.data));
        if (std::wcscmp(text, state.text) != 0) {
            std::wcscpy(state.text, text);
            widget.Invalidate();
        }
        return true;
    }
    case kReqSetHorizontalAlignment:
        SetTextFormatField(widget, state.format.horizontalAlignment, static_cast<int>(request.data));
        return true;
    case kReqSetVerticalAlignment:
        SetTextFormatField(widget, state.format.verticalAlignment, static_cast<int>(request.data));
        return true;
    case kReqSetWordWrap:
        SetTextFormatField(widget, state.format.wrap, static_cast<int>(request.data));
        return true;
    case kReqSetTrimming:
        SetTextFormatField(widget, state.format.trimming, static_cast<int>(request.data));
        return true;
    case kReqFont:
        result = ReadFontRequest(request, state.font);
        return true;
    case kReqSetFont: {
        bool changed = false;
        result = WriteFontRequest(request, state.font, &changed);
        if (changed)
            widget.Invalidate();
        return true;
    }
    case kReqSetTextColour: {
        const COLORREF colour = RequestColour(request);
        if (colour != state.textColour) {
            state.textColour = colour;
            widget.Invalidate();
        }
        return true;
    }
    case kReqCanFocus:
        result = AnswerBool(request, state.enabled && widget.IsVisible());
        return true;
    case kReqHandlesEnter:
    case kReqHandlesTab:
    case kReqHandlesArrows:
        result = AnswerBool(request, false);
        return true;
    case kReqEnabled:
        result = AnswerBool(request, state.enabled != 0);
        return true;
    case kReqArrowStop:
        result = AnswerBool(request, true);
        return true;
    case kReqShowsFocusCue:
        result = AnswerBool(request, state.showsFocusCue != 0);
        return true;
    case kReqSetEnabled: {
        const uint8_t enabled = request.data ? 1 : 0;
        if (enabled != state.enabled) {
            state.enabled = enabled;
            widget.Invalidate();
        }
        return true;
    }
    default:
        return false;
    }
}

bool HandleTextClick(LWidget& widget, TextWidgetState& state, const WidgetEvent& event, int& result)
{
    result = kWidgetHandled;
    switch (event.code) {
    case kEvLeftDown:
        state.pressed = 1;
        return true;
    case kEvLeftUp:
        if (state.pressed) {
            state.pressed = 0;
            widget.SetFocus(widget.Handle(), true);
            widget.NotifyParent(0);
        }
        return true;
    case kEvDoubleClick:
        widget.NotifyParent(0);
        return true;
    case kEvPointerLeft:
        state.pressed = 0;
        return true;
    default:
        return false;
    }
}

void SizeWidgetFont(LWidget& widget, LFontDesc& font, uint32_t style)
{
    font.Set(kWidgetFontFace, widget.CharHeightsToPixels(1.0f), LFontDesc::UnitPixels, style);
}

void MeasureWidgetText(const LFontDesc& font, const LTextFormat& format, const wchar_t* text, float width,
                       float* measuredWidth, float* measuredHeight)
{
    if (measuredWidth)
        *measuredWidth = 0.0f;
    if (measuredHeight)
        *measuredHeight = 0.0f;
    LTextRenderOptions options{1, 0};
    LTextMeasurer measurer(font, options);
    const LRectF layout{0.0f, 0.0f, width > 0.0f ? width : 100000.0f, 100000.0f};
    LTextFormat measured = format;
    measured.clip = 0;
    if (width <= 0.0f)
        measured.wrap = 0;
    measurer.MeasureString(layout, measured, measuredWidth, measuredHeight, text ? text : L"");
}

void FillWidgetRect(LGraphics& graphics, const LRectF& rect, COLORREF colour)
{
    graphics.FillRectColour(colour, rect.left, rect.top, rect.Width(), rect.Height());
}

void FrameWidgetRect(LGraphics& graphics, const LRectF& rect, COLORREF colour)
{
    // Four one-pixel strips: exact whole pixels whatever the anti-aliasing.
    const float width = rect.Width();
    const float height = rect.Height();
    graphics.FillRectColour(colour, rect.left, rect.top, width, 1.0f);
    graphics.FillRectColour(colour, rect.left, rect.bottom - 1.0f, width, 1.0f);
    graphics.FillRectColour(colour, rect.left, rect.top, 1.0f, height);
    graphics.FillRectColour(colour, rect.right - 1.0f, rect.top, 1.0f, height);
}

void DrawWidgetText(LGraphics& graphics, const LRectF& rect, const wchar_t* text, const LFontDesc& font,
                    const LTextFormat& format, COLORREF colour)
{
    graphics.SetFont(font);
    LSolidBrush brush;
    brush.FromRgb(colour);
    graphics.DrawString(rect, text, format, brush);
}
