// The 25 banner layouts: the banner at thumbnail size with its sample text and its band, drawn at the
// banner's share of the largest banner size.
#include "newproject/presets/CodeBuiltPresets.h"
#include "newproject/presets/PresetElements.h"
#include "newproject/presets/PresetText.h"

#include "document/project/BannerLayout.h"
#include "newproject/BannerSizes.h"
#include "text/elements/TextRun.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr uint32_t kSampleColour = 0x808080;
constexpr uint32_t kBandColour = PresetRgb(0xF2B824);

// "LOREM IPSUM" in the box: one line, or with wrap and a line too wide for the box a line a word; the
// size lowered from round(text size / g) until the widest line and the stacked lines fit the box.
Element* SampleText(PresetTextMeasure& measure, const BannerSize& row, float g, const LRectF& box)
{
    const wchar_t* face = InstalledFontOrArial(L"Georgia");
    float size = static_cast<float>(RoundFontSize(static_cast<float>(row.textSize) / g));
    if (size < 1.0f)
        size = 1.0f;
    static const wchar_t* const kWhole[] = {L"LOREM IPSUM"};
    static const wchar_t* const kWords[] = {L"LOREM", L"IPSUM"};
    const wchar_t* const* lines = kWhole;
    int count = 1;
    float width = 0.0f, height = 0.0f;
    measure.Measure(kWhole[0], face, size, 0, width, height);
    if (row.wrap && width > box.Width()) {
        lines = kWords;
        count = 2;
    }
    float widths[2] = {}, heights[2] = {};
    for (;;) {
        float widest = 0.0f, stacked = 0.0f;
        for (int i = 0; i < count; ++i) {
            measure.Measure(lines[i], face, size, 0, widths[i], heights[i]);
            widest = std::max(widest, widths[i]);
            stacked += heights[i];
        }
        if ((widest <= box.Width() && stacked <= box.Height()) || size <= 1.0f) {
            height = stacked;
            break;
        }
        size -= 1.0f;
    }
    const int32_t anchor = row.textAnchor;
    const bool centredX = anchor >= 3 && anchor <= 5;
    const bool centredY = anchor == 0 || anchor == 3 || anchor == 6;
    float y = box.top + (centredY ? (box.Height() - height) / 2.0f : 0.0f);
    TextRun* runs = nullptr;
    for (int i = 0; i < count; ++i) {
        const float x = box.left + (centredX ? (box.Width() - widths[i]) / 2.0f : 0.0f);
        TextRun* run = NewPresetRun(lines[i], face, size, 0, LColor{kSampleColour, 255},
                                    LRectF{x, y, x + widths[i], y + heights[i]});
        if (!run) {
            FreeTextRunList(runs);
            return nullptr;
        }
        AppendTextRun(runs, run);
        y += heights[i];
    }
    return NewPresetText(box, runs);
}

} // namespace

float BannerItemScale(uint32_t width, uint32_t height)
{
    // The reference is the last row both wider and taller than every row before it.
    uint32_t referenceWidth = 0, referenceHeight = 0;
    for (const BannerSize& row : kBannerSizes)
        if (row.width > referenceWidth && row.height > referenceHeight) {
            referenceWidth = row.width;
            referenceHeight = row.height;
        }
    if (!width || !height)
        return 1.0f;
    float g = 1.0f / std::min(static_cast<float>(referenceWidth) / width, static_cast<float>(referenceHeight) / height);
    if (g < 0.5f)
        g += 0.5f;
    return g;
}

int BuildBannerPresets(ElementPreset*& list, int32_t width, int32_t height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    PresetTextMeasure measure;
    const PaintValue white = PaintValue::FromColour(LColor{0xFFFFFF, 255});
    const PaintValue band = PaintValue::FromColour(LColor{kBandColour, 255});
    int added = 0;
    for (const BannerSize& row : kBannerSizes) {
        const float s = std::min(w / row.width, h / row.height);
        const float sw = row.width * s, sh = row.height * s;
        ElementPreset* item = NewPresetItem(
                width, height, NewPresetRectangle(LRectF{0, 0, sw, sh}, &white, white, 0.0f, 0.0f), L"Shape Button");
        if (!item)
            break;
        const float g = BannerItemScale(row.width, row.height);
        item->scale = g;
        const LRectF textBox =
                PlaceBoxAtAnchor(row.textAnchor, 5, sw * row.textWidth, sh * row.textHeight, 0, 0, sw, sh);
        if (Element* text = SampleText(measure, row, g, textBox))
            item->Append(text);
        const LRectF bandBox =
                PlaceBoxAtAnchor(row.bandAnchor, 5, sw * row.bandWidth, sh * row.bandHeight, 0, 0, sw, sh);
        if (Element* rectangle = NewPresetRectangle(bandBox, &band, band, 0.0f, 0.0f))
            item->Append(rectangle);
        item->background = LColor{0xFFFFFF, 10};
        item->offsetX = (w - sw * g) / 2.0f;
        item->offsetY = (h - sh * g) / 2.0f;
        if (!RenderAndAppend(list, item))
            break;
        ++added;
    }
    return added;
}
