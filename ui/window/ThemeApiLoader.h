// The theme and composition libraries, loaded by name for as long as the loader lives. Both are
// optional: a missing library or function leaves its entry null and the step that needs it is skipped.
#pragma once

#include <windows.h>

class ThemeApiLoader {
public:
    using SetWindowThemeFn = HRESULT(WINAPI*)(HWND window, const wchar_t* subAppName, const wchar_t* subIdList);
    using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND window, DWORD attribute, const void* value, DWORD size);

    ThemeApiLoader();
    ~ThemeApiLoader();
    ThemeApiLoader(const ThemeApiLoader&) = delete;
    ThemeApiLoader& operator=(const ThemeApiLoader&) = delete;

    SetWindowThemeFn SetWindowTheme = nullptr;
    DwmSetWindowAttributeFn DwmSetWindowAttribute = nullptr;

private:
    HMODULE m_uxTheme = nullptr;
    HMODULE m_dwmApi = nullptr;
};
