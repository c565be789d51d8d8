#pragma once
// Dates of the PDF information dictionary: "D:YYYYMMDDHHmmSS" and the offset from UTC as "+HH'mm'"
// or "-HH'mm'".
#include <windows.h>

// Formats the local time with its offset east of UTC in minutes (negative west) into out (32 bytes).
void FormatPdfDate(const SYSTEMTIME& local, int minutesEastOfUtc, char* out);
// The current local time and offset.
void FormatPdfDateNow(char* out);
