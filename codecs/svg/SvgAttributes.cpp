// SvgReader: applying an element's attributes and style declarations to its style, resolving
// percentages and copying the style into a display-list item.
#include "codecs/svg/SvgNumbers.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgValues.h"
#include "foundation/memory/LObjectChain.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

bool IsAttributeName(const wchar_t* a, const wchar_t* b)
{
    return std::wcscmp(a, b) == 0;
}

// A length into target; the percent flag follows the text. Unreadable text leaves target unchanged.
void SetLength(const wchar_t* value, SvgLength& target, float fontSize)
{
    float number = target.value;
    bool ok = false;
    bool percent = false;
    ParseLength(value, number, ok, percent, fontSize);
    if (ok) {
        target.value = number;
        target.percent = percent ? 1 : 0;
    }
}

// Lengths one after the other, appended to a list; the first value is returned in first.
bool AppendLengths(const wchar_t* value, SvgFloatNode*& list, float fontSize, float& first)
{
    bool any = false;
    const wchar_t* cursor = value;
    for (int guard = 0; guard < 100000; ++guard) {
        float number = 0;
        bool ok = false;
        bool percent = false;
        const int used = ParseLength(cursor, number, ok, percent, fontSize);
        if (!ok || used <= 0)
            break;
        cursor += used;
        SvgFloatNode* node = new (std::nothrow) SvgFloatNode{nullptr, number};
        if (!node)
            break;
        AppendLinkedNode(list, node, &SvgFloatNode::next);
        if (!any)
            first = number;
        any = true;
    }
    return any;
}

// Copies text[0, count) into a field of 260 characters, cut to 259.
void CopyDeclarationField(wchar_t (&field)[260], const wchar_t* text, size_t count)
{
    if (count > 259)
        count = 259;
    std::wmemcpy(field, text, count);
    field[count] = 0;
}

void TrimDeclarationBlanks(const wchar_t*& start, const wchar_t*& end)
{
    while (start < end && (*start == L' ' || *start == L'\t' || *start == L'\r' || *start == L'\n'))
        ++start;
    while (end > start && (end[-1] == L' ' || end[-1] == L'\t' || end[-1] == L'\r' || end[-1] == L'\n'))
        --end;
}

int32_t UnitsFrom(const wchar_t* value)
{
    const wchar_t* start = value;
    const wchar_t* end = value + std::wcslen(value);
    TrimDeclarationBlanks(start, end);
    return (end - start == 14 && std::wcsncmp(start, L"userSpaceOnUse", 14) == 0) ? 0 : 1;
}

int32_t SpreadFrom(const wchar_t* value, int32_t current)
{
    const wchar_t* start = value;
    const wchar_t* end = value + std::wcslen(value);
    TrimDeclarationBlanks(start, end);
    const size_t length = static_cast<size_t>(end - start);
    if (length == 3 && std::wcsncmp(start, L"pad", 3) == 0)
        return 0;
    if (length == 7 && std::wcsncmp(start, L"reflect", 7) == 0)
        return 1;
    if (length == 6 && std::wcsncmp(start, L"repeat", 6) == 0)
        return 2;
    return current;
}

void ApplyPaint(const wchar_t* value, SvgReader& reader, uint8_t& on, uint8_t& byServer, LString& serverId,
                LColor& colour)
{
    SvgStyle& style = *reader.top;
    if (IsAttributeName(value, L"none")) {
        on = 0;
        return;
    }
    if (std::wcsncmp(value, L"url", 3) == 0) {
        if (ExtractUrlId(value, style.urlId) && reader.FindId(style.urlId)) {
            serverId.Assign(style.urlId);
            byServer = 1;
        }
        return;
    }
    on = 1;
    ParseColor(value, colour);
}

void ApplyOpacity(const wchar_t* value, LColor& colour, float fontSize)
{
    uint8_t alpha = 255;
    ParseOpacity(value, fontSize, alpha);
    colour.alpha = alpha;
    colour.colour &= 0x00FFFFFFu;
}

void ApplyFontWeight(const wchar_t* value, int32_t& weight)
{
    if (IsAttributeName(value, L"normal")) {
        weight = 400;
    } else if (IsAttributeName(value, L"bold")) {
        weight = 700;
    } else if (IsAttributeName(value, L"bolder")) {
        weight = weight + 100 > 900 ? 900 : weight + 100;
    } else if (IsAttributeName(value, L"lighter")) {
        weight = weight - 100 < 100 ? 100 : weight - 100;
    } else {
        wchar_t* end = nullptr;
        const long number = std::wcstol(value, &end, 10);
        if (end != value && *end == 0 && number >= 100 && number <= 900 && number % 100 == 0)
            weight = static_cast<int32_t>(number);
    }
}

SvgStopRecord* LastStop(SvgStyle& style)
{
    SvgStopRecord* last = style.stops;
    while (last && last->next)
        last = last->next;
    return last;
}

} // namespace

void SvgReader::ApplyAttributes(const LXmlNode& element, bool stop)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (const LXmlAttribute* attribute = element.attributes; attribute; attribute = attribute->next) {
            const bool isTransform = IsAttributeName(attribute->name, L"transform");
            if ((pass == 0) != isTransform)
                continue;
            if (pass == 1 && IsAttributeName(attribute->name, L"id") && attribute->value[0])
                m_ids.emplace(std::wstring(attribute->value), &element); // the first element of an id wins
            ApplyAttribute(attribute->name, attribute->value, element.name, stop);
        }
    }
}

void SvgReader::ApplyAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* elementName, bool stop)
{
    if (!top || !name || !value)
        return;
    SvgStyle& s = *top;
    if (s.mode == kSvgModeDefinitions) {
        if (IsAttributeName(name, L"id"))
            s.id.Assign(value);
        return;
    }
    if (s.mode != kSvgModeCollect && s.mode != kSvgModeDraw)
        return;
    const float fontSize = s.fontSize;
    switch (name[0]) {
    case L'c':
        if (IsAttributeName(name, L"cx"))
            SetLength(value, s.cx, fontSize);
        else if (IsAttributeName(name, L"cy"))
            SetLength(value, s.cy, fontSize);
        else if (IsAttributeName(name, L"clip-path"))
            ReadClipReference(value);
        else if (IsAttributeName(name, L"class"))
            ApplyClassRules(value, elementName, stop);
        return;
    case L'd': {
        float first = 0;
        if (IsAttributeName(name, L"dx"))
            AppendLengths(value, s.ownDx, fontSize, first);
        else if (IsAttributeName(name, L"dy"))
            AppendLengths(value, s.ownDy, fontSize, first);
        return;
    }
    case L'f':
        if (IsAttributeName(name, L"fill")) {
            ApplyPaint(value, *this, s.fillOn, s.fillByServer, s.fillServerId, s.fillColour);
        } else if (IsAttributeName(name, L"fill-opacity")) {
            ApplyOpacity(value, s.fillColour, fontSize);
        } else if (IsAttributeName(name, L"fill-rule")) {
            if (IsAttributeName(value, L"nonzero"))
                s.fillRule = 0;
            else if (IsAttributeName(value, L"evenodd"))
                s.fillRule = 1;
        } else if (IsAttributeName(name, L"fx")) {
            SetLength(value, s.fx, fontSize);
        } else if (IsAttributeName(name, L"fy")) {
            SetLength(value, s.fy, fontSize);
        } else if (IsAttributeName(name, L"font-family")) {
            CopyDeclarationField(s.fontFamily, value, std::wcslen(value));
        } else if (IsAttributeName(name, L"font-weight")) {
            ApplyFontWeight(value, s.fontWeight);
        } else if (IsAttributeName(name, L"font-style")) {
            if (IsAttributeName(value, L"normal"))
                s.italic = 0;
            else if (IsAttributeName(value, L"italic") || IsAttributeName(value, L"oblique"))
                s.italic = 1;
        } else if (IsAttributeName(name, L"font-size")) {
            float size = 0;
            bool ok = false;
            bool percent = false;
            ParseLength(value, size, ok, percent, fontSize);
            s.fontSize = size;
        }
        return;
    default:
        break;
    }
    if (IsAttributeName(name, L"width")) {
        SetLength(value, s.width, fontSize);
    } else if (IsAttributeName(name, L"height")) {
        SetLength(value, s.height, fontSize);
    } else if (IsAttributeName(name, L"viewBox")) {
        const wchar_t* cursor = value;
        float box[4];
        if (ReadNumbers(cursor, 4, box)) {
            std::memcpy(s.viewBox, box, sizeof(box));
            s.hasViewBox = 1;
        }
    } else if (IsAttributeName(name, L"id")) {
        s.id.Assign(value);
    } else if (IsAttributeName(name, L"style")) {
        ApplyDeclarations(value, elementName, stop);
    } else if (IsAttributeName(name, L"opacity")) {
        ApplyOpacity(value, s.fillColour, fontSize);
    } else if (IsAttributeName(name, L"stroke")) {
        ApplyPaint(value, *this, s.strokeOn, s.strokeByServer, s.strokeServerId, s.strokeColour);
    } else if (IsAttributeName(name, L"stroke-width")) {
        SetLength(value, s.strokeWidth, fontSize);
        if (s.clipActive) {
            float scaleX = 1, scaleY = 1;
            s.transform.GetScale(scaleX, scaleY);
            s.strokeWidth.value *= (std::fabs(scaleX) + std::fabs(scaleY)) * 0.5f;
        }
    } else if (IsAttributeName(name, L"stroke-linecap")) {
        if (IsAttributeName(value, L"butt"))
            s.lineCap = 0;
        else if (IsAttributeName(value, L"square"))
            s.lineCap = 1;
        else if (IsAttributeName(value, L"round"))
            s.lineCap = 2;
    } else if (IsAttributeName(name, L"stroke-linejoin")) {
        if (IsAttributeName(value, L"miter"))
            s.lineJoin = 0;
        else if (IsAttributeName(value, L"bevel"))
            s.lineJoin = 1;
        else if (IsAttributeName(value, L"round"))
            s.lineJoin = 2;
    } else if (IsAttributeName(name, L"stroke-miterlimit")) {
        float limit = s.miterLimit;
        bool ok = false;
        bool percent = false;
        ParseLength(value, limit, ok, percent, fontSize);
        s.miterLimit = limit < 1 ? 1.0f : limit;
    } else if (IsAttributeName(name, L"stroke-dasharray")) {
        ParseDashArray(value, s);
    } else if (IsAttributeName(name, L"stroke-opacity")) {
        ApplyOpacity(value, s.strokeColour, fontSize);
    } else if (IsAttributeName(name, L"transform")) {
        ApplyTransformList(value, s.transform);
    } else if (IsAttributeName(name, L"gradientTransform")) {
        ApplyTransformList(value, s.gradientTransform);
    } else if (IsAttributeName(name, L"x") || IsAttributeName(name, L"y")) {
        SvgLength& target = name[0] == L'x' ? s.x : s.y;
        if (s.inText) {
            float first = 0;
            if (AppendLengths(value, name[0] == L'x' ? s.ownX : s.ownY, fontSize, first))
                target = SvgLength{first, 0};
        } else {
            SetLength(value, target, fontSize);
        }
    } else if (IsAttributeName(name, L"r")) {
        SetLength(value, s.r, fontSize);
    } else if (IsAttributeName(name, L"rx")) {
        SetLength(value, s.rx, fontSize);
    } else if (IsAttributeName(name, L"ry")) {
        SetLength(value, s.ry, fontSize);
    } else if (IsAttributeName(name, L"x1")) {
        SetLength(value, s.x1, fontSize);
    } else if (IsAttributeName(name, L"y1")) {
        SetLength(value, s.y1, fontSize);
    } else if (IsAttributeName(name, L"x2")) {
        SetLength(value, s.x2, fontSize);
    } else if (IsAttributeName(name, L"y2")) {
        SetLength(value, s.y2, fontSize);
    } else if (IsAttributeName(name, L"rotate")) {
        if (s.inText) {
            AppendLengths(value, s.ownRotate, fontSize, s.rotate);
        } else {
            SvgLength angle{s.rotate, 0};
            SetLength(value, angle, fontSize);
            s.rotate = angle.value;
        }
    } else if (IsAttributeName(name, L"xlink:href")) {
        ParseHref(value, s);
    } else if (IsAttributeName(name, L"offset") || IsAttributeName(name, L"stop-color") ||
               IsAttributeName(name, L"stop-opacity")) {
        SvgStopRecord* last = stop ? LastStop(s) : nullptr;
        if (!last)
            return;
        if (name[1] == L'f') {
            float offset = 0;
            bool ok = false;
            bool percent = false;
            ParseLength(value, offset, ok, percent, fontSize);
            last->offset = offset;
        } else if (name[5] == L'c') {
            LColor colour{0, 255};
            ParseColor(value, colour);
            last->colour = colour.colour;
        } else {
            float opacity = 1.0f;
            bool ok = false;
            bool percent = false;
            ParseLength(value, opacity, ok, percent, fontSize);
            last->opacity = opacity < 0 ? 0.0f : (opacity > 1 ? 1.0f : opacity);
        }
    } else if (IsAttributeName(name, L"mask")) {
        s.mask = 1;
        ExtractUrlId(value, s.urlId);
    } else if (IsAttributeName(name, L"gradientUnits") || IsAttributeName(name, L"maskUnits")) {
        s.gradientUnits = UnitsFrom(value);
    } else if (IsAttributeName(name, L"spreadMethod")) {
        s.spreadMethod = SpreadFrom(value, s.spreadMethod);
    } else if (IsAttributeName(name, L"text-anchor")) {
        if (IsAttributeName(value, L"start"))
            s.textAnchor = 0;
        else if (IsAttributeName(value, L"middle"))
            s.textAnchor = 1;
        else if (IsAttributeName(value, L"end"))
            s.textAnchor = 2;
    } else if (IsAttributeName(name, L"text-decoration")) {
        if (IsAttributeName(value, L"none")) {
            s.underline = 0;
            s.lineThrough = 0;
        } else if (IsAttributeName(value, L"underline")) {
            s.underline = 1;
        } else if (IsAttributeName(value, L"line-through")) {
            s.lineThrough = 1;
        }
    } else if (IsAttributeName(name, L"preserveAspectRatio")) {
        ParseAspectRatio(value, s);
    }
}

void SvgReader::ApplyDeclarations(const wchar_t* text, const wchar_t* elementName, bool stop)
{
    if (!text)
        return;
    const wchar_t* cursor = text;
    while (*cursor) {
        const wchar_t* end = cursor;
        while (*end && *end != L';')
            ++end;
        const wchar_t* start = cursor;
        const wchar_t* stopAt = end;
        cursor = *end ? end + 1 : end;
        TrimDeclarationBlanks(start, stopAt);
        if (start == stopAt)
            continue;
        const wchar_t* colon = start;
        while (colon < stopAt && *colon != L':')
            ++colon;
        wchar_t name[260];
        wchar_t value[260];
        const wchar_t* nameEnd = colon;
        const wchar_t* nameStart = start;
        TrimDeclarationBlanks(nameStart, nameEnd);
        CopyDeclarationField(name, nameStart, static_cast<size_t>(nameEnd - nameStart));
        const wchar_t* valueStart = colon < stopAt ? colon + 1 : stopAt;
        while (valueStart < stopAt && (*valueStart == L':' || *valueStart <= L' '))
            ++valueStart;
        const wchar_t* valueEnd = stopAt;
        while (valueEnd > valueStart && valueEnd[-1] <= L' ')
            --valueEnd;
        CopyDeclarationField(value, valueStart, static_cast<size_t>(valueEnd - valueStart));
        ApplyAttribute(name, value, elementName, stop);
    }
}

void SvgReader::ResolvePercentages()
{
    if (!top)
        return;
    SvgStyle& s = *top;
    float w = 0, h = 0;
    if (s.gradientUnits == 1) {
        w = s.lastBox[2];
        h = s.lastBox[3];
        if (w == 0 && h == 0) {
            w = s.width.value;
            h = s.height.value;
        }
    } else if (s.hasViewBox) {
        w = s.viewBox[2];
        h = s.viewBox[3];
    }
    const float d = std::sqrt((w * w + h * h) / 2);
    SvgLength* const byWidth[] = {&s.width, &s.x, &s.cx, &s.fx, &s.rx, &s.x1, &s.x2};
    SvgLength* const byHeight[] = {&s.height, &s.y, &s.cy, &s.fy, &s.ry, &s.y1, &s.y2};
    SvgLength* const byDiagonal[] = {&s.strokeWidth, &s.r};
    for (SvgLength* length : byWidth) {
        if (length->percent)
            *length = SvgLength{length->value * w, 0};
    }
    for (SvgLength* length : byHeight) {
        if (length->percent)
            *length = SvgLength{length->value * h, 0};
    }
    for (SvgLength* length : byDiagonal) {
        if (length->percent)
            *length = SvgLength{length->value * d, 0};
    }
}

namespace {

// A paint copied into an item keeps at most 20 stops; a paint never made is none.
void CopyPaint(LPaint& target, const LPaint* source)
{
    if (!source) {
        target.kind = LPaint::KindNone;
        target.colour = LColor{0, 255};
        target.stopCount = 0;
        return;
    }
    target.Assign(*source);
    if (target.stopCount > 20)
        target.stopCount = 20;
}

} // namespace

void SvgReader::CopyStyleToItem(SvgItem& item)
{
    if (!top)
        return;
    SvgStyle& s = *top;
    const wchar_t* id = s.id.Text();
    std::wcsncpy(item.id, id, 259);
    item.id[259] = 0;
    item.transform = s.transform;
    if (s.clipActive) {
        item.clipRule = s.clipRule;
        item.clipPath.Assign(clipPath);
    }
    if (item.kind == kSvgImage)
        return;
    SvgShapeItem& shape = static_cast<SvgShapeItem&>(item);
    shape.SetDashes(s.dashes, s.dashCount);
    CopyPaint(shape.strokePaint,
              s.PaintIfMade(s.serverKind == kSvgServerPattern ? SvgStyle::PaintPatternStroke : SvgStyle::PaintStroke));
    shape.lineJoin = s.lineJoin;
    shape.miterLimit = s.miterLimit;
    shape.lineCap = s.lineCap;
    shape.dashStyle = s.dashStyle;
    shape.strokeWidth = s.strokeWidth.value;
    shape.strokeFlag = 0;
    shape.strokeOpacity = s.strokeColour.alpha / 255.0f;
    if (item.kind == kSvgLine || item.kind == kSvgPolyline)
        return;
    CopyPaint(shape.fillPaint,
              s.PaintIfMade(s.serverKind == kSvgServerPattern ? SvgStyle::PaintPatternFill : SvgStyle::PaintFill));
    shape.spreadMethod = s.spreadMethod;
    shape.fillRule = s.fillRule;
    shape.gradientUnits = s.gradientUnits;
    shape.fillOpacity = s.fillColour.alpha / 255.0f;
}

void SvgReader::ReadClipReference(const wchar_t* value)
{
    SvgStyle& s = *top;
    if (!ExtractUrlId(value, s.urlId))
        return;
    const LXmlNode* element = FindId(s.urlId);
    if (!element) {
        m_referenceMissing = true;
        return;
    }
    if (!OpenReference(element))
        return;
    s.clipActive = 1;
    const int32_t mode = s.mode;
    s.mode = kSvgModeCollect;
    if (PushStyle()) {
        if (ReadClipPathElement(*element) == 1)
            m_stopped = true;
        PopStyle();
    }
    clipPath.Assign(accumulator);
    accumulator.Reset();
    if (s.textInClip) {
        textBuffer.Free();
        s.textInClip = 0;
    }
    s.mode = mode;
    CloseReference();
}

void SvgReader::PreparePaints()
{
    if (!top)
        return;
    SvgStyle& s = *top;
    for (int pass = 0; pass < 2; ++pass) {
        const bool fill = pass == 0;
        if (fill ? s.fillByServer : s.strokeByServer) {
            if (!ApplyPaintServer(fill))
                continue;
            ResolvePercentages();
            if (s.serverKind == kSvgServerLinear || s.serverKind == kSvgServerRadial) {
                BuildGradientPaint(fill);
            } else if (s.serverKind == kSvgServerPattern) {
                LPaint* pattern = s.Paint(fill ? SvgStyle::PaintPatternFill : SvgStyle::PaintPatternStroke);
                if (pattern)
                    BuildPatternPaint(*pattern, fill ? s.fillColour : s.strokeColour);
            }
        } else if ((fill ? s.fillOn : s.strokeOn) && s.Paint(fill ? SvgStyle::PaintFill : SvgStyle::PaintStroke)) {
            s.paints[fill ? SvgStyle::PaintFill : SvgStyle::PaintStroke]->InitSolid(fill ? s.fillColour
                                                                                         : s.strokeColour);
        }
    }
}
