// Texts handed to Windows from an odd address are first copied to an aligned buffer.
#pragma once

#include "foundation/text/TextHelpers.h"

#include <cstdint>

inline bool IsOddAddress(const void* pointer)
{
    return (reinterpret_cast<uintptr_t>(pointer) & 1) != 0;
}

// The text itself when it is aligned; otherwise a copy in buffer, cut to 259 characters.
inline const wchar_t* AlignedText(const wchar_t* text, wchar_t (&buffer)[260])
{
    if (!text || !IsOddAddress(text))
        return text;
    CopyToBufferW(buffer, text, 260);
    return buffer;
}
