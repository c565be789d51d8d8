// The 8 preset texts: one to three text elements each, lines stacked and placed in units of the letter
// "A" of their font, the whole fitted into the thumbnail.
#include "newproject/presets/CodeBuiltPresets.h"
#include "newproject/presets/PresetElements.h"
#include "newproject/presets/PresetText.h"

#include "text/elements/TextRun.h"

#include <cmath>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBold = LFontDesc::StyleBold;

struct TextPresetLine {
    const wchar_t* text; // line feeds separate the lines of one element
    const wchar_t* face;
    float size;
    uint32_t style;
    bool centred;
    float offsetX; // in widths and heights of "A" in the line's font
    float offsetY;
    float scale;
    bool endsPreset;
};

const TextPresetLine kTextLines[] = {
        {L"Add Heading", L"TW Cen MT", 69, kBold, false, 0, 0, 1.0f, true},
        {L"Add Subheading", L"TW Cen MT", 54, 0, false, 0, 0, 0.9f, true},
        {L"Add body text", L"TW Cen MT", 30, 0, false, 0, 0, 0.55f, true},
        {L"Haute Garonne", L"TW Cen MT", 45, 0, true, 0, 0, 1.0f, false},
        {L"J E W E L R Y   B O U T I Q U E", L"Bell MT", 18, 0, true, 0, 2.75f, 1.0f, true},
        {L"DECADENT\nCAKES ", L"Tahoma", 46, 0, true, 0, 0, 0.9f, false},
        {L"D E S S E R T S   T H A T   D E L I G H T", L"Arial", 17, 0, true, 0, 6, 0.9f, true},
        {L"EXPLORE\nMANILA", L"Clarendon BT", 45, kBold, true, 0, 0, 0.9f, false},
        {L"GET A LOCAL PERSPECTIVE \nON THIS THRIVING CITY", L"Arial", 14, 0, true, 0, 7, 0.9f, true},
        {L"Security \nManagement", L"Cambria", 48, kBold, false, 0, 0, 0.9f, false},
        {L"Complete Asset Protection", L"Arial", 18, 0, false, 0, 6, 0.9f, true},
        {L"ORGANIC \nFARM FOOD", L"Meiryo UI", 35, kBold, false, 0, 0.3f, 1.0f, false},
        {L"1 0 0 %   N A T U R A L", L"Verdana", 13, 0, false, 0, 0, 1.0f, false},
        {L"Explore our fresh, \nhome-grown produce", L"Verdana", 16, 0, false, 0, 6.5f, 1.0f, true},
};

// One record measured: its lines and their sizes, the size of "A", and the element's rectangle at
// its offset (before any centring).
struct MeasuredLines {
    const wchar_t* face = nullptr;
    std::vector<std::wstring> lines;
    std::vector<float> widths;
    std::vector<float> heights; // rounded up
    float letterWidth = 0.0f;
    float letterHeight = 0.0f;
    LRectF rect = {0, 0, 0, 0};
};

MeasuredLines MeasureRecord(PresetTextMeasure& measure, const TextPresetLine& line)
{
    MeasuredLines out;
    out.face = InstalledFontOrArial(line.face);
    measure.Measure(L"A", out.face, line.size, line.style, out.letterWidth, out.letterHeight);
    const wchar_t* start = line.text;
    float width = 0.0f, height = 0.0f;
    for (;;) {
        const wchar_t* end = wcschr(start, L'\n');
        std::wstring piece = end ? std::wstring(start, end) : std::wstring(start);
        float w = 0.0f, h = 0.0f;
        measure.Measure(piece.c_str(), out.face, line.size, line.style, w, h);
        out.lines.push_back(piece);
        out.widths.push_back(w);
        out.heights.push_back(std::ceil(h));
        width = w > width ? w : width;
        height += std::ceil(h);
        if (!end)
            break;
        start = end + 1;
    }
    const float x = line.offsetX * out.letterWidth;
    const float y = line.offsetY * out.letterHeight;
    out.rect = LRectF{x, y, x + width, y + height};
    return out;
}

// The record's element: one run a line, stacked from its top, each line centred in the record's width
// when asked, and the whole centred in the content's width when asked.
Element* TextOfRecord(const TextPresetLine& line, const MeasuredLines& measured, const LRectF& content)
{
    float shift = 0.0f;
    if (line.centred)
        shift = (content.Width() - measured.rect.Width()) / 2.0f;
    const LRectF box{measured.rect.left + shift, measured.rect.top, measured.rect.right + shift, measured.rect.bottom};
    TextRun* runs = nullptr;
    float y = box.top;
    for (size_t i = 0; i < measured.lines.size(); ++i) {
        const float x = box.left + (line.centred ? (box.Width() - measured.widths[i]) / 2.0f : 0.0f);
        TextRun* run = NewPresetRun(measured.lines[i].c_str(), measured.face, line.size, line.style, LColor{0, 255},
                                    LRectF{x, y, x + measured.widths[i], y + measured.heights[i]});
        if (!run) {
            FreeTextRunList(runs);
            return nullptr;
        }
        AppendTextRun(runs, run);
        y += measured.heights[i];
    }
    return NewPresetText(box, runs);
}

} // namespace

int BuildTextPresets(ElementPreset*& list, int32_t width, int32_t height)
{
    PresetTextMeasure measure;
    int added = 0;
    const size_t count = sizeof(kTextLines) / sizeof(kTextLines[0]);
    for (size_t first = 0; first < count;) {
        size_t last = first;
        while (last + 1 < count && !kTextLines[last].endsPreset)
            ++last;
        std::vector<MeasuredLines> measured;
        LRectF content{0, 0, 0, 0};
        for (size_t i = first; i <= last; ++i) {
            measured.push_back(MeasureRecord(measure, kTextLines[i]));
            if (i == first)
                content = measured.back().rect;
            else
                measured.back().rect.UnionInto(content);
        }
        ElementPreset* item = nullptr;
        for (size_t i = first; i <= last; ++i) {
            Element* text = TextOfRecord(kTextLines[i], measured[i - first], content);
            if (!text)
                continue;
            if (item)
                item->Append(text);
            else
                item = NewPresetItem(width, height, text, L"Preset Text");
        }
        if (!item)
            break;
        const int status = FitPresetItem(*item, kTextLines[last].scale, width, height, LColor{0xFFFFFF, 255}, content);
        if (!AppendRendered(list, item, status))
            break;
        ++added;
        first = last + 1;
    }
    return added;
}
