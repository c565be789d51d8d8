#include "docconvert/DocTextHelpers.h"

#include "foundation/files/TempNames.h"
#include "foundation/files/Paths.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/text/Utf8Codec.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cwchar>

void FormatColorHex(wchar_t* out, uint8_t r, uint8_t g, uint8_t b)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    const uint8_t parts[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        out[i * 2] = kDigits[parts[i] >> 4];
        out[i * 2 + 1] = kDigits[parts[i] & 15];
    }
    out[6] = 0;
}

bool IsHexColorText(const wchar_t* text)
{
    if (!text)
        return false;
    for (int i = 0; i < 6; ++i) {
        const wchar_t c = text[i];
        if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f')))
            return false;
    }
    return text[6] == 0;
}

bool SameTextNoCase(const wchar_t* a, const wchar_t* b)
{
    for (size_t i = 0;; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= 128 || y >= 128)
            return _wcsicmp(a + i, b + i) == 0;
        if (x >= L'A' && x <= L'Z')
            x += L'a' - L'A';
        if (y >= L'A' && y <= L'Z')
            y += L'a' - L'A';
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

const wchar_t* AliasFontName(const wchar_t* name)
{
    if (!name)
        return L"";
    if (SameTextNoCase(name, L"MS Sans Serif"))
        return L"Microsoft Sans Serif";
    if (SameTextNoCase(name, L"MS Serif"))
        return L"Microsoft Serif";
    return name;
}

uint32_t HashName(const wchar_t* text)
{
    uint32_t h = 0;
    for (const wchar_t* c = text; c && *c; ++c) {
        h += uint16_t(*c);
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

namespace {

template <typename Char>
Char* FormatRoman(Char* buffer, int32_t n)
{
    static const int32_t kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char* const kSymbols[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
    Char* at = buffer;
    // Numbers beyond 3999 would need more than the buffer holds; they are written as thousands of M up
    // to a bound.
    if (n > 30999)
        n = 30999;
    for (int i = 0; i < 13 && n > 0; ++i) {
        while (n >= kValues[i]) {
            for (const char* s = kSymbols[i]; *s; ++s)
                *at++ = Char(*s);
            n -= kValues[i];
        }
    }
    *at = 0;
    return buffer;
}

} // namespace

wchar_t* FormatRomanWide(wchar_t* buffer, int32_t n)
{
    return FormatRoman(buffer, n);
}

char* FormatRomanNarrow(char* buffer, int32_t n)
{
    return FormatRoman(buffer, n);
}

void ReplaceAllNarrow(std::string& text, const char* find, const char* replacement)
{
    const size_t findLength = std::strlen(find);
    if (!findLength)
        return;
    const size_t replacementLength = std::strlen(replacement);
    size_t at = 0;
    while ((at = text.find(find, at, findLength)) != std::string::npos) {
        text.replace(at, findLength, replacement, replacementLength);
        at += replacementLength;
    }
}

void TrimTrailingBlanksNarrow(char* text)
{
    size_t length = std::strlen(text);
    while (length && uint8_t(text[length - 1]) <= 32)
        text[--length] = 0;
}

bool IsLineBreakByte(char c)
{
    return c == '\r' || c == '\n';
}

int SkipLine(const char*& cursor)
{
    while (*cursor && !IsLineBreakByte(*cursor))
        ++cursor;
    if (!*cursor)
        return 0;
    const char first = *cursor++;
    if (IsLineBreakByte(*cursor) && *cursor != first) {
        ++cursor;
        return 2;
    }
    return 1;
}

void ReadLineToBuffer(const char*& cursor, char* buffer)
{
    size_t kept = 0;
    while (*cursor && !IsLineBreakByte(*cursor)) {
        if (kept < 259)
            buffer[kept++] = *cursor;
        ++cursor;
    }
    buffer[kept] = 0;
}

void ReadLine(std::string& out, const char*& cursor)
{
    const char* start = cursor;
    while (*cursor && !IsLineBreakByte(*cursor))
        ++cursor;
    out.assign(start, size_t(cursor - start));
    SkipLine(cursor);
}

bool WriteTextLine(HANDLE file, const char* text)
{
    DWORD written = 0;
    const DWORD length = DWORD(std::strlen(text));
    if (length && (!WriteFile(file, text, length, &written, nullptr) || written != length))
        return false;
    return WriteFile(file, "\r\n", 2, &written, nullptr) && written == 2;
}

HANDLE CreateScratchFile()
{
    wchar_t path[kPathChars];
    MakeTempFilePath(path);
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

bool FontDescEquals(const LFontDesc& a, const LFontDesc& b)
{
    return std::wcscmp(a.faceName, b.faceName) == 0 && std::fabs(a.size - b.size) <= FLT_EPSILON && a.unit == b.unit &&
           std::fabs(a.factor - b.factor) <= FLT_EPSILON && a.style == b.style;
}

void AppendUtf8(std::string& out, const wchar_t* text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t cp = uint16_t(text[i]);
        if (cp < 0x80) {
            out.push_back(char(cp));
            continue;
        }
        if (utf8::IsHighSurrogate(cp) && i + 1 < count && utf8::IsLowSurrogate(uint16_t(text[i + 1]))) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (uint16_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        uint8_t bytes[4];
        const int n = utf8::EncodeCodePoint(cp, bytes);
        out.append(reinterpret_cast<const char*>(bytes), size_t(n));
    }
}

void CutToNameLimit(std::wstring& text)
{
    if (text.size() > kDocNameLimit)
        text.resize(kDocNameLimit);
}

std::wstring CutToNameLimit(const wchar_t* text)
{
    return std::wstring(text, wcsnlen(text, kDocNameLimit));
}
