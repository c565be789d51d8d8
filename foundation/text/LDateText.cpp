#include "foundation/text/LDateText.h"

#include <ctime>

namespace {

// Writes value as exactly digits decimal digits, zero-padded, and returns the position after them.
wchar_t* PutDigits(wchar_t* out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

} // namespace

void FormatDateText(int32_t time, wchar_t* buffer)
{
    buffer[0] = 0;
    if (time == 0)
        return;
    const __time64_t value = time;
    struct tm local {};
    if (_localtime64_s(&local, &value) != 0)
        return;
    const int year = local.tm_year + 1900;
    if (year < 0 || year > 9999)
        return;
    wchar_t* out = PutDigits(buffer, year, 4);
    *out++ = L'-';
    out = PutDigits(out, local.tm_mon + 1, 2);
    *out++ = L'-';
    out = PutDigits(out, local.tm_mday, 2);
    *out = 0;
}
