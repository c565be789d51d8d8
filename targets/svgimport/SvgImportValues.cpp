#include "targets/svgimport/SvgImportValues.h"

#include "foundation/markup/LXmlNode.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The attribute's value when present, else null.
const wchar_t* PresentValue(const LXmlNode& element, const wchar_t* name)
{
    const wchar_t* value = element.GetAttribute(name, nullptr);
    return value && value[0] ? value : nullptr;
}

void CopyCut(wchar_t* out, const wchar_t* from, size_t count)
{
    if (count > kSvgImportTextSize - 1)
        count = kSvgImportTextSize - 1;
    std::wmemcpy(out, from, count);
    out[count] = 0;
}

std::wstring WithoutBlanks(const wchar_t* text)
{
    std::wstring out;
    for (const wchar_t* walk = text; *walk; ++walk) {
        if (*walk > L' ')
            out.push_back(*walk);
    }
    return out;
}

int32_t ReadInteger(const wchar_t* text)
{
    const long value = std::wcstol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ReadDecimal(const wchar_t* text)
{
    return std::wcstof(text, nullptr);
}

// Calls take on every non-empty piece between delimiter characters.
template <typename Take>
void ForEachPiece(const std::wstring& text, const wchar_t* delimiters, Take take)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start)
            take(text.substr(start, end - start));
        start = end + 1;
    }
}

template <typename T>
bool SetListValue(LArray<T>& list, uint32_t index, T value)
{
    if (index >= list.count && !list.SetCount(index + 1))
        return false;
    list[index] = value;
    return true;
}

template <typename T>
bool AppendListValue(LArray<T>& list, T value)
{
    return SetListValue(list, list.count, value);
}

} // namespace

bool GetAttrText(const LXmlNode& element, const wchar_t* name, wchar_t* buffer)
{
    const wchar_t* value = PresentValue(element, name);
    if (!value)
        return false;
    CopyCut(buffer, value, std::wcslen(value));
    return true;
}

bool GetAttrString(const LXmlNode& element, const wchar_t* name, LString& value)
{
    const wchar_t* text = PresentValue(element, name);
    return text && value.Assign(text);
}

bool GetAttrInt(const LXmlNode& element, const wchar_t* name, int32_t& result, const wchar_t* delimiter)
{
    const wchar_t* value = PresentValue(element, name);
    if (!value)
        return false;
    std::wstring text(value);
    if (delimiter && delimiter[0]) {
        text = text.substr(0, text.find_first_of(delimiter));
        if (text.empty())
            return false;
    }
    result = ReadInteger(text.c_str());
    return true;
}

bool GetAttrIntList(const LXmlNode& element, const wchar_t* name, LArray<int32_t>& list, const wchar_t* delimiters)
{
    const wchar_t* value = PresentValue(element, name);
    if (!value)
        return false;
    bool any = false;
    ForEachPiece(value, delimiters, [&](const std::wstring& piece) {
        if (AppendListValue(list, ReadInteger(piece.c_str())))
            any = true;
    });
    return any;
}

bool GetAttrFloat(const LXmlNode& element, const wchar_t* name, float& result)
{
    const wchar_t* value = PresentValue(element, name);
    if (!value)
        return false;
    result = ReadDecimal(value);
    return true;
}

bool GetAttrFloatList(const LXmlNode& element, const wchar_t* name, LArray<float>& list, const wchar_t* delimiters)
{
    const wchar_t* value = PresentValue(element, name);
    if (!value)
        return false;
    const bool spaceOnly = delimiters[0] == L' ' && delimiters[1] == 0;
    const std::wstring text = spaceOnly ? std::wstring(value) : WithoutBlanks(value);
    bool any = false;
    ForEachPiece(text, delimiters, [&](const std::wstring& piece) {
        if (AppendListValue(list, ReadDecimal(piece.c_str())))
            any = true;
    });
    return any;
}

bool IsStampKind(const LXmlNode& element, const wchar_t* kind)
{
    const wchar_t* value = PresentValue(element, L"qib:stamp");
    return value && std::wcscmp(value, kind) == 0;
}

bool GetUrlReference(const LXmlNode& element, const wchar_t* name, wchar_t* function, wchar_t* reference)
{
    const wchar_t* value = PresentValue(element, name);
    if (!value)
        return false;
    const wchar_t* open = std::wcschr(value, L'(');
    if (!open) {
        CopyCut(function, value, std::wcslen(value));
        reference[0] = 0;
        return true;
    }
    CopyCut(function, value, static_cast<size_t>(open - value));
    const wchar_t* close = std::wcschr(open + 1, L')');
    const size_t length = close ? static_cast<size_t>(close - open - 1) : std::wcslen(open + 1);
    CopyCut(reference, open + 1, length);
    return true;
}

bool ParseFunctionArgs(const wchar_t* text, const wchar_t* function, LArray<float>& list)
{
    if (!text || !function || !function[0])
        return false;
    const wchar_t* found = std::wcsstr(text, function);
    if (!found)
        return false;
    const std::wstring rest = WithoutBlanks(found + std::wcslen(function));
    const size_t open = rest.find(L'(');
    if (open == std::wstring::npos)
        return list.count > 0;
    const size_t next = rest.find(L'(', open + 1);
    const std::wstring arguments =
            rest.substr(open + 1, next == std::wstring::npos ? std::wstring::npos : next - open - 1);
    uint32_t index = 0;
    ForEachPiece(arguments, L",", [&](const std::wstring& piece) {
        if (SetListValue(list, index, ReadDecimal(piece.c_str())))
            ++index;
    });
    return list.count > 0;
}

bool ParseRgbColourText(const wchar_t* value, LColor& colour)
{
    if (!value)
        return false;
    std::wstring text = WithoutBlanks(value);
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    if (text.find(L"rgb(") == std::wstring::npos && text.find(L"rgba(") == std::wstring::npos)
        return false;
    const size_t open = text.find(L'(');
    const size_t next = text.find(L'(', open + 1);
    const std::wstring arguments =
            text.substr(open + 1, next == std::wstring::npos ? std::wstring::npos : next - open - 1);
    if (arguments.empty())
        return false;
    // The pieces between commas, empty ones kept, so that a missing component is seen.
    std::wstring pieces[4];
    size_t count = 0, start = 0;
    while (count < 4) {
        const size_t comma = arguments.find(L',', start);
        pieces[count++] = arguments.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (count < 3 || pieces[0].empty() || pieces[1].empty() || pieces[2].empty())
        return false;
    const uint32_t red = static_cast<uint32_t>(ReadInteger(pieces[0].c_str())) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(ReadInteger(pieces[1].c_str())) & 0xFFu;
    const uint32_t blue = static_cast<uint32_t>(ReadInteger(pieces[2].c_str())) & 0xFFu;
    uint8_t alpha = colour.alpha;
    if (count == 4) {
        const std::wstring fourth = pieces[3].substr(0, pieces[3].find(L')'));
        if (fourth.empty())
            return false;
        alpha = static_cast<uint8_t>(ReadInteger(fourth.c_str()) & 0xFF);
    }
    colour.colour = red | (green << 8) | (blue << 16);
    colour.alpha = alpha;
    return true;
}

bool ParseRgbColour(const LXmlNode& element, const wchar_t* name, LColor& colour)
{
    return ParseRgbColourText(PresentValue(element, name), colour);
}

uint8_t AlphaFromOpacity(float opacity)
{
    const float scaled = std::round(opacity * 255.0f);
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

uint8_t GetAttrAlpha(const LXmlNode& element, const wchar_t* name, float defaultOpacity)
{
    float opacity = defaultOpacity;
    GetAttrFloat(element, name, opacity);
    return AlphaFromOpacity(opacity);
}

bool ReadTransform(const LXmlNode& element, LPointF& translation, LPointF& scale, float& rotation)
{
    const wchar_t* value = PresentValue(element, L"transform");
    if (!value)
        return false;
    LArray<float> values;
    if (ParseFunctionArgs(value, L"rotate", values))
        rotation = values[0];
    values.SetCount(0);
    if (ParseFunctionArgs(value, L"translate", values) && values.count >= 2)
        translation = LPointF{values[0], values[1]};
    values.SetCount(0);
    if (ParseFunctionArgs(value, L"scale", values) && values.count >= 2)
        scale = LPointF{values[0], values[1]};
    return true;
}
