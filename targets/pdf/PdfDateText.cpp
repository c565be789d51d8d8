#include "targets/pdf/PdfDateText.h"

#include "foundation/system/LocalTime.h"
#include "foundation/text/LFormat.h"

void FormatPdfDate(const SYSTEMTIME& local, int minutesEastOfUtc, char* out)
{
    const char sign = minutesEastOfUtc < 0 ? '-' : '+';
    const int magnitude = minutesEastOfUtc < 0 ? -minutesEastOfUtc : minutesEastOfUtc;
    FormatToBufferA(out, 32, "D:%.4d%.2d%.2d%.2d%.2d%.2d%c%.2d'%.2d'", local.wYear, local.wMonth, local.wDay,
                    local.wHour, local.wMinute, local.wSecond, sign, magnitude / 60, magnitude % 60);
}

void FormatPdfDateNow(char* out)
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    // GetUtcOffsetSeconds counts west of Greenwich as positive.
    FormatPdfDate(local, -GetUtcOffsetSeconds() / 60, out);
}
