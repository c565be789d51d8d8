#include "docconvert/html/HtmlText.h"

#include "docconvert/DocTextHelpers.h"

#include <cwchar>

namespace {

bool IsTagBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The value of a numeric reference body ("65", "x41"): decimal digits, else hexadecimal after an x; 0
// when neither reads.
uint32_t ReferenceValue(const wchar_t* text, size_t length)
{
    uint32_t value = 0;
    size_t i = 0;
    while (i < length && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + uint32_t(text[i] - L'0');
        if (value > 0x10FFFF)
            return 0xFFFD;
        ++i;
    }
    if (value > 0)
        return value;
    if (length < 2 || (text[0] != L'x' && text[0] != L'X'))
        return 0;
    for (i = 1; i < length && iswxdigit(text[i]); ++i) {
        const wchar_t c = text[i];
        value = value * 16 + uint32_t(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
        if (value > 0x10FFFF)
            return 0xFFFD;
    }
    return value;
}

} // namespace

std::wstring HtmlTagName(const std::wstring& piece)
{
    size_t start = piece.find(L'<');
    start = start == std::wstring::npos ? 0 : start + 1;
    size_t end = start;
    while (end < piece.size() && !IsTagBlank(piece[end]) && piece[end] != L'>')
        ++end;
    return piece.substr(start, end - start);
}

std::wstring GetTagAttribute(const std::wstring& piece, const wchar_t* name)
{
    const bool style = SameTextNoCase(name, L"style");
    size_t at = piece.find(L'<');
    at = at == std::wstring::npos ? 0 : at + 1;
    std::wstring buffer;
    bool found = false;
    bool inDouble = false;
    bool inSingle = false;
    for (; at < piece.size(); ++at) {
        const wchar_t c = piece[at];
        if (!found) {
            if (c == L'"' && !inSingle) {
                inDouble = !inDouble;
            } else if (c == L'\'' && !inDouble) {
                inSingle = !inSingle;
            } else if (IsTagBlank(c) && !inDouble && !inSingle) {
                buffer.clear();
            } else if (c == L'>') {
                buffer.clear();
                inDouble = false;
            } else if (c == L'=') {
                if (SameTextNoCase(buffer.c_str(), name)) {
                    found = true;
                    buffer.clear();
                    inDouble = inSingle = false;
                }
            } else {
                buffer += c;
            }
            continue;
        }
        if (c == L'"' && !inSingle) {
            if (inDouble)
                return buffer;
            inDouble = true;
        } else if (c == L'\'' && !inDouble) {
            if (inSingle)
                return buffer;
            inSingle = true;
        } else if (IsTagBlank(c) && !inDouble && !inSingle) {
            if (!style)
                return buffer;
        } else if (c == L'>') {
            if (!style)
                return buffer;
            inDouble = false;
        } else {
            buffer += c;
        }
    }
    return found ? buffer : std::wstring();
}

std::wstring GetFirstAttributeName(const std::wstring& piece)
{
    const size_t blank = piece.find(L' ');
    if (blank == std::wstring::npos)
        return std::wstring();
    std::wstring name;
    for (size_t i = blank + 1; i < piece.size() && piece[i] != L'='; ++i) {
        if (!IsTagBlank(piece[i]))
            name += piece[i];
    }
    return name;
}

std::wstring DecodeHtmlEntities(const std::wstring& text)
{
    static const struct {
        const wchar_t* entity;
        wchar_t character;
    } kEntities[] = {{L"&nbsp;", 0x00A0},  {L"&amp;", L'&'},     {L"&lsquo;", 0x2018}, {L"&rsquo;", 0x2019},
                     {L"&ldquo;", 0x201C}, {L"&rdquo;", 0x201D}, {L"&#39;", L'\''},    {L"&quot;", L'"'},
                     {L"&lt;", L'<'},      {L"&gt;", L'>'}};
    std::wstring out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c == L'&' && i + 1 < n) {
            bool named = false;
            for (const auto& entry : kEntities) {
                const size_t length = wcslen(entry.entity);
                if (text.compare(i, length, entry.entity) == 0) {
                    out += entry.character;
                    i += length - 1;
                    named = true;
                    break;
                }
            }
            if (named)
                continue;
            if (text[i + 1] == L'#') {
                size_t end = text.find(L';', i);
                const size_t stop = end == std::wstring::npos ? n : end;
                // References longer than any real one are dropped whole.
                if (stop - i > 259) {
                    i = end == std::wstring::npos ? n : end;
                    continue;
                }
                uint32_t value = ReferenceValue(text.c_str() + i + 2, stop - i - 2);
                if (value > 0) {
                    if (value == 160)
                        value = 32;
                    if (value >= 0x10000) {
                        value -= 0x10000;
                        out += wchar_t(0xD800 + (value >> 10));
                        out += wchar_t(0xDC00 + (value & 0x3FF));
                    } else {
                        out += wchar_t(value);
                    }
                    i = end == std::wstring::npos ? n : end;
                    continue;
                }
            }
        }
        if (c == 0x00A0)
            out += L' ';
        else if (c != 0xFFFC)
            out += c;
    }
    return out;
}
