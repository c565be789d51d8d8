#include "ui/window/DialogTheme.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/window/LWindow.h"
#include "ui/window/ThemeApiLoader.h"

namespace {

bool HasCaption(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

} // namespace

COLORREF GetDialogBackgroundColour()
{
    return RGB(75, 75, 75);
}

HBRUSH GetDialogBackgroundBrush()
{
    // One brush for the life of the process, shared by every dialog of the user-interface thread.
    static HBRUSH brush = CreateSolidBrush(GetDialogBackgroundColour());
    return brush;
}

INT_PTR EraseDialogBackground(LWindow* window, const LMessageParams* params, LHandlerData*)
{
    RECT client;
    if (!GetClientRect(window->Handle(), &client))
        return 0;
    FillRect(reinterpret_cast<HDC>(params->wparam), &client, GetDialogBackgroundBrush());
    return 1;
}

INT_PTR DialogControlColour(LWindow*, const LMessageParams* params, LHandlerData*)
{
    SetBkMode(reinterpret_cast<HDC>(params->wparam), TRANSPARENT);
    return reinterpret_cast<INT_PTR>(GetDialogBackgroundBrush());
}

void ApplyDarkCaption(const ThemeApiLoader& loader, HWND window)
{
    if (!loader.DwmSetWindowAttribute || !IsWindows11OrLater() || !HasCaption(window))
        return;
    const DWORD colour = kDarkCaptionColour;
    loader.DwmSetWindowAttribute(window, kDwmCaptionColour, &colour, sizeof(colour));
}

void RestoreDefaultCaption(const ThemeApiLoader& loader, HWND window)
{
    if (!loader.DwmSetWindowAttribute || !IsWindows11OrLater() || !HasCaption(window))
        return;
    const DWORD colour = 0xFFFFFFFF; // the system default
    loader.DwmSetWindowAttribute(window, kDwmCaptionColour, &colour, sizeof(colour));
}

void SquarePopupMenuCorners()
{
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu)
        return;
    ThemeApiLoader loader;
    if (!loader.DwmSetWindowAttribute)
        return;
    const DWORD doNotRound = 1;
    loader.DwmSetWindowAttribute(menu, kDwmWindowCornerPreference, &doNotRound, sizeof(doNotRound));
}
