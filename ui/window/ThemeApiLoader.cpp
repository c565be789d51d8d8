#include "ui/window/ThemeApiLoader.h"

ThemeApiLoader::ThemeApiLoader()
{
    m_uxTheme = LoadLibraryW(L"UxTheme.dll");
    if (m_uxTheme)
        SetWindowTheme = reinterpret_cast<SetWindowThemeFn>(
                reinterpret_cast<void*>(GetProcAddress(m_uxTheme, "SetWindowTheme")));
    m_dwmApi = LoadLibraryW(L"dwmapi.dll");
    if (m_dwmApi)
        DwmSetWindowAttribute = reinterpret_cast<DwmSetWindowAttributeFn>(
                reinterpret_cast<void*>(GetProcAddress(m_dwmApi, "DwmSetWindowAttribute")));
}

ThemeApiLoader::~ThemeApiLoader()
{
    if (m_uxTheme)
        FreeLibrary(m_uxTheme);
    if (m_dwmApi)
        FreeLibrary(m_dwmApi);
}
