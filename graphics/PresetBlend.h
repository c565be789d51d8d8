#pragma once
// The colour stops of a GDI+ gradient brush: the program's colours turned into GDI+ ARGB values.
#include "foundation/memory/LMemory.h"
#include "graphics/GdipFlat.h"
#include "graphics/LColor.h"

// Calls set(argb, positions, count) with the converted colours and answers its status;
// InvalidParameter for no stops, OutOfMemory when the colour block cannot be had.
template <class Set>
GpStatus SetPresetBlend(int count, const LColor* colours, const float* positions, Set set)
{
    if (count <= 0 || !colours || !positions)
        return InvalidParameter;
    auto* argb = static_cast<ARGB*>(LMalloc(static_cast<size_t>(count) * sizeof(ARGB)));
    if (!argb)
        return OutOfMemory;
    for (int i = 0; i < count; ++i)
        argb[i] = colours[i].ToArgb();
    const GpStatus status = set(argb, positions, count);
    LFree(argb);
    return status;
}
