#include "codecs/svg/SvgNumbers.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr int kNumberBuffer = 260;

// Collects the number characters at cursor under the sign and point rules into buffer (at most 259
// kept) and moves past them. stopBeforeEm leaves "em"/"ex" for the unit reader.
void CollectNumber(const wchar_t*& cursor, wchar_t (&buffer)[kNumberBuffer], bool stopBeforeEm)
{
    int kept = 0;
    bool pointSeen = false;
    wchar_t previous = 0;
    for (;;) {
        const wchar_t c = *cursor;
        if (!IsSvgNumberChar(c))
            break;
        if (c == L'+' || c == L'-') {
            if (kept != 0 && previous != L'e' && previous != L'E')
                break;
        } else if (c == L'.') {
            if (pointSeen)
                break;
            pointSeen = true;
        } else if (stopBeforeEm && (c == L'e' || c == L'E') && (cursor[1] == L'm' || cursor[1] == L'x')) {
            break;
        }
        if (kept < kNumberBuffer - 1)
            buffer[kept] = c;
        ++kept;
        previous = c;
        ++cursor;
    }
    buffer[kept < kNumberBuffer - 1 ? kept : kNumberBuffer - 1] = 0;
}

// The longest valid prefix; false when nothing converts or the value is not finite.
bool ConvertNumber(const wchar_t* text, float& value)
{
    wchar_t* end = nullptr;
    const double converted = std::wcstod(text, &end);
    if (end == text || !std::isfinite(converted) || std::fabs(converted) > 3.4e38)
        return false;
    value = static_cast<float>(converted);
    return true;
}

} // namespace

bool ReadNumber(const wchar_t*& cursor, float& value)
{
    if (!cursor)
        return false;
    SkipSvgSeparators(cursor);
    if (!*cursor || !IsSvgNumberChar(*cursor))
        return false;
    wchar_t buffer[kNumberBuffer];
    CollectNumber(cursor, buffer, false);
    if (!ConvertNumber(buffer, value))
        return false;
    SkipSvgSeparators(cursor);
    return true;
}

bool ReadNumbers(const wchar_t*& cursor, int count, float* values)
{
    for (int i = 0; i < count; ++i) {
        if (!ReadNumber(cursor, values[i]))
            return false;
    }
    return true;
}

int ReadParenthesisedNumbers(const wchar_t* text, float* values, int maxCount, int& count)
{
    count = 0;
    const wchar_t* open = std::wcschr(text, L'(');
    if (!open)
        return -1;
    const wchar_t* close = std::wcschr(open + 1, L')');
    if (!close)
        return -1;
    for (const wchar_t* walk = open + 1; walk < close;) {
        if (!IsSvgNumberChar(*walk)) {
            ++walk;
            continue;
        }
        wchar_t buffer[kNumberBuffer];
        int kept = 0;
        while (walk < close && IsSvgNumberChar(*walk)) {
            if (kept < kNumberBuffer - 1)
                buffer[kept++] = *walk;
            ++walk;
        }
        buffer[kept] = 0;
        float value = 0;
        if (!ConvertNumber(buffer, value))
            continue;
        if (count >= maxCount)
            return -1;
        values[count++] = value;
    }
    return static_cast<int>(close - text);
}

int ParseLength(const wchar_t* text, float& target, bool& success, bool& percent, float fontSize, int resolution)
{
    success = false;
    percent = false;
    if (!text)
        return 0;
    const wchar_t* cursor = text;
    SkipSvgSeparators(cursor);
    if (!*cursor || !IsSvgNumberChar(*cursor))
        return static_cast<int>(cursor - text);
    wchar_t buffer[kNumberBuffer];
    CollectNumber(cursor, buffer, true);
    float value = 0;
    if (!ConvertNumber(buffer, value))
        return static_cast<int>(cursor - text);
    success = true;
    const float dpi = static_cast<float>(resolution);
    const wchar_t a = cursor[0];
    const wchar_t b = a ? cursor[1] : 0;
    int unitLength = 2;
    if (a == 0) {
        unitLength = 0;
    } else if (IsSvgSeparator(a)) {
        unitLength = 1;
    } else if (a == L'p' && b == L'x') {
    } else if (a == L'e' && b == L'm') {
        value *= fontSize;
    } else if (a == L'e' && b == L'x') {
        value *= fontSize * 0.5f;
    } else if (a == L'p' && b == L't') {
        value *= dpi * 0.013888889f;
    } else if (a == L'p' && b == L'c') {
        value *= dpi * 0.16666667f;
    } else if (a == L'c' && b == L'm') {
        value *= dpi * 0.39370078f;
    } else if (a == L'm' && b == L'm') {
        value *= dpi * 0.03937008f;
    } else if (a == L'i' && b == L'n') {
        value *= dpi;
    } else if (a == L'%') {
        value *= 0.01f;
        percent = true;
        unitLength = 1;
    } else {
        success = false;
        unitLength = 0;
    }
    if (!std::isfinite(value)) {
        success = false;
        return static_cast<int>(cursor - text);
    }
    target = value;
    cursor += unitLength;
    return static_cast<int>(cursor - text);
}
