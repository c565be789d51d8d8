#include "foundation/text/TextHelpers.h"

#include <cstring>
#include <cwchar>
#include <cwctype>

wchar_t* CopyWideString(const wchar_t* source, wchar_t* destination)
{
    return std::wcscpy(destination, source);
}

char* CopyNarrowString(const char* source, char* destination)
{
    return std::strcpy(destination, source);
}

wchar_t* AppendWideString(wchar_t* destination, const wchar_t* source)
{
    return std::wcscat(destination, source);
}

int CompareWideStringsN(const wchar_t* a, const wchar_t* b, uint32_t count)
{
    return std::wcsncmp(a, b, count);
}

namespace {

template <typename Unsigned, typename Char>
int CompareOrdinal(const Char* a, const Char* b)
{
    for (;; ++a, ++b) {
        Unsigned x = static_cast<Unsigned>(*a);
        Unsigned y = static_cast<Unsigned>(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// Forwards, unit by unit: a destination at or before the source in the same buffer is safe.
template <typename Char>
uint32_t CopyBounded(Char* destination, const Char* source, size_t count, uint32_t capacity)
{
    if (capacity == 0)
        return 0;
    uint32_t copied = 0;
    if (source) {
        while (copied + 1 < capacity && copied < count && source[copied]) {
            destination[copied] = source[copied];
            ++copied;
        }
    }
    destination[copied] = 0;
    return copied;
}

template <typename Char>
int64_t TextToInt64(const Char* text)
{
    while (*text >= 1 && *text <= 32)
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    const uint64_t maximum = 9223372036854775807ull;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        uint64_t digit = static_cast<uint64_t>(*text - '0');
        if (value > (maximum - digit) / 10) {
            value = maximum;
            break;
        }
        value = value * 10 + digit;
    }
    int64_t result = static_cast<int64_t>(value);
    return negative ? -result : result;
}

} // namespace

int CompareWideStrings(const wchar_t* a, const wchar_t* b)
{
    return CompareOrdinal<uint16_t>(a, b);
}

int CompareTextA(const char* a, const char* b)
{
    return CompareOrdinal<unsigned char>(a, b);
}

uint32_t CopyToBufferA(char* destination, const char* source, uint32_t capacity)
{
    return CopyBounded(destination, source, SIZE_MAX, capacity);
}

uint32_t CopyToBufferW(wchar_t* destination, const wchar_t* source, uint32_t capacity)
{
    return CopyBounded(destination, source, SIZE_MAX, capacity);
}

uint32_t CopyRunToBufferA(char* destination, const char* source, size_t count, uint32_t capacity)
{
    return CopyBounded(destination, source, count, capacity);
}

uint32_t CopyRunToBufferW(wchar_t* destination, const wchar_t* source, size_t count, uint32_t capacity)
{
    return CopyBounded(destination, source, count, capacity);
}

wchar_t* IntToTextW(int value, wchar_t* buffer)
{
    wchar_t digits[12];
    int count = 0;
    // Work on the magnitude as unsigned so that INT_MIN has one.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    wchar_t* out = buffer;
    if (value < 0)
        *out++ = L'-';
    while (count)
        *out++ = digits[--count];
    *out = 0;
    return buffer;
}

int64_t TextToInt64W(const wchar_t* text)
{
    return TextToInt64(text);
}

int64_t TextToInt64A(const char* text)
{
    return TextToInt64(text);
}

char* UIntToTextA(uint32_t value, char* buffer, int base)
{
    if (base < 2 || base > 36)
        base = 10;
    int count = 0;
    do {
        uint32_t digit = value % static_cast<uint32_t>(base);
        buffer[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        value /= static_cast<uint32_t>(base);
    } while (value);
    buffer[count] = 0;
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
        char c = buffer[i];
        buffer[i] = buffer[j];
        buffer[j] = c;
    }
    return buffer;
}

bool IsAsciiAlnum(wchar_t unit)
{
    return (unit >= L'0' && unit <= L'9') || IsAsciiLetter(unit);
}

bool IsAsciiLetter(wchar_t unit)
{
    return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z');
}

bool IsLineBreakChar(wchar_t unit)
{
    return unit == 13 || unit == 10;
}

bool IsCharInSetW(wchar_t unit, const wchar_t* set)
{
    for (; *set; ++set)
        if (*set == unit)
            return true;
    return false;
}

namespace {

template <typename Unit>
bool IsAllDigits(const Unit* text)
{
    if (!*text)
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

} // namespace

bool IsAllDigitsW(const wchar_t* text)
{
    return IsAllDigits(text);
}

bool IsDigitsA(const char* text)
{
    return IsAllDigits(text);
}

bool IsDecimalNumberW(const wchar_t* text)
{
    if (*text == L'-')
        ++text;
    bool digits = false;
    bool dot = false;
    for (; *text; ++text) {
        if (*text >= L'0' && *text <= L'9') {
            digits = true;
        } else if (*text == L'.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    return digits;
}

namespace {

void TrimLeadingWhere(wchar_t* text, bool (*trimmed)(wchar_t))
{
    wchar_t* start = text;
    while (*start && trimmed(*start))
        ++start;
    if (start != text)
        std::wmemmove(text, start, std::wcslen(start) + 1);
}

uint32_t TrimTrailingWhere(wchar_t* text, bool (*trimmed)(wchar_t))
{
    size_t end = std::wcslen(text);
    while (end > 0 && trimmed(text[end - 1]))
        --end;
    text[end] = 0;
    return static_cast<uint32_t>(end);
}

bool IsSpace(wchar_t unit)
{
    return unit == 32;
}

bool IsWhitespace(wchar_t unit)
{
    return unit >= 1 && unit <= 32;
}

bool IsControl(wchar_t unit)
{
    return unit < 32;
}

} // namespace

void TrimLeadingSpacesW(wchar_t* text)
{
    TrimLeadingWhere(text, IsSpace);
}

void TrimTrailingSpacesW(wchar_t* text)
{
    TrimTrailingWhere(text, IsSpace);
}

void TrimSpacesW(wchar_t* text)
{
    TrimTrailingWhere(text, IsSpace);
    TrimLeadingWhere(text, IsSpace);
}

void TrimLeadingWhitespaceW(wchar_t* text)
{
    TrimLeadingWhere(text, IsWhitespace);
}

uint32_t TrimTrailingWhitespaceW(wchar_t* text)
{
    return TrimTrailingWhere(text, IsWhitespace);
}

uint32_t TrimTrailingControlW(wchar_t* text)
{
    return TrimTrailingWhere(text, IsControl);
}

void ReplaceChar(wchar_t* text, wchar_t from, wchar_t to)
{
    for (; *text; ++text)
        if (*text == from)
            *text = to;
}

void RemoveCharW(wchar_t* text, wchar_t unit)
{
    wchar_t* out = text;
    for (; *text; ++text)
        if (*text != unit)
            *out++ = *text;
    *out = 0;
}

void RemoveAllInBuffer(wchar_t* buffer, const wchar_t* find)
{
    size_t findLength = std::wcslen(find);
    if (findLength == 0)
        return;
    wchar_t* at = buffer;
    while ((at = std::wcsstr(at, find)) != nullptr)
        std::wmemmove(at, at + findLength, std::wcslen(at + findLength) + 1);
}

void StripMenuAmpersands(const wchar_t* source, wchar_t* destination)
{
    uint32_t count = 0;
    while (*source && count < 259) {
        if (*source == L'&') {
            ++source;
            if (*source != L'&')
                continue; // a single mark: dropped
        }
        destination[count++] = *source++;
    }
    destination[count] = 0;
}

const wchar_t* FindNoCaseW(const wchar_t* text, const wchar_t* find)
{
    if (!*find)
        return text;
    for (; *text; ++text) {
        size_t i = 0;
        while (find[i] && text[i] && std::towupper(text[i]) == std::towupper(find[i]))
            ++i;
        if (!find[i])
            return text;
    }
    return nullptr;
}
