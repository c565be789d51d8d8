#pragma once
// A font held by pointer: replacing deletes the old font (its handle with it) unless it is the same
// one; deleting clears the holder.
#include "foundation/memory/LOwnership.h"
#include "graphics/LFont.h"

inline void ReplaceOwnedFont(LFont*& holder, LFont* font)
{
    ReplaceOwned(holder, font);
}

inline void DeleteOwnedFont(LFont*& holder)
{
    DeleteOwnedAndClear(holder);
}
