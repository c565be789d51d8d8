#include "foundation/text/LTextScanner.h"

#include <cstring>

#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"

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
    return CopyRunToBufferA(buffer, start, size_t(cursor - start), 260);
}

void LTextScanner::ReadUntilChar(char c, char buffer[260])
{
    const char* start = cursor;
    while (*cursor && *cursor != c)
        ++cursor;
    CopyRunToBufferA(buffer, start, size_t(cursor - start), 260);
    if (*cursor)
        ++cursor;
}

void LTextScanner::ReadUntil(const char* text, char buffer[260])
{
    const char* found = text && *text ? std::strstr(cursor, text) : nullptr;
    if (!found) {
        const char* end = cursor + std::strlen(cursor);
        CopyRunToBufferA(buffer, cursor, size_t(end - cursor), 260);
        cursor = end;
        return;
    }
    CopyRunToBufferA(buffer, cursor, size_t(found - cursor), 260);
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
    CopyToBufferA(error, message, sizeof(error));
}
