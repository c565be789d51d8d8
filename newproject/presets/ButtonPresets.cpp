// The 27 call-to-action buttons: a rectangle (plain, gradient or outline) under a text fitted to the
// thumbnail and centred on it.
#include "newproject/presets/CodeBuiltPresets.h"
#include "newproject/presets/PresetElements.h"
#include "newproject/presets/PresetText.h"

#include "text/elements/TextRun.h"

#include <new>

namespace {

constexpr uint32_t kBold = LFontDesc::StyleBold;

// A fill: plain when gradient is false, else a linear gradient from (x0, y0) in the first colour to
// (x1, y1) in the second; alpha applies to a plain fill.
struct ButtonFill {
    uint32_t first;
    uint8_t alpha;
    bool gradient;
    LPointF from;
    LPointF to;
    uint32_t second;
};

struct ButtonPreset {
    const wchar_t* text;
    uint32_t textColour;
    const wchar_t* face;
    float size;
    uint32_t style;
    ButtonFill fill;
    uint32_t outline;
    float outlineWidth;
    float cornerRadius;
};

constexpr ButtonFill Solid(uint32_t hex)
{
    return ButtonFill{PresetRgb(hex), 255, false, {0, 0}, {0, 0}, 0};
}
constexpr ButtonFill Clear()
{
    return ButtonFill{PresetRgb(0xFFFFFF), 0, false, {0, 0}, {0, 0}, 0};
}
constexpr ButtonFill Across(uint32_t a, uint32_t b)
{
    return ButtonFill{PresetRgb(a), 255, true, {0.0f, 0.5f}, {1.0f, 0.5f}, PresetRgb(b)};
}
constexpr ButtonFill Upward(uint32_t a, uint32_t b)
{
    return ButtonFill{PresetRgb(a), 255, true, {0.5f, 1.0f}, {0.5f, 0.0f}, PresetRgb(b)};
}

const ButtonPreset kButtons[] = {
        {L"MAKE IT", PresetRgb(0xFFFFFF), L"Swis721 BT", 16, 0, Solid(0x00B2FF), 0, 0, 4},
        {L"MAKE IT", PresetRgb(0xFFFFFF), L"Swis721 BT", 16, 0, Across(0x00F7FF, 0x008DFF), 0, 0, 4},
        {L"MAKE IT", PresetRgb(0x00B2FF), L"Swis721 BT", 16, 0, Clear(), PresetRgb(0x00B2FF), 4, 7},
        {L"DOWNLOAD", PresetRgb(0xFFFFFF), L"Franklin Gothic Demi", 16, 0, Solid(0x04D16B), 0, 0, 4},
        {L"DOWNLOAD", PresetRgb(0xFFFFFF), L"Franklin Gothic Demi", 16, 0, Across(0xBBE341, 0x04D16B), 0, 0, 4},
        {L"DOWNLOAD", PresetRgb(0x04D16B), L"Franklin Gothic Demi", 16, 0, Clear(), PresetRgb(0x04D16B), 4, 7},
        {L"SUBSCRIBE", PresetRgb(0xFFFFFF), L"Calibri Light", 20, 0, Solid(0x8660F6), 0, 0, 4},
        {L"SUBSCRIBE", PresetRgb(0xFFFFFF), L"Calibri Light", 20, 0, Across(0x8660F6, 0x42A3FF), 0, 0, 4},
        {L"SUBSCRIBE", PresetRgb(0x8660F6), L"Calibri Light", 20, kBold, Clear(), PresetRgb(0x8660F6), 4, 7},
        {L"Sign up", PresetRgb(0xFFFFFF), L"Bahnschrift Semibold", 18, kBold, Solid(0xFBB92F), 0, 0, 4},
        {L"Sign up", PresetRgb(0xFFFFFF), L"Bahnschrift Semibold", 18, kBold, Upward(0xF8910A, 0xFBB62D),
         PresetRgb(0xF08F08), 1, 4},
        {L"Sign up", PresetRgb(0xFBB92F), L"Bahnschrift Semibold", 18, kBold, Clear(), PresetRgb(0xFBB92F), 4, 7},
        {L"ADD TO CART", PresetRgb(0xFFFFFF), L"Calibri Light", 17, 0, Solid(0xED135C), 0, 0, 0},
        {L"ADD TO CART", PresetRgb(0xFFFFFF), L"Calibri Light", 17, 0, Upward(0xCB0940, 0xFC3B7A), 0, 0, 0},
        {L"ADD TO CART", PresetRgb(0xED145B), L"Calibri Light", 17, kBold, Clear(), PresetRgb(0xED145B), 4, 0},
        {L"BUY NOW", PresetRgb(0xFFFFFF), L"Swis721 BT", 16, kBold, Solid(0xCFAC6A), 0, 0, 4},
        {L"BUY NOW", PresetRgb(0xFFFFFF), L"Swis721 BT", 16, kBold, Upward(0xBA965A, 0xE4C48B), PresetRgb(0xD6BA88), 2,
         4},
        {L"BUY NOW", PresetRgb(0xB09563), L"Swis721 BT", 16, kBold, Clear(), PresetRgb(0xB09563), 4, 7},
        {L"Call now", PresetRgb(0xFFFFFF), L"Calibri", 20, kBold, Solid(0xEE9CA7), 0, 0, 4},
        {L"Call now", PresetRgb(0xFFFFFF), L"Calibri", 20, kBold, Upward(0xEE9CA7, 0xF5BAC0), PresetRgb(0xFAC8CF), 2,
         4},
        {L"Call now", PresetRgb(0xF5BCC2), L"Calibri", 20, kBold, Clear(), PresetRgb(0xF5BCC2), 4, 7},
        {L"Like", PresetRgb(0xFFFFFF), L"Verdana", 16, kBold, Solid(0x5167BC), 0, 0, 4},
        {L"Like", PresetRgb(0xFFFFFF), L"Verdana", 16, kBold, Upward(0x3B559F, 0x4F66BA), 0, 0, 4},
        {L"Like", PresetRgb(0x5167BC), L"Verdana", 16, kBold, Clear(), PresetRgb(0x5167BC), 4, 7},
        {L"Submit", PresetRgb(0x000000), L"Calibri", 19, kBold, Solid(0xFFFFFF), 0, 0, 0},
        {L"Submit", PresetRgb(0x000000), L"Calibri", 19, kBold, Upward(0xE6F6F3, 0xFFFFFF), 0, 0, 0},
        {L"Submit", PresetRgb(0xFFFFFF), L"Calibri", 19, kBold, Clear(), PresetRgb(0xFFFFFF), 4, 0},
};

PaintValue FillPaint(const ButtonFill& fill)
{
    if (!fill.gradient)
        return PaintValue::FromColour(LColor{fill.first, fill.alpha});
    GradientStyle gradient;
    gradient.Init(fill.from, fill.to, LColor::Opaque(fill.first), LColor::Opaque(fill.second));
    return PaintValue::FromGradient(gradient);
}

} // namespace

float FitButtonTextSize(PresetTextMeasure& measure, const wchar_t* text, const wchar_t* face, float size,
                        uint32_t style, float boxWidth, float boxHeight, float& width, float& height)
{
    // Bounded so that a measure that never settles still ends.
    for (int round = 0; round < 1000; ++round) {
        measure.Measure(text, face, size, style, width, height);
        if (width >= 0.9f * boxWidth || height >= 0.9f * boxHeight) {
            // A text that cannot fit ends at size 1.
            if (size <= 1.0f)
                return 1.0f;
            size = size - 1.0f < 1.0f ? 1.0f : size - 1.0f;
        } else if (width <= 0.5f * boxWidth && height <= 0.5f * boxHeight) {
            if (width <= 0.0f && height <= 0.0f)
                return size; // nothing measurable: doubling would never end
            size *= 2.0f;
        } else {
            return size;
        }
    }
    return size;
}

int BuildButtonPresets(ElementPreset*& list, int32_t width, int32_t height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    PresetTextMeasure measure;
    int added = 0;
    for (const ButtonPreset& button : kButtons) {
        const PaintValue fill = FillPaint(button.fill);
        const PaintValue outline = PaintValue::FromColour(LColor::Opaque(button.outline));
        ElementPreset* item = NewPresetItem(
                width, height,
                NewPresetRectangle(LRectF{0, 0, w, h}, &fill, outline, button.outlineWidth, button.cornerRadius),
                L"Button");
        if (!item)
            break;
        const wchar_t* face = InstalledFontOrArial(button.face);
        float textWidth = 0.0f, textHeight = 0.0f;
        const float size = FitButtonTextSize(measure, button.text, face, button.size, button.style, w - 10.0f,
                                             h - 10.0f, textWidth, textHeight);
        const float left = w / 2.0f - textWidth / 2.0f;
        const float top = h / 2.0f - textHeight / 2.0f;
        const LRectF at{left, top, left + textWidth, top + textHeight};
        TextRun* run = NewPresetRun(button.text, face, size, button.style, LColor::Opaque(button.textColour), at);
        if (Element* text =
                    run ? NewPresetText(LRectF{at.left - 1, at.top - 1, at.right + 1, at.bottom + 1}, run) : nullptr)
            item->Append(text);
        if (!RenderAndAppend(list, item))
            break;
        ++added;
    }
    return added;
}
