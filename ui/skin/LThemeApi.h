// The optional visual-style (UxTheme.dll) and composition (dwmapi.dll) functions, loaded by name. A
// missing library leaves all its functions null and every step that needs one is skipped.
#pragma once

#include <windows.h>

#include <uxtheme.h>

struct LThemeApi {
    using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
    using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using GetThemeColorFn = HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*);
    using GetThemeSysColorBrushFn = HBRUSH(WINAPI*)(HTHEME, int);
    using GetThemePartSizeFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
    using GetThemeBackgroundContentRectFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    using GetThemeFontFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, int, LOGFONTW*);
    using IsAppThemedFn = BOOL(WINAPI*)();
    using DrawThemeParentBackgroundFn = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
    using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    using IsThemeBackgroundPartiallyTransparentFn = BOOL(WINAPI*)(HTHEME, int, int);
    using DrawThemeTextExFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const void*);
    using GetThemeSysFontFn = HRESULT(WINAPI*)(HTHEME, int, LOGFONTW*);
    using IsThemeActiveFn = BOOL(WINAPI*)();
    using DrawThemeIconFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int);
    using EnableThemeDialogTextureFn = HRESULT(WINAPI*)(HWND, DWORD);
    using DwmIsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
    using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);
    using DwmExtendFrameIntoClientAreaFn = HRESULT(WINAPI*)(HWND, const void*);
    using DwmDefWindowProcFn = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);

    HWND window = nullptr;
    HMODULE uxTheme = nullptr;
    HMODULE dwmApi = nullptr;
    HTHEME theme = nullptr;
    const wchar_t* classList = nullptr;

    OpenThemeDataFn OpenThemeData = nullptr;
    CloseThemeDataFn CloseThemeData = nullptr;
    DrawThemeBackgroundFn DrawThemeBackground = nullptr;
    GetThemeColorFn GetThemeColor = nullptr;
    GetThemeSysColorBrushFn GetThemeSysColorBrush = nullptr;
    GetThemePartSizeFn GetThemePartSize = nullptr;
    GetThemeBackgroundContentRectFn GetThemeBackgroundContentRect = nullptr;
    GetThemeFontFn GetThemeFont = nullptr;
    IsAppThemedFn IsAppThemed = nullptr;
    DrawThemeParentBackgroundFn DrawThemeParentBackground = nullptr;
    SetWindowThemeFn SetWindowTheme = nullptr;
    IsThemeBackgroundPartiallyTransparentFn IsThemeBackgroundPartiallyTransparent = nullptr;
    DrawThemeTextExFn DrawThemeTextEx = nullptr;
    GetThemeSysFontFn GetThemeSysFont = nullptr;
    IsThemeActiveFn IsThemeActive = nullptr;
    DrawThemeIconFn DrawThemeIcon = nullptr;
    EnableThemeDialogTextureFn EnableThemeDialogTexture = nullptr;
    DwmIsCompositionEnabledFn DwmIsCompositionEnabled = nullptr;
    DwmSetWindowAttributeFn DwmSetWindowAttribute = nullptr;
    DwmExtendFrameIntoClientAreaFn DwmExtendFrameIntoClientArea = nullptr;
    DwmDefWindowProcFn DwmDefWindowProc = nullptr;

    // Loads both libraries and looks up every function.
    void Load();
    // Closes the theme opened before, then opens one for the window and class list when the drawing
    // functions are all present; the theme or null.
    HTHEME Open(HWND forWindow, const wchar_t* classes);
    // Closes the open theme and frees both libraries.
    void Release();
};

// The process's theme record (loaded at first use) with its theme for the "BUTTON" class.
LThemeApi& ProcessThemeApi();
// The themed push-button background in the state (PBS_*), over the parent's background where the
// part is partly transparent; false when no button theme is available.
bool DrawThemedPushButton(HDC dc, int state, const RECT& rect, HWND button);
// The text colour of the command-link part of the button theme; 0 when unavailable.
COLORREF GetThemeCommandLinkTextColour();
// Desktop composition is on; false without the function.
bool IsCompositionEnabled();
