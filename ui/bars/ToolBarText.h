// Texts of the command bar: pieces joined into a 260-unit buffer, cut at 259 units.
#pragma once

#include "foundation/text/TextHelpers.h"

#include <cwchar>
#include <initializer_list>

inline const wchar_t* JoinText(wchar_t (&out)[260], std::initializer_list<const wchar_t*> parts)
{
    uint32_t used = 0;
    out[0] = 0;
    for (const wchar_t* part : parts)
        used += CopyToBufferW(out + used, part, 260 - used);
    return out;
}
