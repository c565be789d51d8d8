#include "graphics/ColorArrays.h"

#include "foundation/memory/LMemory.h"

void NewColorArray(uint32_t n, LColor** out)
{
    if (!out)
        return;
    *out = nullptr;
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(LColor);
    if (n == 0 || bytes > 0xFFFFFFFFull)
        return;
    auto* colours = static_cast<LColor*>(LMalloc(static_cast<size_t>(bytes)));
    if (!colours)
        return;
    for (uint32_t i = 0; i < n; ++i)
        colours[i] = LColor{0, 255};
    *out = colours;
}
