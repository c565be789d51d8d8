#pragma once
// Date text of a stored time value.
#include <cstdint>

// Writes the local date of a 32-bit time value (seconds since 1970, UTC) as "YYYY-MM-DD" into
// buffer, which must hold at least 11 characters. A time of 0, or one the runtime cannot convert,
// gives an empty text.
void FormatDateText(int32_t time, wchar_t* buffer);
