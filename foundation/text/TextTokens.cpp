#include "foundation/text/TextTokens.h"

#include <cwchar>

#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

namespace {

// Every output is a 260-unit buffer: at most 259 units and the terminator.
constexpr uint32_t kOutputUnits = 260;

size_t RunLength(const wchar_t* text)
{
    size_t n = 0;
    while (static_cast<uint16_t>(text[n]) > 32)
        ++n;
    return n;
}

} // namespace

int CopyTokenW(const wchar_t* text, wchar_t delimiter, wchar_t* out)
{
    size_t n = 0;
    while (text[n] && text[n] != delimiter)
        ++n;
    CopyRunToBufferW(out, text, n, kOutputUnits);
    return static_cast<int>(n);
}

int ReadTokenW(const wchar_t*& cursor, wchar_t delimiter, wchar_t* out)
{
    int n = CopyTokenW(cursor, delimiter, out);
    cursor += n;
    if (*cursor && *cursor == delimiter)
        ++cursor;
    return n;
}

int ReadWord(const wchar_t*& cursor, wchar_t* out)
{
    size_t n = RunLength(cursor);
    CopyRunToBufferW(out, cursor, n, kOutputUnits);
    cursor += n;
    while (*cursor >= 1 && *cursor <= 32)
        ++cursor;
    return static_cast<int>(n);
}

int CopyRunW(const wchar_t* cursor, wchar_t* out)
{
    size_t n = RunLength(cursor);
    CopyRunToBufferW(out, cursor, n, kOutputUnits);
    return static_cast<int>(n);
}

int ReadUntilDelimiter(const wchar_t*& cursor, const wchar_t* delimiters, wchar_t* out)
{
    size_t n = 0;
    while (cursor[n] && !IsCharInSetW(cursor[n], delimiters))
        ++n;
    CopyRunToBufferW(out, cursor, n, kOutputUnits);
    cursor += n;
    return static_cast<int>(n);
}

bool ReadUntilTextW(const wchar_t*& cursor, const wchar_t* delimiter, wchar_t* out)
{
    const wchar_t* at = *delimiter ? std::wcsstr(cursor, delimiter) : nullptr;
    if (!at) {
        size_t n = std::wcslen(cursor);
        CopyRunToBufferW(out, cursor, n, kOutputUnits);
        cursor += n;
        return false;
    }
    CopyRunToBufferW(out, cursor, static_cast<size_t>(at - cursor), kOutputUnits);
    cursor = at + std::wcslen(delimiter);
    return true;
}

int ReadUntilDotW(const wchar_t*& cursor, wchar_t* out)
{
    int n = ReadUntilDelimiter(cursor, L".", out);
    if (*cursor == L'.')
        ++cursor;
    return n;
}

int ReadLineW(const wchar_t* text, wchar_t* out)
{
    size_t n = 0;
    while (text[n] && text[n] != 13 && text[n] != 10)
        ++n;
    CopyRunToBufferW(out, text, n, kOutputUnits);
    return static_cast<int>(n);
}

void AdvanceCursorW(const wchar_t*& cursor, int n)
{
    for (int i = 0; i < n && *cursor; ++i)
        ++cursor;
}

void SkipToCharW(const wchar_t*& cursor, wchar_t unit)
{
    while (*cursor && *cursor != unit)
        ++cursor;
}

void SkipPastCharW(const wchar_t*& cursor, wchar_t unit)
{
    SkipToCharW(cursor, unit);
    if (*cursor)
        ++cursor;
}

bool SkipPastTextW(const wchar_t*& cursor, const wchar_t* text)
{
    const wchar_t* at = std::wcsstr(cursor, text);
    if (!at) {
        cursor += std::wcslen(cursor);
        return false;
    }
    cursor = at + std::wcslen(text);
    return true;
}

void SkipToJsonDelimiterW(const wchar_t*& cursor)
{
    while (*cursor && *cursor != L',' && *cursor != L']' && *cursor != L'}' && *cursor != L' ')
        ++cursor;
}

void AppendFromCursor(LString& target, const wchar_t*& cursor, uint32_t n)
{
    if (target.characters)
        target.characters[0] = 0;
    target.length = 0;
    uint32_t count = 0;
    while (count < n && cursor[count])
        ++count;
    target.AppendUnits(cursor, count);
    cursor += count;
}

int GetLineBreakLength(const wchar_t* at)
{
    if (at[0] == 13)
        return at[1] == 10 ? 2 : 1;
    if (at[0] == 10)
        return at[1] == 13 ? 2 : 1;
    return 0;
}
