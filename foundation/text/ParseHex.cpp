#include "foundation/text/ParseHex.h"

namespace {

template <typename Char>
uint32_t ParseHex(const Char* text)
{
    uint32_t value = 0;
    for (; *text; ++text) {
        unsigned int c = static_cast<unsigned int>(*text);
        unsigned int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

uint32_t ParseHexA(const char* text)
{
    return ParseHex(text);
}

uint32_t ParseHexW(const wchar_t* text)
{
    return ParseHex(text);
}
