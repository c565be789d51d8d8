// UTF-16 surrogate tests shared by the rich-text units: a pair moves and measures as one character.
#pragma once

#include <cstdint>

inline bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

inline bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code units of the character at position: 2 for a whole surrogate pair before end, else 1.
inline uint32_t CharUnitsAt(const wchar_t* text, uint32_t position, uint32_t end)
{
    return IsHighSurrogate(text[position]) && position + 1 < end && IsLowSurrogate(text[position + 1]) ? 2 : 1;
}
