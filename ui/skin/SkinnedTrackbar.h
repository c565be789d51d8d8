// The dark trackbar.
#pragma once

#include <windows.h>

// The position under the screen x: the channel, shortened at both ends by half the thumb, mapped onto
// the range and clamped to it.
int SliderPositionAt(HWND trackbar, int screenX);
