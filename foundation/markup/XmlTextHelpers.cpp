#include "foundation/markup/XmlTextHelpers.h"

#include "foundation/text/LString.h"
#include "foundation/text/LStringWriter.h"

int ReadLineToString(const wchar_t* source, LString& out)
{
    const wchar_t* p = source;
    while (*p && *p != '\r' && *p != '\n')
        ++p;
    int count = int(p - source);
    out.SetText(L"");
    out.AppendUnits(source, uint32_t(count));
    return count;
}

int AppendUntilLineBreak(const wchar_t* source, LStringWriter& writer)
{
    const wchar_t* p = source;
    while (*p && *p != '\r' && *p != '\n')
        ++p;
    int count = int(p - source);
    writer.PutChars(source, uint32_t(count));
    return count;
}

void SkipWordAndSpaces(const wchar_t*& cursor)
{
    while (*cursor > 32)
        ++cursor;
    while (*cursor >= 1 && *cursor <= 32)
        ++cursor;
}

void ReadUntilChar(LString& out, const wchar_t*& cursor, wchar_t delimiter)
{
    const wchar_t* start = cursor;
    while (*cursor && *cursor != delimiter)
        ++cursor;
    out.SetText(L"");
    out.AppendUnits(start, uint32_t(cursor - start));
    if (*cursor)
        ++cursor;
}
