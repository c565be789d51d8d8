#include "editor/canvas/CanvasMode.h"

bool ModeHoldsCapture(CanvasMode mode)
{
    const auto value = static_cast<int32_t>(mode);
    return value == 1 || (value >= 3 && value <= 5) || (value >= 12 && value <= 15);
}

bool IsBrushMode(CanvasMode mode)
{
    const auto value = static_cast<int32_t>(mode);
    return value >= 6 && value <= 11;
}
