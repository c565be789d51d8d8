#include "foundation/system/LocalTime.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/files/Paths.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;

bool ToLocal(uint32_t time, std::tm& out)
{
    time_t seconds = static_cast<time_t>(time);
    std::tm* local = localtime(&seconds);
    if (local == nullptr)
        return false;
    out = *local;
    return true;
}

// The build date of this program, as the compiler wrote it ("Mmm dd yyyy").
constexpr const char* kBuildDate = __DATE__;

} // namespace

void GetUserLanguageCode(wchar_t* out)
{
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, out, kPathChars) == 0)
        out[0] = 0;
    if (out[0] == 0)
        wcscpy(out, L"en");
}

int GetUtcOffsetSeconds()
{
    TIME_ZONE_INFORMATION zone = {};
    DWORD which = GetTimeZoneInformation(&zone);
    long bias = zone.Bias + (which == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
    return static_cast<int>(bias * 60);
}

void FormatDateTime(uint32_t time, wchar_t* outTime, wchar_t* outDate)
{
    outTime[0] = outDate[0] = 0;
    std::tm local;
    if (time == 0 || !ToLocal(time, local))
        return;
    swprintf(outDate, kPathChars, L"%.4d-%.2d-%.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    swprintf(outTime, kPathChars, L"%.2d:%.2d:%.2d", local.tm_hour, local.tm_min, local.tm_sec);
}

void FormatTimeForFileName(uint32_t time, wchar_t* out)
{
    out[0] = 0;
    std::tm local;
    if (time == 0 || !ToLocal(time, local))
        return;
    swprintf(out, kPathChars, L"%.2d-%.2d-%.2d", local.tm_hour, local.tm_min, local.tm_sec);
}

void ParseDateTime(const wchar_t* dateText, uint32_t& out, const wchar_t* timeText)
{
    if (dateText[0] == 0) {
        out = 0;
        return;
    }
    int year = 0, month = 1, day = 1;
    swscanf(dateText, L"%d-%d-%d", &year, &month, &day);
    int hour = 0, minute = 0, second = 0;
    if (timeText != nullptr)
        swscanf(timeText, L"%d:%d:%d", &hour, &minute, &second);
    MakeTime(year, day, out, month, hour, minute, second);
}

void MakeTime(int year, int day, uint32_t& out, int month, int hour, int minute, int second)
{
    std::tm broken = {};
    if (year < 70) {
        broken.tm_year = year + 100;
    } else if (year >= 1900) {
        broken.tm_year = year - 1900;
    } else {
        broken.tm_year = year;
    }
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    broken.tm_isdst = -1;
    time_t seconds = mktime(&broken);
    if (seconds != static_cast<time_t>(-1))
        out = static_cast<uint32_t>(seconds);
}

void AddMonths(uint32_t time, uint32_t& out, int months)
{
    std::tm local;
    if (!ToLocal(time, local))
        return;
    int monthIndex = local.tm_year * 12 + local.tm_mon + months; // months since January 1900
    int year = monthIndex / 12;
    int month = monthIndex % 12;
    if (month < 0) {
        month += 12;
        year -= 1;
    }
    int day = local.tm_mday;
    int length = DaysInMonth(month + 1, year + 1900);
    if (day > length)
        day = length;
    MakeTime(year + 1900, day, out, month + 1, local.tm_hour, local.tm_min, local.tm_sec);
}

bool IsLeapYear(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int DaysInMonth(int month, int year)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

void GetBuildTime(uint32_t& out)
{
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (strncmp(kBuildDate, kMonths + i * 3, 3) == 0)
            month = i + 1;
    }
    int day = atoi(kBuildDate + 4);
    int year = atoi(kBuildDate + 7);
    MakeTime(year, day, out, month, 0, 0, 0);
}

int MillimetresToPixels(double dotsPerInch, double millimetres)
{
    if (dotsPerInch == 0)
        return 0;
    return static_cast<int>(RoundDouble(millimetres * kInchesPerMillimetre * dotsPerInch));
}

double MillimetresToPixelsF(double dotsPerInch, double millimetres)
{
    return millimetres * kInchesPerMillimetre * dotsPerInch;
}
