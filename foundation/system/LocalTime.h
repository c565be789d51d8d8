// Local time, dates and the user's language.
// Times are 32-bit counts of seconds since 1 January 1970 as mktime gives them from local broken-down
// time, so they follow the local time zone and its daylight rule.
#pragma once

#include <cstdint>

// LOCALE_SISO639LANGNAME of the user's locale into a 260-character buffer; "en" when empty.
void GetUserLanguageCode(wchar_t* out);
// Seconds to add to local time to get UTC (positive west of Greenwich), daylight saving included.
int GetUtcOffsetSeconds();

// Local "hh:mm:ss" and "yyyy-mm-dd" (260-character buffers); both empty for time 0.
void FormatDateTime(uint32_t time, wchar_t* outTime, wchar_t* outDate);
// Local "hh-mm-ss"; empty for time 0.
void FormatTimeForFileName(uint32_t time, wchar_t* out);
// Reads "year-month-day" (missing parts 0, 1, 1) and "hour:minute:second" (missing parts 0) and
// converts them as MakeTime does; an empty date gives 0; a failed conversion leaves out unchanged.
void ParseDateTime(const wchar_t* dateText, uint32_t& out, const wchar_t* timeText);
// mktime of the local time with the daylight flag left to the runtime. A year below 70 means
// 2000 + year, 70 to 1899 count from 1900, 1900 and later are taken as written. out is left unchanged
// when the conversion fails.
void MakeTime(int year, int day, uint32_t& out, int month, int hour, int minute, int second);
// Adds months to the local date of time, keeping the time of day; the day is cut to the length of the
// new month.
void AddMonths(uint32_t time, uint32_t& out, int months);
bool IsLeapYear(int year);
// 0 for a month outside 1 to 12.
int DaysInMonth(int month, int year);
// The program's build date at local midnight.
void GetBuildTime(uint32_t& out);
// Millimetres at a resolution in dots per inch, rounded to whole pixels (halves away from zero);
// 0 when the resolution is 0.
int MillimetresToPixels(double dotsPerInch, double millimetres);
double MillimetresToPixelsF(double dotsPerInch, double millimetres);
