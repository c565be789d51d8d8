// Value writers shared by the SVG export target's operations.
#include "targets/svg/SvgWriting.h"

#include "document/paths/PathPoint.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LFormat.h"

#include <cmath>
#include <cwchar>

int32_t SvgRound(float value)
{
    const double v = value;
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

void SetSvgRgb(LXmlNode* node, const wchar_t* name, uint32_t colorref)
{
    node->SetAttributeFormat(name, L"rgb(%d,%d,%d)", colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

void SetSvgOpacity(LXmlNode* node, const wchar_t* name, uint8_t alpha)
{
    node->SetAttributeFormat(name, L"%.3f", alpha / 255.0);
}

bool SetSvgDashArray(LXmlNode* node, int style, float w)
{
    switch (style) {
    case 1:
        return node->SetAttributeFormat(L"stroke-dasharray", L"%.3f,%.3f", 3 * w, w);
    case 2:
        return node->SetAttributeFormat(L"stroke-dasharray", L"%.3f,%.3f", w, w);
    case 3:
        return node->SetAttributeFormat(L"stroke-dasharray", L"%.3f,%.3f,%.3f,%.3f", 3 * w, w, w, w);
    case 4:
        return node->SetAttributeFormat(L"stroke-dasharray", L"%.3f,%.3f,%.3f,%.3f,%.3f,%.3f", 3 * w, w, w, w, w, w);
    default:
        return false;
    }
}

bool IsXmlCharacterAt(const wchar_t* text, uint32_t i)
{
    const wchar_t c = text[i];
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDBFF)
        return text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (c >= 0xDC00 && c <= 0xDFFF)
        return i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
    return c != 0xFFFE && c != 0xFFFF;
}

namespace {

// A heap copy without the forbidden characters, or null when the text has none (or memory runs out).
wchar_t* CleanCopy(const wchar_t* text)
{
    uint32_t n = 0;
    bool clean = true;
    for (; text[n]; ++n)
        clean = clean && IsXmlCharacterAt(text, n);
    if (clean)
        return nullptr;
    auto* copy = static_cast<wchar_t*>(LMalloc((n + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    uint32_t out = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (IsXmlCharacterAt(text, i))
            copy[out++] = text[i];
    }
    copy[out] = 0;
    return copy;
}

} // namespace

bool SetCleanAttribute(LXmlNode* node, const wchar_t* name, const wchar_t* value)
{
    if (!value)
        value = L"";
    wchar_t* copy = CleanCopy(value);
    const bool set = node->SetAttribute(name, copy ? copy : value);
    LFree(copy);
    return set;
}

bool SetCleanText(LXmlNode* node, const wchar_t* text)
{
    if (!text)
        text = L"";
    wchar_t* copy = CleanCopy(text);
    const bool set = node->SetText(copy ? copy : text);
    LFree(copy);
    return set;
}

double ReadSvgDecimal(const wchar_t* text, double fallback)
{
    if (!text)
        return fallback;
    const wchar_t* p = text;
    while (*p == L' ')
        ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    double value = 0;
    bool digits = false;
    for (; *p >= L'0' && *p <= L'9'; ++p, digits = true)
        value = value * 10 + (*p - L'0');
    if (*p == L'.') {
        double scale = 0.1;
        for (++p; *p >= L'0' && *p <= L'9'; ++p, scale *= 0.1, digits = true)
            value += (*p - L'0') * scale;
    }
    if (!digits)
        return fallback;
    return negative ? -value : value;
}

void AppendSvgSegmentList(LString& out, const BezierSegment* first)
{
    if (!first) {
        out.Append(L"0.0,0.0,");
        return;
    }
    const BezierSegment* last = first;
    for (const BezierSegment* s = first; s; s = s->Next()) {
        out.Format(L"%.1f,%.1f,%.1f,%.1f,%.1f,%.1f %s", s->start.x, s->start.y, s->control1.x, s->control1.y,
                   s->control2.x, s->control2.y, s->kind == 0 ? L"M" : L"");
        last = s;
    }
    out.Format(L"%.1f,%.1f,", last->end.x, last->end.y);
}
