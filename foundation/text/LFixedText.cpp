#include "foundation/text/LFixedText.h"

#include <cstring>
#include <cwchar>

void LFixedTextW::AppendChars(const wchar_t* units, uint32_t n)
{
    uint32_t room = count < capacity ? capacity - count : 0;
    if (n > room)
        n = room;
    if (n)
        std::wmemmove(characters + count, units, n);
    count += n;
}

void LFixedTextW::AppendText(const wchar_t* text)
{
    uint32_t room = count < capacity ? capacity - count : 0;
    uint32_t n = 0;
    while (n < room && text[n])
        ++n;
    AppendChars(text, n);
}

void LFixedTextA::AppendBytes(const void* bytes, uint32_t n)
{
    uint32_t room = count < capacity ? capacity - count : 0;
    if (n > room)
        n = room;
    if (n)
        std::memmove(characters + count, bytes, n);
    count += n;
}

void AppendNarrowString(LFixedTextA& out, const char* text)
{
    uint32_t room = out.count < out.capacity ? out.capacity - out.count : 0;
    uint32_t n = 0;
    while (n < room && text[n])
        ++n;
    out.AppendBytes(text, n);
}
