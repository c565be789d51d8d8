#include "ui/skin/LThemeApi.h"

#include <vssym32.h>

namespace {

template <typename Function>
void Find(HMODULE module, const char* name, Function& function)
{
    function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace

void LThemeApi::Load()
{
    if (!uxTheme)
        uxTheme = LoadLibraryA("UxTheme.dll");
    if (!dwmApi)
        dwmApi = LoadLibraryA("dwmapi.dll");
    Find(uxTheme, "OpenThemeData", OpenThemeData);
    Find(uxTheme, "CloseThemeData", CloseThemeData);
    Find(uxTheme, "DrawThemeBackground", DrawThemeBackground);
    Find(uxTheme, "GetThemeColor", GetThemeColor);
    Find(uxTheme, "GetThemeSysColorBrush", GetThemeSysColorBrush);
    Find(uxTheme, "GetThemePartSize", GetThemePartSize);
    Find(uxTheme, "GetThemeBackgroundContentRect", GetThemeBackgroundContentRect);
    Find(uxTheme, "GetThemeFont", GetThemeFont);
    Find(uxTheme, "IsAppThemed", IsAppThemed);
    Find(uxTheme, "DrawThemeParentBackground", DrawThemeParentBackground);
    Find(uxTheme, "SetWindowTheme", SetWindowTheme);
    Find(uxTheme, "IsThemeBackgroundPartiallyTransparent", IsThemeBackgroundPartiallyTransparent);
    Find(uxTheme, "DrawThemeTextEx", DrawThemeTextEx);
    Find(uxTheme, "GetThemeSysFont", GetThemeSysFont);
    Find(uxTheme, "IsThemeActive", IsThemeActive);
    Find(uxTheme, "DrawThemeIcon", DrawThemeIcon);
    Find(uxTheme, "EnableThemeDialogTexture", EnableThemeDialogTexture);
    Find(dwmApi, "DwmIsCompositionEnabled", DwmIsCompositionEnabled);
    Find(dwmApi, "DwmSetWindowAttribute", DwmSetWindowAttribute);
    Find(dwmApi, "DwmExtendFrameIntoClientArea", DwmExtendFrameIntoClientArea);
    Find(dwmApi, "DwmDefWindowProc", DwmDefWindowProc);
}

HTHEME LThemeApi::Open(HWND forWindow, const wchar_t* classes)
{
    if (theme && CloseThemeData)
        CloseThemeData(theme);
    theme = nullptr;
    window = forWindow;
    classList = classes;
    if (OpenThemeData && CloseThemeData && DrawThemeBackground && GetThemeColor && GetThemePartSize &&
        GetThemeBackgroundContentRect && GetThemeFont)
        theme = OpenThemeData(forWindow, classes);
    return theme;
}

void LThemeApi::Release()
{
    if (theme && CloseThemeData)
        CloseThemeData(theme);
    theme = nullptr;
    if (uxTheme)
        FreeLibrary(uxTheme);
    if (dwmApi)
        FreeLibrary(dwmApi);
    *this = LThemeApi{};
}

LThemeApi& ProcessThemeApi()
{
    static LThemeApi api;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        api.Load();
        api.Open(nullptr, L"BUTTON");
    }
    return api;
}

bool DrawThemedPushButton(HDC dc, int state, const RECT& rect, HWND button)
{
    LThemeApi& api = ProcessThemeApi();
    if (!api.theme)
        return false;
    if (api.IsThemeBackgroundPartiallyTransparent && api.DrawThemeParentBackground &&
        api.IsThemeBackgroundPartiallyTransparent(api.theme, BP_PUSHBUTTON, state))
        api.DrawThemeParentBackground(button, dc, &rect);
    return SUCCEEDED(api.DrawThemeBackground(api.theme, dc, BP_PUSHBUTTON, state, &rect, nullptr));
}

COLORREF GetThemeCommandLinkTextColour()
{
    LThemeApi& api = ProcessThemeApi();
    COLORREF colour = 0;
    if (!api.theme || !api.GetThemeColor ||
        FAILED(api.GetThemeColor(api.theme, BP_COMMANDLINK, 1, TMT_TEXTCOLOR, &colour)))
        return 0;
    return colour;
}

bool IsCompositionEnabled()
{
    LThemeApi& api = ProcessThemeApi();
    BOOL enabled = FALSE;
    return api.DwmIsCompositionEnabled && SUCCEEDED(api.DwmIsCompositionEnabled(&enabled)) && enabled;
}
