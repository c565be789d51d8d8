#pragma once
// A menu held by pointer: replacing destroys the old menu unless it is the same one.
#include "foundation/memory/LOwnership.h"
#include "ui/window/LMenu.h"

inline void ReplaceOwnedMenu(LMenu*& holder, LMenu* menu)
{
    ReplaceOwned(holder, menu);
}
