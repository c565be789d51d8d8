#include "foundation/text/LTextScanner.h"

#include <cstring>

#include "foundation/text/LByteString.h"

namespace {

// Copies [from, to) into a 260-byte buffer, at most 259 bytes, terminated; returns the bytes kept.
uint32_t CopyBounded(const char* from, const char* to, char buffer[260])
{
    size_t n = size_t(to - from);
    if (n > 259)
        n = 259;
    std::memcpy(buffer, from, n);
    buffer[n] = 0;
    return uint32_t(n);
}

} // namespace

char LTextScanner::SkipWhitespace()
{
    while (uint8_t(*cursor) >= 1 && uint8_t(*cursor) <= 32)
        ++cursor;
    return *cursor;
}

void LTextScanner::Advance(uint32_t n)
{
    for (; n && *cursor; --n)
        ++cursor;
}

void LTextScanner::SkipPastChar(char c)
{
    while (*cursor && *cursor != c)
        ++cursor;
    if (*cursor)
        ++cursor;
}

bool LTextScanner::SkipPast(const char* text)
{
    const char* found = text && *text ? std::strstr(cursor, text) : nullptr;
    if (!found) {
        cursor += std::strlen(cursor);
        return false;
    }
    cursor = found + std::strlen(text);
    return true;
}

void LTextScanner::ReadToken(LByteString& out)
{
    const char* start = cursor;
    while (*cursor && *cursor != ' ' && *cursor != '\t' && *cursor != ',' && *cursor != '}')
        ++cursor;
    out.Assign("");
    out.AppendBytes(start, uint32_t(cursor - start));
}

uint32_t LTextScanner::ReadUntilAny(const char* set, char buffer[260])
{
    const char* start = cursor;
    while (*cursor && !std::strchr(set, *cursor))
        ++cursor;
    return CopyBounded(start, cursor, buffer);
}

void LTextScanner::ReadUntilChar(char c, char buffer[260])
{
    const char* start = cursor;
    while (*cursor && *cursor != c)
        ++cursor;
    CopyBounded(start, cursor, buffer);
    if (*cursor)
        ++cursor;
}

void LTextScanner::ReadUntil(const char* text, char buffer[260])
{
    const char* found = text && *text ? std::strstr(cursor, text) : nullptr;
    if (!found) {
        const char* end = cursor + std::strlen(cursor);
        CopyBounded(cursor, end, buffer);
        cursor = end;
        return;
    }
    CopyBounded(cursor, found, buffer);
    cursor = found + std::strlen(text);
}

void LTextScanner::SkipValue()
{
    while (*cursor && !std::strchr(",]} \t\r\n", *cursor))
        ++cursor;
}

void LTextScanner::ReportError(const char* message)
{
    if (error[0] || !message)
        return;
    size_t n = std::strlen(message);
    if (n > 259)
        n = 259;
    std::memcpy(error, message, n);
    error[n] = 0;
}
