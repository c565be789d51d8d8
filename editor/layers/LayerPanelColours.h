#pragma once
// The grounds the layers panel's rows and controls share.
#include <windows.h>

inline constexpr COLORREF kLayerRowGround = RGB(0x4B, 0x4B, 0x4B);
inline constexpr COLORREF kLayerHoverGround = RGB(0x7D, 0x7D, 0x7D);
