// Boyer-Moore search (bad-character rule) over bytes.
#pragma once

#include <cstdint>

// First occurrence of a zero-terminated byte pattern in text, or null. A null or empty pattern
// returns the text; a null or empty text gives null. A negative length means text is zero-terminated.
const char* FindBytesBM(const char* pattern, const char* text, intptr_t textLength);

// As FindBytesBM over exactly textLength bytes (0 gives null), but a match counts only when the
// byte before it is 32 or less; a match at the first byte counts as preceded by a blank.
const char* FindWordBM(const char* pattern, const char* text, intptr_t textLength);
