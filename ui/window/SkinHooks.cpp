#include "ui/window/SkinHooks.h"

// The standard controls are not skinned yet: every control keeps the system's look and state.

void SkinChildControls(LWindow*)
{}

void SkinCreatedControl(LWindow*, HWND, LSkinKind)
{}

bool GetSkinnedCheck(HWND, bool, bool&)
{
    return false;
}

bool SetSkinnedCheck(HWND, bool)
{
    return false;
}

bool SetSkinnedStaticColours(HWND, COLORREF, HBRUSH)
{
    return false;
}

void SkinListControl(LWindow*, HWND)
{}

void ShowSkinnedCompanions(LWindow*, HWND, bool)
{}
