#include "ui/window/SkinHooks.h"

// The skinned buttons' own state and the skinned list companions are not kept yet: every such control
// keeps the system's state.

bool GetSkinnedCheck(HWND, bool, bool&)
{
    return false;
}

bool SetSkinnedCheck(HWND, bool)
{
    return false;
}

void SkinListControl(LWindow*, HWND)
{}

void ShowSkinnedCompanions(LWindow*, HWND, bool)
{}
