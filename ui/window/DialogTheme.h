// The dark look of the library's dialogs: background, control colours, caption colour and square
// popup-menu corners.
#pragma once

#include "ui/window/LMessageMap.h"

#include <windows.h>

class ThemeApiLoader;

// The dialog background colour, 0x4B4B4B.
COLORREF GetDialogBackgroundColour();
// The shared brush of the dialog background colour, made once.
HBRUSH GetDialogBackgroundBrush();
// WM_ERASEBKGND: fills the client area with the dialog background colour.
INT_PTR EraseDialogBackground(LWindow* window, const LMessageParams* params, LHandlerData* data);
// WM_CTLCOLORSTATIC, WM_CTLCOLORDLG, WM_CTLCOLORBTN: transparent text, the shared background brush.
INT_PTR DialogControlColour(LWindow* window, const LMessageParams* params, LHandlerData* data);

// DWM window attributes the library sets.
constexpr DWORD kDwmWindowCornerPreference = 33;
constexpr DWORD kDwmCaptionColour = 35;
constexpr COLORREF kDarkCaptionColour = 0x303030;

// On Windows 11 and later, a window with a caption gets the dark caption colour.
void ApplyDarkCaption(const ThemeApiLoader& loader, HWND window);
// On Windows 11 and later, a window with a caption gets the system's caption colour back.
void RestoreDefaultCaption(const ThemeApiLoader& loader, HWND window);
// Gives the open popup menu window (class "#32768") square corners; nothing without one.
void SquarePopupMenuCorners();
