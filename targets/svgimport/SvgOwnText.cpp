// Rich text and pixel art of the program's own SVG: the lines of a text box as the runs of one rich
// text element, and the one-cell paths of a pixel-art element gathered back into its cells.
#include "targets/svgimport/SvgOwnDocument.h"

#include "elements/pixelart/PixelArtBrushElement.h"
#include "elements/pixelart/PixelArtProperties.h"
#include "foundation/markup/LXmlNode.h"
#include "targets/svgimport/SvgImportEffects.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportState.h"
#include "targets/svgimport/SvgImportValues.h"
#include "targets/svgimport/SvgOwnShared.h"
#include "text/elements/RichTextProperties.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace {

bool ReadBoxAttribute(const LXmlNode& group, LRectF& box)
{
    LArray<float> values;
    if (!GetAttrFloatList(group, L"qib:bounds", values, L",") || values.count < 4)
        return false;
    box = LRectF{values[0], values[1], values[2], values[3]};
    return true;
}

int32_t RoundHalfAway(float value)
{
    const double rounded = std::round(static_cast<double>(value));
    if (!(rounded > -2147483648.0))
        return INT32_MIN;
    return rounded < 2147483647.0 ? static_cast<int32_t>(rounded) : INT32_MAX;
}

} // namespace

void BeginSvgTextBox(const LXmlNode& group, const LXmlNode& firstText, RichTextProperties& record, float& tx, float& ty)
{
    LRectF box{0, 0, 0, 0};
    if (!ReadBoxAttribute(group, box)) {
        int32_t x = 0, y = 0, width = 0, height = 0;
        if (GetAttrInt(firstText, L"x", x) && GetAttrInt(firstText, L"y", y) &&
            GetAttrInt(firstText, L"width", width) && GetAttrInt(firstText, L"height", height))
            box = LRectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + width,
                         static_cast<float>(y) + height};
    }
    tx = ty = 0.0f;
    LArray<float> values;
    if (ParseFunctionArgs(group.GetAttribute(L"transform", L""), L"translate", values) && values.count >= 2) {
        tx = values[0];
        ty = values[1];
    }
    record.SetBounds(LRectF{box.left + tx, box.top + ty, box.right + tx, box.bottom + ty});
    int32_t alignX = 0, alignY = 0;
    if (GetAttrInt(group, L"qib:text-alignY", alignY))
        GetAttrInt(group, L"qib:text-alignX", alignX);
    else
        alignY = 0;
    record.horizontalAlign = alignX;
    record.verticalAlign = alignY;
}

bool AppendSvgTextRun(const LXmlNode& text, RichTextProperties& record, bool first, float tx, float ty)
{
    if (text.GetAttribute(L"filter", nullptr))
        return true;
    int32_t size = 0;
    wchar_t face[kSvgImportTextSize] = {};
    if (!GetAttrInt(text, L"font-size", size) || !GetAttrText(text, L"font-family", face))
        return false;
    const wchar_t* transform = text.GetAttribute(L"transform", L"");
    LArray<float> values;
    if (record.scaleX == 1.0f && record.scaleY == 1.0f && ParseFunctionArgs(transform, L"scale", values) &&
        values.count >= 2 && values[0] != 0.0f && values[1] != 0.0f) {
        record.scaleX = values[0];
        record.scaleY = values[1];
        if (first) {
            const LRectF box = record.box;
            record.SetBounds(LRectF{box.left / record.scaleX, box.top / record.scaleY, box.right / record.scaleX,
                                    box.bottom / record.scaleY});
        }
    }
    float x = 0, y = 0, width = 0, height = 0;
    if (!GetAttrFloat(text, L"x", x) || !GetAttrFloat(text, L"y", y) || !GetAttrFloat(text, L"width", width) ||
        !GetAttrFloat(text, L"height", height))
        return false;
    std::unique_ptr<TextRun> run(new (std::nothrow) TextRun);
    if (!run)
        return false;
    run->fontSize = static_cast<float>(size);
    run->SetFace(face);
    const float left = tx / record.scaleX + x;
    const float top = ty / record.scaleY + y;
    run->layoutRect = LRectF{left, top, left + width, top + height};
    LColor colour{0, 255};
    ParseRgbColour(text, L"fill", colour);
    colour.alpha = GetAttrAlpha(text, L"fill-opacity", 1.0f);
    run->colour = colour;
    run->bold = std::wcscmp(text.GetAttribute(L"font-weight", L""), L"bold") == 0;
    run->italic = std::wcscmp(text.GetAttribute(L"font-style", L""), L"italic") == 0;
    run->underline = std::wcscmp(text.GetAttribute(L"text-decoration", L""), L"underline") == 0;
    if (const LXmlNode* span = text.FindChild(L"tspan"))
        run->text.Assign(span->GetText());
    values.SetCount(0);
    if (record.rotation == 0.0f && ParseFunctionArgs(transform, L"rotate", values))
        record.SetRotation(values[0]);
    float bevel = 0.0f;
    if (ReadBevel(text, bevel))
        static_cast<LOptionalValue&>(record).Set(bevel);
    ShadowStyle shadow;
    if (ReadShadowAttributes(text, shadow))
        static_cast<ShadowHolder&>(record).Set(&shadow);
    record.AppendRun(run.release());
    return true;
}

bool ReadPixelCell(const LXmlNode& element, std::vector<PixelCell>& cells)
{
    const wchar_t* d = element.GetAttribute(L"d", nullptr);
    if (!d || !d[0])
        return false;
    const wchar_t* move = std::wcschr(d, L'M');
    if (!move)
        return false;
    const wchar_t* start = move + 1;
    while (*start == L' ')
        ++start;
    const wchar_t* end = start;
    while (*end && *end != L' ' && *end != L'M')
        ++end;
    const std::wstring token(start, end);
    const size_t comma = token.find(L',');
    if (comma == std::wstring::npos || comma == 0 || comma + 1 >= token.size())
        return false;
    const float x = std::wcstof(token.c_str(), nullptr);
    const float y = std::wcstof(token.c_str() + comma + 1, nullptr);
    LColor colour{0, 255};
    ParseRgbColour(element, L"stroke", colour);
    if (PresentAttribute(element, L"stroke-opacity"))
        colour.alpha = GetAttrAlpha(element, L"stroke-opacity", 1.0f);
    try {
        cells.emplace_back(RoundHalfAway(x), RoundHalfAway(y), colour.colour, colour.alpha);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void FlushPixelArt(SvgImportRequest& request, std::vector<PixelCell>& cells)
{
    if (cells.empty())
        return;
    // Row by row, left to right; the first cell written at a place is the one kept.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const PixelCell& a, const PixelCell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    PixelCell* head = nullptr;
    PixelCell** tail = &head;
    const PixelCell* previous = nullptr;
    for (const PixelCell& cell : cells) {
        if (previous && previous->x == cell.x && previous->y == cell.y)
            continue;
        previous = &cell;
        auto* copy = new (std::nothrow) PixelCell(cell.x, cell.y, cell.colour, cell.alpha);
        if (!copy)
            break;
        *tail = copy;
        tail = &copy->next;
    }
    cells.clear();
    PixelArtProperties record;
    record.TakeCells(head);
    AddImportedElement(request, new (std::nothrow) PixelArtBrushElement(record));
}
