#pragma once
// A stamp style held by pointer: replacing deletes the old style unless it is the same one.
#include "foundation/memory/LOwnership.h"
#include "imaging/brush/CustomBrushStyle.h"

inline void ReplaceOwnedCustomBrushStyle(CustomBrushStyle*& holder, CustomBrushStyle* style)
{
    ReplaceOwned(holder, style);
}
