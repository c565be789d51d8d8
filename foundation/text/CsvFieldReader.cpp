#include "foundation/text/CsvFieldReader.h"

namespace {

bool IsBlank(wchar_t unit)
{
    return unit >= 1 && unit <= 32;
}

// Length of the run before the next `stop` unit or the end.
uint32_t RunLength(const wchar_t* p, wchar_t stop)
{
    const wchar_t* q = p;
    while (*q != 0 && *q != stop)
        ++q;
    return (uint32_t)(q - p);
}

} // namespace

LCsvFieldReader::LCsvFieldReader(const LString& text) : LCsvFieldReader(text.Text())
{}

LCsvFieldReader::LCsvFieldReader(const wchar_t* text) : cursor(text ? text : L"")
{
    SkipBlanks();
    ReadField();
}

void LCsvFieldReader::SkipBlanks()
{
    while (IsBlank(*cursor))
        ++cursor;
}

bool LCsvFieldReader::ReadField()
{
    field.SetText(L"");
    if (*cursor == 0) {
        atEnd = true;
        return false;
    }
    if (*cursor == L'"') {
        ++cursor;
        for (;;) {
            uint32_t n = RunLength(cursor, L'"');
            field.AppendUnits(cursor, n);
            cursor += n;
            if (*cursor == 0)
                break;
            ++cursor; // the closing quote
            if (*cursor != L'"')
                break;
            // A doubled quote: one quote belongs to the text, which goes on after it.
            field.AppendChar(L'"');
            ++cursor;
        }
        cursor += RunLength(cursor, L',');
        if (*cursor == L',')
            ++cursor;
    } else {
        uint32_t n = RunLength(cursor, L',');
        uint32_t kept = n;
        while (kept > 0 && IsBlank(cursor[kept - 1]))
            --kept;
        field.AppendUnits(cursor, kept);
        cursor += n;
        if (*cursor == L',')
            ++cursor;
    }
    SkipBlanks();
    return true;
}
