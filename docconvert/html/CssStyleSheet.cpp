#include "docconvert/html/CssStyleSheet.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "foundation/memory/LBuffer.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr size_t kCssTextLimit = 259;

bool IsCssBlank(wchar_t c)
{
    return c >= 1 && c <= 32;
}

void TrimTrailing(std::wstring& text)
{
    size_t end = text.size();
    while (end > 0 && IsCssBlank(text[end - 1]))
        --end;
    text.resize(end);
}

void Trim(std::wstring& text)
{
    TrimTrailing(text);
    size_t start = 0;
    while (start < text.size() && IsCssBlank(text[start]))
        ++start;
    text.erase(0, start);
}

void Cut259(std::wstring& text)
{
    if (text.size() > kCssTextLimit)
        text.resize(kCssTextLimit);
}

bool StartsWith(const wchar_t* text, const wchar_t* prefix)
{
    return wcsncmp(text, prefix, wcslen(prefix)) == 0;
}

wchar_t Lower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? wchar_t(c + (L'a' - L'A')) : c;
}

bool ContainsNoCase(const std::wstring& text, const wchar_t* part)
{
    const size_t n = wcslen(part);
    if (n > text.size())
        return false;
    for (size_t i = 0; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && Lower(text[i + k]) == Lower(part[k]))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The leading number of a value as the C runtime reads it (0 when there is none).
double LeadingNumber(const std::wstring& text)
{
    return wcstod(text.c_str(), nullptr);
}

struct NamedColor {
    const wchar_t* name;
    uint32_t value;
};

// The program's own colour names; most values differ slightly from the CSS standard's.
const NamedColor kColorNames[] = {
        {L"aliceblue", 0xf0f8ff},
        {L"antiquewhite", 0xf0e8d0},
        {L"aqua", 0x00ffff},
        {L"aquamarine", 0x80ffd0},
        {L"azure", 0xf0ffff},
        {L"blue", 0x0000ff},
        {L"beige", 0xf0f0e0},
        {L"bisque", 0xffe0c0},
        {L"black", 0x000000},
        {L"blanchedalmond", 0xffe8d0},
        {L"blueviolet", 0x8028e0},
        {L"brown", 0xa02820},
        {L"burlywood", 0xe0b880},
        {L"cadetblue", 0x60a0a0},
        {L"chartreuse", 0x80ff00},
        {L"chocolate", 0xd06820},
        {L"coral", 0xff8050},
        {L"cornflowerblue", 0x6090f0},
        {L"cornsilk", 0xfff8e0},
        {L"cyan", 0x00ffff},
        {L"darkslateblue", 0x403880},
        {L"darkblue", 0x000080},
        {L"darkcyan", 0x008880},
        {L"darkgoldenrod", 0xb08800},
        {L"darkgray", 0xa0a8a0},
        {L"darkkhaki", 0xc0b860},
        {L"darkgreen", 0x006000},
        {L"darkmagenta", 0x800080},
        {L"darkorange", 0xff8800},
        {L"darkolivegreen", 0x506830},
        {L"darkred", 0x800000},
        {L"darkorchid", 0x9030d0},
        {L"darkslategray", 0x305050},
        {L"darkseagreen", 0x90b890},
        {L"darksalmon", 0xe09870},
        {L"darkturquoise", 0x00d0d0},
        {L"darkviolet", 0x9000d0},
        {L"deeppink", 0xff1090},
        {L"deepskyblue", 0x00c0ff},
        {L"dimgray", 0x606860},
        {L"dodgerblue", 0x2090ff},
        {L"firebrick", 0xb02020},
        {L"forestgreen", 0x208820},
        {L"fuchsia", 0xff00ff},
        {L"floralwhite", 0xfff8f0},
        {L"green", 0x00ff00},
        {L"gold", 0xffd800},
        {L"goldenrod", 0xd0a020},
        {L"gray", 0x808080},
        {L"grey", 0x808080},
        {L"greenyellow", 0xb0ff30},
        {L"ghostwhite", 0xf0f7ff},
        {L"honeydew", 0xf0fff0},
        {L"hotpink", 0xff68b0},
        {L"indianred", 0xd05860},
        {L"ivory", 0xfffff0},
        {L"khaki", 0xf0e890},
        {L"lavender", 0xe0e8f0},
        {L"lavenderblush", 0xfff0f0},
        {L"lawngreen", 0x80f800},
        {L"lemonchiffon", 0xfff8d0},
        {L"lightblue", 0xb0d8e0},
        {L"lightcoral", 0xf08080},
        {L"lightcyan", 0xe0ffff},
        {L"lightgoldenrodyellow", 0xf0f8d0},
        {L"lightgreen", 0x90f090},
        {L"lightpink", 0xffb8c0},
        {L"lightsalmon", 0xffa070},
        {L"lightseagreen", 0x20b0a0},
        {L"lightskyblue", 0x80d0f0},
        {L"lightslategray", 0x708890},
        {L"lightslateblue", 0x0000e0},
        {L"lightsteelblue", 0xb0c0e0},
        {L"lightyellow", 0xffffe0},
        {L"lime", 0x00ff00},
        {L"linegreen", 0x30c830},
        {L"linen", 0xf0f0e0},
        {L"mediumspringgreen", 0x00f890},
        {L"magenta", 0xff00ff},
        {L"maroon", 0x800000},
        {L"slategray", 0x708090},
        {L"mediumaquamarine", 0x60c8a0},
        {L"mediumpurple", 0x9070d0},
        {L"mediumorchid", 0xb050d0},
        {L"mediumblue", 0x0000d0},
        {L"mediumseagreen", 0x40b070},
        {L"mediumslateblue", 0x7068f0},
        {L"mediumturquoise", 0x40d0d0},
        {L"mediumvioletred", 0xb02020},
        {L"midnightblue", 0x101870},
        {L"mintcream", 0xf0fff0},
        {L"mistyrose", 0xffe0e0},
        {L"moccasin", 0xffe0b0},
        {L"navy", 0x000080},
        {L"navyblue", 0xa0b0e0},
        {L"navajowhite", 0xffe0b0},
        {L"oldlace", 0xfff0e0},
        {L"olive", 0x808000},
        {L"olivedrab", 0x609020},
        {L"orange", 0xffa000},
        {L"orangered", 0xff4000},
        {L"orchid", 0xd070d0},
        {L"palegoldenrod", 0xf0e8a0},
        {L"palegreen", 0x90f790},
        {L"paleturquoise", 0xb0f0f0},
        {L"palevioletred", 0xd07090},
        {L"papayawhip", 0xfff0d0},
        {L"peachpuff", 0xffd8b0},
        {L"peru", 0xd08040},
        {L"pink", 0xffc0c0},
        {L"plum", 0xe0a0e0},
        {L"powderblue", 0xb0e0e0},
        {L"purple", 0x800080},
        {L"red", 0xff0000},
        {L"redviolet", 0xff00e0},
        {L"rosybrown", 0xc09090},
        {L"royalblue", 0x4068e0},
        {L"saddlebrown", 0x804010},
        {L"salmon", 0xf08070},
        {L"sandybrown", 0xf0a060},
        {L"seashells", 0xfff0f0},
        {L"seagreen", 0x308850},
        {L"silver", 0xc0c0c0},
        {L"sienna", 0xa05030},
        {L"slateblue", 0x6058d0},
        {L"skyblue", 0x80d0e0},
        {L"snow", 0xfff8f0},
        {L"springgreen", 0x00ff80},
        {L"steelblue", 0x4080b0},
        {L"tomato", 0xff6040},
        {L"tan", 0xd0b090},
        {L"thistle", 0xd0c0d0},
        {L"teal", 0x008080},
        {L"turquoise", 0x40e0d0},
        {L"violet", 0xf080f0},
        {L"white", 0xffffff},
        {L"wheat", 0xf0e0b0},
        {L"whitesmoke", 0xf0f0f0},
        {L"gainsboro", 0xe0d8e0},
        {L"yellow", 0xffff00},
        {L"yellowgreen", 0x90c830},
};

// One rule from the cursor. Returns false when the selector text stopped at a "}" (left unconsumed).
bool ParseCssRule(const wchar_t*& cursor, std::vector<CssRule>& rules)
{
    const wchar_t* brace = cursor;
    while (*brace && *brace != L'{' && *brace != L'}')
        ++brace;
    std::wstring selectorText(cursor, size_t(brace - cursor));
    cursor = brace;
    if (*brace != L'{')
        return *brace != L'}';
    TrimTrailing(selectorText);
    const wchar_t* blockStart = brace + 1;
    const wchar_t* blockEnd = wcschr(blockStart, L'}');
    if (!blockEnd) {
        cursor = blockStart + wcslen(blockStart);
        return true;
    }
    cursor = blockEnd + 1;
    if (blockEnd == blockStart)
        return true;
    CssRule rule;
    size_t start = 0;
    while (start <= selectorText.size()) {
        size_t comma = selectorText.find(L',', start);
        if (comma == std::wstring::npos)
            comma = selectorText.size();
        CssSelector selector;
        if (ParseCssSelector(selectorText.substr(start, comma - start), selector))
            rule.selectors.push_back(std::move(selector));
        start = comma + 1;
    }
    if (rule.selectors.empty())
        return true;
    rule.declarations = ParseCssDeclarations(std::wstring(blockStart, size_t(blockEnd - blockStart)));
    rule.selectorText = std::move(selectorText);
    rules.push_back(std::move(rule));
    return true;
}

bool StepMatches(const CssSimpleSelector& step, const CssSimpleSelector& element)
{
    if (!step.id.empty() && step.id != element.id)
        return false;
    if (!step.className.empty() && step.className != element.className)
        return false;
    if (!step.element.empty() && !SameTextNoCase(step.element.c_str(), element.element.c_str()))
        return false;
    return true;
}

// Whether the selector's steps match chain entries k-1, k-2, ... (chain innermost first), the first
// step against the outermost entry of the k innermost.
bool SelectorMatchesProbe(const CssSelector& selector, const std::vector<CssSimpleSelector>& chain, size_t k)
{
    if (selector.empty() || selector.size() > k)
        return false;
    for (size_t i = 0; i < selector.size(); ++i) {
        if (!StepMatches(selector[i], chain[k - 1 - i]))
            return false;
    }
    return true;
}

void MergeMatchingDeclarations(const CssDeclarations& found, CssDeclarations& out)
{
    for (const CssDeclaration& declaration : found) {
        bool replaced = false;
        for (CssDeclaration& existing : out) {
            if (existing.name == declaration.name) {
                existing.value = declaration.value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.insert(out.begin(), declaration);
    }
}

void SetColorFromText(OptionalColor& cell, const std::wstring& text)
{
    wchar_t hex[7];
    if (ParseCssColor(text, hex))
        SetOptionalColor(cell, ColorTextToValue(hex), 255);
}

void SetFontNames(CharStyle& style, const std::vector<std::wstring>& names)
{
    if (names.empty())
        return;
    SetFormatText(style.primaryFace, names[0].c_str());
    if (names.size() > 1)
        SetFormatText(style.secondaryFace, names[1].c_str());
}

// The "font" shorthand: quoted family lists, sizes (parts starting with a digit) and other words, each
// replacing what an earlier part set.
void ApplyFontShorthand(const std::wstring& value, CharStyle& style)
{
    size_t at = 0;
    const size_t n = value.size();
    while (at < n) {
        while (at < n && IsCssBlank(value[at]))
            ++at;
        if (at >= n)
            break;
        if (value[at] == L'"') {
            const size_t close = value.find(L'"', at + 1);
            if (close == std::wstring::npos)
                break;
            size_t end = close + 1;
            while (end < n && !IsCssBlank(value[end]))
                ++end;
            SetFontNames(style, SplitFontFamilyList(value.substr(at, end - at)));
            at = end;
            continue;
        }
        size_t end = at;
        while (end < n && !IsCssBlank(value[end]))
            ++end;
        const std::wstring part = value.substr(at, end - at);
        if (part[0] >= L'0' && part[0] <= L'9') {
            SetOptionalFloat(style.size, float(ParseCssFontSize(part)));
        } else {
            const std::vector<std::wstring> names = SplitFontFamilyList(part);
            if (!names.empty())
                SetFormatText(style.primaryFace, names[0].c_str());
        }
        at = end;
    }
}

} // namespace

void ParseCssText(const wchar_t* text, size_t length, CssStyleSheet& sheet)
{
    std::wstring joined;
    joined.reserve(length);
    size_t at = 0;
    while (at < length) {
        const wchar_t* open = std::wcsstr(text + at, L"/*");
        const size_t openAt = open ? size_t(open - text) : length;
        joined.append(text + at, (openAt < length ? openAt : length) - at);
        if (openAt >= length)
            break;
        const wchar_t* close = std::wcsstr(text + openAt + 2, L"*/");
        if (!close)
            break;
        at = size_t(close - text) + 2;
    }
    ParseCssStyleSheet(joined.c_str(), sheet);
}

bool LoadCssFile(const wchar_t* path, CssStyleSheet& sheet)
{
    LBuffer bytes;
    if (ReadWholeFile(path, nullptr, bytes) != 0)
        return false;
    std::string joined;
    joined.reserve(bytes.size);
    const char* data = reinterpret_cast<const char*>(bytes.data);
    for (size_t i = 0; i < bytes.size; ++i) {
        if (data[i] != '\r' && data[i] != '\n' && data[i] != 0)
            joined += data[i];
    }
    if (joined.empty())
        return true;
    const int units = MultiByteToWideChar(CP_UTF8, 0, joined.data(), int(joined.size()), nullptr, 0);
    std::wstring text(size_t(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, joined.data(), int(joined.size()), &text[0], units);
    ParseCssText(text, sheet);
    return true;
}

void ParseCssStyleSheet(const wchar_t* text, CssStyleSheet& sheet)
{
    const wchar_t* cursor = text;
    for (;;) {
        while (IsCssBlank(*cursor))
            ++cursor;
        if (!*cursor)
            break;
        if (StartsWith(cursor, L"@charset") || StartsWith(cursor, L"@import")) {
            const wchar_t* end = wcschr(cursor, L';');
            cursor = end ? end + 1 : cursor + wcslen(cursor);
            continue;
        }
        if (StartsWith(cursor, L"@media")) {
            const wchar_t* open = wcschr(cursor, L'{');
            CssMediaGroup group;
            group.media.assign(cursor, open ? size_t(open - cursor) : wcslen(cursor));
            Cut259(group.media);
            cursor = open ? open + 1 : cursor + wcslen(cursor);
            while (*cursor) {
                if (!ParseCssRule(cursor, group.rules)) {
                    ++cursor; // the group's closing brace
                    break;
                }
            }
            sheet.mediaGroups.push_back(std::move(group));
            continue;
        }
        // A closing brace where a rule would begin (the end of a nested block) is passed over.
        if (!ParseCssRule(cursor, sheet.rules))
            ++cursor;
    }
}

CssDeclarations ParseCssDeclarations(const std::wstring& text)
{
    CssDeclarations out;
    const wchar_t* cursor = text.c_str();
    for (;;) {
        while (IsCssBlank(*cursor))
            ++cursor;
        if (!*cursor)
            break;
        const wchar_t* colon = wcschr(cursor, L':');
        const wchar_t* nameEnd = colon ? colon : cursor + wcslen(cursor);
        CssDeclaration declaration;
        declaration.name.assign(cursor, size_t(nameEnd - cursor));
        cursor = colon ? colon + 1 : nameEnd;
        const wchar_t* semicolon = wcschr(cursor, L';');
        const wchar_t* valueEnd = semicolon ? semicolon : cursor + wcslen(cursor);
        declaration.value.assign(cursor, size_t(valueEnd - cursor));
        cursor = semicolon ? semicolon + 1 : valueEnd;
        TrimTrailing(declaration.name);
        Trim(declaration.value);
        Cut259(declaration.name);
        Cut259(declaration.value);
        out.push_back(std::move(declaration));
    }
    return out;
}

bool ParseCssSelector(const std::wstring& text, CssSelector& chain, bool atFront)
{
    CssSelector steps;
    size_t at = 0;
    const size_t n = text.size();
    while (at < n) {
        while (at < n && IsCssBlank(text[at]))
            ++at;
        size_t end = at;
        while (end < n && !IsCssBlank(text[end]))
            ++end;
        CssSimpleSelector step;
        size_t part = at;
        while (part < end) {
            const wchar_t mark = text[part];
            const bool marked = mark == L'#' || mark == L'.';
            size_t partEnd = part + 1;
            while (partEnd < end && text[partEnd] != L'#' && text[partEnd] != L'.')
                ++partEnd;
            const size_t bodyStart = marked ? part + 1 : part;
            std::wstring body = text.substr(bodyStart, partEnd - bodyStart);
            Cut259(body);
            if (marked && body.size() >= 2)
                (mark == L'#' ? step.id : step.className) = std::move(body);
            else if (!body.empty())
                step.element = std::move(body);
            part = partEnd;
        }
        if (!step.IsEmpty())
            steps.push_back(std::move(step));
        at = end;
    }
    if (steps.empty())
        return false;
    if (atFront)
        chain.insert(chain.begin(), steps.begin(), steps.end());
    else
        chain.insert(chain.end(), steps.begin(), steps.end());
    return true;
}

bool MatchCssRules(const std::vector<CssSimpleSelector>& chain, const CssStyleSheet& sheet, CssDeclarations& out)
{
    bool matched = false;
    for (size_t k = 1; k <= chain.size(); ++k) {
        for (const CssRule& rule : sheet.rules) {
            for (const CssSelector& selector : rule.selectors) {
                if (SelectorMatchesProbe(selector, chain, k)) {
                    MergeMatchingDeclarations(rule.declarations, out);
                    matched = true;
                }
            }
        }
    }
    return matched;
}

bool IsDisplayNone(const CssDeclarations& declarations)
{
    for (const CssDeclaration& declaration : declarations) {
        if (SameTextNoCase(declaration.name.c_str(), L"display") &&
            declaration.value.find(L"none") != std::wstring::npos)
            return true;
    }
    return false;
}

CssListKind GetListStyleKind(const std::wstring& styleText, const std::vector<CssSimpleSelector>& chain,
                             const CssStyleSheet& sheet, CssListKind fallback)
{
    CssDeclarations declarations;
    if (!styleText.empty())
        declarations = ParseCssDeclarations(styleText);
    else
        MatchCssRules(chain, sheet, declarations);
    for (const CssDeclaration& declaration : declarations) {
        const wchar_t* name = declaration.name.c_str();
        if (!SameTextNoCase(name, L"list-style-type") && !SameTextNoCase(name, L"list-style"))
            continue;
        const wchar_t* value = declaration.value.c_str();
        static const struct {
            const wchar_t* value;
            CssListKind kind;
        } kKinds[] = {{L"none", kListNone},
                      {L"decimal", kListDecimal},
                      {L"upper-roman", kListUpperRoman},
                      {L"lower-roman", kListUpperRoman},
                      {L"lower-alpha", kListLowerLetter},
                      {L"lower-latin", kListLowerLetter},
                      {L"upper-alpha", kListUpperLetter},
                      {L"upper-latin", kListUpperLetter},
                      {L"circle", kListBullet},
                      {L"disc", kListBullet}};
        for (const auto& entry : kKinds) {
            if (SameTextNoCase(value, entry.value))
                return entry.kind;
        }
        return fallback;
    }
    return fallback;
}

void ApplyCssDeclarations(const CssDeclarations& declarations, BlockStyle& format, bool blockLevel)
{
    CharStyle& character = format.character;
    for (const CssDeclaration& declaration : declarations) {
        const wchar_t* name = declaration.name.c_str();
        const std::wstring& value = declaration.value;
        const wchar_t* v = value.c_str();
        if (SameTextNoCase(name, L"text-align")) {
            if (!blockLevel)
                continue;
            if (SameTextNoCase(v, L"justify"))
                SetOptionalInt(format.alignment, 3);
            else if (SameTextNoCase(v, L"left"))
                SetOptionalInt(format.alignment, 0);
            else if (SameTextNoCase(v, L"right"))
                SetOptionalInt(format.alignment, 1);
            else if (SameTextNoCase(v, L"center"))
                SetOptionalInt(format.alignment, 2);
        } else if (SameTextNoCase(name, L"font-family")) {
            SetFontNames(character, SplitFontFamilyList(value));
        } else if (SameTextNoCase(name, L"font-size")) {
            SetOptionalFloat(character.size, float(ParseCssFontSize(value)));
        } else if (SameTextNoCase(name, L"color")) {
            SetColorFromText(character.color, value);
        } else if (SameTextNoCase(name, L"background-color") || SameTextNoCase(name, L"background")) {
            if (!SameTextNoCase(v, L"transparent"))
                SetColorFromText(blockLevel ? format.background : character.background, value);
        } else if (SameTextNoCase(name, L"font-weight")) {
            if (SameTextNoCase(v, L"bold"))
                SetOptionalByte(character.bold, 1);
        } else if (SameTextNoCase(name, L"font-style")) {
            if (SameTextNoCase(v, L"italic"))
                SetOptionalByte(character.italic, 1);
        } else if (SameTextNoCase(name, L"text-decoration")) {
            if (SameTextNoCase(v, L"underline"))
                SetOptionalByte(character.underline, 1);
            else if (SameTextNoCase(v, L"line-through"))
                SetOptionalByte(character.strike, 1);
        } else if (SameTextNoCase(name, L"font")) {
            ApplyFontShorthand(value, character);
        }
    }
}

std::vector<std::wstring> SplitFontFamilyList(const std::wstring& text)
{
    std::vector<std::wstring> names;
    size_t at = 0;
    const size_t n = text.size();
    while (at < n) {
        while (at < n && (IsCssBlank(text[at]) || text[at] == L','))
            ++at;
        if (at >= n)
            break;
        const wchar_t quote = text[at];
        if (quote == L'"' || quote == L'\'') {
            const size_t close = text.find(quote, at + 1);
            if (close == std::wstring::npos)
                break;
            names.push_back(text.substr(at + 1, close - at - 1));
            at = close + 1;
            const size_t comma = text.find(L',', at);
            at = comma == std::wstring::npos ? n : comma + 1;
        } else {
            size_t comma = text.find(L',', at);
            if (comma == std::wstring::npos)
                comma = n;
            std::wstring name = text.substr(at, comma - at);
            TrimTrailing(name);
            if (!name.empty())
                names.push_back(std::move(name));
            at = comma + 1;
        }
        if (!names.empty())
            Cut259(names.back());
    }
    return names;
}

double ParseCssFontSize(const std::wstring& text)
{
    const double number = LeadingNumber(text);
    if (text.find(L'%') != std::wstring::npos)
        return number * 0.01 * 12;
    if (ContainsNoCase(text, L"em"))
        return number * 12;
    return number;
}

bool ParseCssColor(const std::wstring& text, wchar_t* out)
{
    out[0] = 0;
    const wchar_t* t = text.c_str();
    if (t[0] == L'#') {
        size_t digits = 0;
        while (digits < 7 && iswxdigit(t[1 + digits]))
            ++digits;
        if (digits >= 6) {
            wmemcpy(out, t + 1, 6);
            out[6] = 0;
            return true;
        }
        if (digits == 3) {
            for (int i = 0; i < 3; ++i)
                out[i * 2] = out[i * 2 + 1] = t[1 + i];
            out[6] = 0;
            return true;
        }
        return false;
    }
    if ((t[0] == L'r' || t[0] == L'R') && (t[1] == L'g' || t[1] == L'G') && (t[2] == L'b' || t[2] == L'B')) {
        const wchar_t* c = t + 3;
        while (*c == L' ' || *c == L'\t')
            ++c;
        if (*c != L'(')
            return false;
        ++c;
        int parts[3];
        for (int i = 0; i < 3; ++i) {
            const wchar_t end = i < 2 ? L',' : L')';
            int value = 0;
            int count = 0;
            while (*c >= L'0' && *c <= L'9') {
                value = value * 10 + (*c - L'0');
                if (value > 255)
                    return false;
                ++c;
                ++count;
            }
            if (count == 0 || *c != end)
                return false;
            ++c;
            parts[i] = value;
        }
        FormatColorHex(out, uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2]));
        return true;
    }
    return LookupColorName(text, out);
}

bool LookupColorName(const std::wstring& name, wchar_t* out)
{
    out[0] = 0;
    if (name.empty() || name.size() > kCssTextLimit)
        return false;
    for (const NamedColor& entry : kColorNames) {
        if (SameTextNoCase(entry.name, name.c_str())) {
            FormatColorHex(out, uint8_t(entry.value >> 16), uint8_t(entry.value >> 8), uint8_t(entry.value));
            return true;
        }
    }
    return false;
}

uint32_t ColorTextToValue(const wchar_t* hex)
{
    uint32_t rgb = 0;
    for (int i = 0; i < 6; ++i) {
        const wchar_t c = hex[i];
        const uint32_t digit = c >= L'0' && c <= L'9'   ? uint32_t(c - L'0')
                               : c >= L'a' && c <= L'f' ? uint32_t(c - L'a' + 10)
                               : c >= L'A' && c <= L'F' ? uint32_t(c - L'A' + 10)
                                                        : 0u;
        rgb = (rgb << 4) | digit;
    }
    // OptionalColor keeps red in the lowest byte.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}
