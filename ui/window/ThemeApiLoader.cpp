#include "ui/window/ThemeApiLoader.h"

ThemeApiLoader::ThemeApiLoader()
{
    uxTheme = LoadLibraryW(L"UxTheme.dll");
    if (uxTheme)
        SetWindowTheme =
                reinterpret_cast<SetWindowThemeFn>(reinterpret_cast<void*>(GetProcAddress(uxTheme, "SetWindowTheme")));
    dwmApi = LoadLibraryW(L"dwmapi.dll");
    if (dwmApi)
        DwmSetWindowAttribute = reinterpret_cast<DwmSetWindowAttributeFn>(
                reinterpret_cast<void*>(GetProcAddress(dwmApi, "DwmSetWindowAttribute")));
}

ThemeApiLoader::~ThemeApiLoader()
{
    if (uxTheme)
        FreeLibrary(uxTheme);
    if (dwmApi)
        FreeLibrary(dwmApi);
}
