#include "codecs/svg/SvgValues.h"

#include "codecs/svg/SvgNumbers.h"
#include "codecs/svg/SvgStyle.h"
#include "foundation/geometry/LMatrix4.h"
#include "imaging/ImageFileTypes.h"

#include <cwchar>

namespace {

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool ValueStartsWith(const wchar_t* text, const wchar_t* prefix)
{
    return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

// Copies text[0, count) into a zero-terminated field of 260 characters, cut to 259.
void CopyWordField(wchar_t (&field)[260], const wchar_t* text, size_t count)
{
    if (count > 259)
        count = 259;
    std::wmemcpy(field, text, count);
    field[count] = 0;
}

uint8_t ColourByte(float value)
{
    return static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF);
}

} // namespace

bool ParseColor(const wchar_t* text, LColor& target)
{
    if (!text)
        return false;
    while (*text == L' ')
        ++text;
    if (*text == L'#') {
        const size_t length = std::wcslen(text);
        int digits[6];
        for (size_t i = 1; i < length && i < 7; ++i)
            digits[i - 1] = HexDigit(text[i]);
        if (length == 4) {
            if (digits[0] < 0 || digits[1] < 0 || digits[2] < 0)
                return false;
            target = LColor{static_cast<uint32_t>(digits[0] * 17) | static_cast<uint32_t>(digits[1] * 17) << 8 |
                                    static_cast<uint32_t>(digits[2] * 17) << 16,
                            255};
            return true;
        }
        if (length == 7) {
            for (int i = 0; i < 6; ++i) {
                if (digits[i] < 0)
                    return false;
            }
            target = LColor{static_cast<uint32_t>(digits[0] * 16 + digits[1]) |
                                    static_cast<uint32_t>(digits[2] * 16 + digits[3]) << 8 |
                                    static_cast<uint32_t>(digits[4] * 16 + digits[5]) << 16,
                            255};
            return true;
        }
        return false;
    }
    if (ValueStartsWith(text, L"rgb")) {
        float values[3] = {0, 0, 0};
        int count = 0;
        if (ReadParenthesisedNumbers(text, values, 3, count) < 0)
            return false;
        target = LColor{static_cast<uint32_t>(ColourByte(values[0])) |
                                static_cast<uint32_t>(ColourByte(values[1])) << 8 |
                                static_cast<uint32_t>(ColourByte(values[2])) << 16,
                        255};
        return true;
    }
    if (ValueStartsWith(text, L"inherit"))
        return false;
    uint32_t colour = 0;
    if (!FindSvgNamedColour(text, colour))
        return false;
    target = LColor{colour, 255};
    return true;
}

bool ExtractUrlId(const wchar_t* text, LString& urlId)
{
    if (!text || !ValueStartsWith(text, L"url"))
        return false;
    const wchar_t* open = std::wcschr(text, L'(');
    const wchar_t* hash = open ? std::wcschr(open, L'#') : nullptr;
    const wchar_t* close = hash ? std::wcschr(hash, L')') : nullptr;
    if (!close)
        return false;
    const wchar_t* start = hash + 1;
    const wchar_t* end = close;
    while (start < end && *start <= L' ')
        ++start;
    while (end > start && end[-1] <= L' ')
        --end;
    urlId.AssignMid(start, 0, static_cast<int>(end - start));
    return true;
}

void ApplyTransformList(const wchar_t* text, LMatrix4& target)
{
    if (!text)
        return;
    struct Item {
        const wchar_t* name;
        int length;
        int maxNumbers;
    };
    static const Item kItems[] = {{L"matrix", 6, 6}, {L"translate", 9, 2}, {L"rotate", 6, 3},
                                  {L"scale", 5, 2},  {L"skewX", 5, 1},     {L"skewY", 5, 1}};
    const wchar_t* cursor = text;
    while (*cursor) {
        if (*cursor < L'a' || *cursor > L'z') {
            ++cursor;
            continue;
        }
        const Item* item = nullptr;
        for (const Item& candidate : kItems) {
            if (std::wcsncmp(cursor, candidate.name, static_cast<size_t>(candidate.length)) == 0) {
                item = &candidate;
                break;
            }
        }
        if (!item) {
            ++cursor;
            continue;
        }
        float v[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        const int close = ReadParenthesisedNumbers(cursor, v, item->maxNumbers, count);
        if (close < 0) {
            // Not applied; the scan goes on after the name.
            cursor += item->length;
            continue;
        }
        cursor += close;
        const int index = static_cast<int>(item - kItems);
        if (index == 0 && count == 6) {
            LMatrix4 m;
            m.SetIdentity();
            m.m[0] = v[0];
            m.m[1] = v[1];
            m.m[4] = v[2];
            m.m[5] = v[3];
            m.m[12] = v[4];
            m.m[13] = v[5];
            LMatrix4 product;
            MultiplyMatrix4x4F(m.m, target.m, product.m);
            target = product;
        } else if (index == 1 && count >= 1) {
            target.Translate(v[0], count >= 2 ? v[1] : 0.0f);
        } else if (index == 2 && count == 1) {
            target.Rotate(v[0] * 0.017453292f);
        } else if (index == 2 && count == 3) {
            target.Translate(v[1], v[2]);
            target.Rotate(v[0] * 0.017453292f);
            target.Translate(-v[1], -v[2]);
        } else if (index == 3 && count >= 1) {
            target.PreScale(v[0], count >= 2 ? v[1] : v[0]);
        }
    }
}

bool ParseOpacity(const wchar_t* text, float fontSize, uint8_t& alpha)
{
    float value = 1.0f;
    bool ok = false;
    bool percent = false;
    ParseLength(text, value, ok, percent, fontSize);
    value = value < 0 ? 0.0f : (value > 1 ? 1.0f : value);
    alpha = static_cast<uint8_t>(value * 255.0f);
    return true;
}

void ParseDashArray(const wchar_t* text, SvgStyle& style)
{
    if (!text)
        return;
    if (std::wcscmp(text, L"none") == 0) {
        style.dashStyle = 0;
        return;
    }
    float numbers[kSvgMaxDashes];
    int count = 0;
    float sum = 0;
    const wchar_t* cursor = text;
    while (count < kSvgMaxDashes && ReadNumber(cursor, numbers[count])) {
        sum += numbers[count];
        ++count;
    }
    if (count == 0 || sum == 0) {
        style.dashStyle = 0;
        return;
    }
    for (int i = 0; i < count; ++i)
        style.dashes[i] = numbers[i];
    style.dashCount = count;
    if (count % 2) {
        for (int i = 0; i < count; ++i)
            style.dashes[count + i] = numbers[i];
        style.dashCount = 2 * count;
    }
    style.dashStyle = 5;
}

void ParseAspectRatio(const wchar_t* text, SvgStyle& style)
{
    if (!text)
        return;
    const wchar_t* cursor = text;
    style.defer = 0;
    if (ValueStartsWith(cursor, L"defer")) {
        style.defer = 1;
        cursor += 5;
    }
    static const wchar_t* const kAlignments[] = {L"xMinYMin", L"xMidYMin", L"xMaxYMin", L"xMinYMid", L"xMidYMid",
                                                 L"xMaxYMid", L"xMinYMax", L"xMidYMax", L"xMaxYMax"};
    wchar_t word[260];
    SkipSvgSeparators(cursor);
    const wchar_t* start = cursor;
    while (*cursor && !IsSvgSeparator(*cursor))
        ++cursor;
    CopyWordField(word, start, static_cast<size_t>(cursor - start));
    style.alignment = 0;
    for (int i = 0; i < 9; ++i) {
        if (std::wcscmp(word, kAlignments[i]) == 0)
            style.alignment = i + 1;
    }
    SkipSvgSeparators(cursor);
    start = cursor;
    while (*cursor && !IsSvgSeparator(*cursor))
        ++cursor;
    CopyWordField(word, start, static_cast<size_t>(cursor - start));
    style.meet = std::wcscmp(word, L"slice") == 0 ? 0 : 1;
}

void ParseHref(const wchar_t* text, SvgStyle& style)
{
    if (!text)
        return;
    if (const wchar_t* data = std::wcsstr(text, L"data:image")) {
        style.embeddedPicture = 1;
        const wchar_t* subtype = data + 10;
        if (*subtype == L'/')
            ++subtype;
        const wchar_t* semicolon = std::wcschr(subtype, L';');
        const size_t length = semicolon ? static_cast<size_t>(semicolon - subtype) : std::wcslen(subtype);
        wchar_t extension[260];
        extension[0] = L'.';
        const size_t kept = length > 258 ? 258 : length;
        std::wmemcpy(extension + 1, subtype, kept);
        extension[kept + 1] = 0;
        int32_t code = -1;
        if (!GetImageFileTypeFromExtension(extension, &code) || code >= 38)
            code = -1;
        style.pictureFormat = code;
        if (semicolon && ValueStartsWith(semicolon + 1, L"base64")) {
            const wchar_t* comma = std::wcschr(semicolon, L',');
            style.reference.Assign(comma ? comma + 1 : semicolon + 7);
            style.localReference = 0;
        }
        return;
    }
    if (const wchar_t* hash = std::wcschr(text, L'#')) {
        if (hash[1]) {
            style.reference.Assign(hash + 1);
            style.localReference = 1;
        }
        return;
    }
    style.reference.Assign(text);
    style.localReference = 0;
}
