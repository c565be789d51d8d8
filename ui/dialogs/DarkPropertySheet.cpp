#include "ui/dialogs/DarkPropertySheet.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/skin/LThemeApi.h"
#include "ui/skin/SkinnedPushButton.h"
#include "ui/skin/SkinnedTab.h"

namespace {

constexpr const wchar_t* kOldSheetProcProperty = L"PropSheetproc";
constexpr const wchar_t* kCentredProperty = L"PropSheetCentred";
constexpr COLORREF kDarkSheetPanel = RGB(0x4B, 0x4B, 0x4B);
constexpr COLORREF kDarkSheetCaption = RGB(0x30, 0x30, 0x30);
constexpr DWORD kCaptionColourAttribute = 35;

HWND g_currentSheet = nullptr;
constexpr int kSheetHelpButton = 9;

// The running sheet as a window object: its message-handler records (the skinned buttons' drawing)
// see the sheet's messages before the sheet itself. One sheet runs at a time.
LWindow& CurrentSheetObject()
{
    static LWindow sheet;
    return sheet;
}

HBRUSH DarkSheetPanelBrush()
{
    static HBRUSH brush = CreateSolidBrush(kDarkSheetPanel);
    return brush;
}

void SetDarkSheetCaption(HWND window)
{
    if (!IsWindows10OrLater() || !(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION))
        return;
    LThemeApi& api = ProcessThemeApi();
    if (!api.DwmSetWindowAttribute)
        return;
    const COLORREF colour = kDarkSheetCaption;
    api.DwmSetWindowAttribute(window, kCaptionColourAttribute, &colour, sizeof(colour));
}

LRESULT CALLBACK DarkSheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldSheetProcProperty));
    LWindow& sheet = CurrentSheetObject();
    if (sheet.Handle() == window && message != WM_DESTROY)
        if (const INT_PTR answer = sheet.Messages().Dispatch(&sheet, message, wparam, lparam))
            return answer;
    switch (message) {
    case WM_DESTROY:
        if (sheet.Handle() == window)
            sheet.SetHandle(nullptr);
        if (old)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(window, kOldSheetProcProperty);
        RemovePropW(window, kCentredProperty);
        if (g_currentSheet == window)
            g_currentSheet = nullptr;
        break;
    case WM_SHOWWINDOW:
        // Shown the first time: centred over its owner (the sheet is made at the owner's corner).
        if (wparam && !GetPropW(window, kCentredProperty)) {
            SetPropW(window, kCentredProperty, reinterpret_cast<HANDLE>(1));
            if (HWND owner = GetWindow(window, GW_OWNER)) {
                RECT ownerRect = {};
                RECT sheetRect = {};
                GetWindowRect(owner, &ownerRect);
                GetWindowRect(window, &sheetRect);
                const int x = (ownerRect.left + ownerRect.right - (sheetRect.right - sheetRect.left)) / 2;
                const int y = (ownerRect.top + ownerRect.bottom - (sheetRect.bottom - sheetRect.top)) / 2;
                SetWindowPos(window, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        break;
    case WM_ERASEBKGND: {
        RECT client = {};
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kDarkSheetPanel);
        FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
        DeleteObject(brush);
        return 0;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        SetTextColor(reinterpret_cast<HDC>(wparam), RGB(0xFF, 0xFF, 0xFF));
        return reinterpret_cast<LRESULT>(DarkSheetPanelBrush());
    default:
        break;
    }
    return old ? CallWindowProcW(old, window, message, wparam, lparam) : 0;
}

} // namespace

int CALLBACK DarkPropertySheetCallback(HWND sheet, UINT message, LPARAM lparam)
{
    // Before the sheet exists its template takes the program's dialog font, as every dialog of the
    // program has, so that the sheet's buttons and tabs match its pages.
    if (message == PSCB_PRECREATE && lparam) {
        SetTemplateFontInPlace(reinterpret_cast<void*>(lparam), TemplateFontSize());
        return 0;
    }
    if (message != PSCB_INITIALIZED || !sheet)
        return 0;
    g_currentSheet = sheet;
    SetDarkSheetCaption(sheet);
    SetPropW(sheet, kPropSheetDarkThemeProperty, reinterpret_cast<HANDLE>(1));
    const LONG_PTR old = SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DarkSheetProc));
    SetPropW(sheet, kOldSheetProcProperty, reinterpret_cast<HANDLE>(old));
    if (HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)))
        InstallSkinTab(tab, TabCtrl_GetItemCount(tab), 0);
    LWindow& object = CurrentSheetObject();
    object.SetHandle(sheet);
    for (int id : {IDOK, IDCANCEL, kSheetHelpButton})
        SkinPushButtonItem(&object, id);
    return 0;
}

HWND CurrentPropertySheet()
{
    return g_currentSheet && IsWindow(g_currentSheet) ? g_currentSheet : nullptr;
}

void ShowPageItemBalloon(LPropertyPage& page, int id, const wchar_t* text)
{
    HWND window = page.Handle();
    HWND sheet = window ? GetParent(window) : nullptr;
    if (sheet) {
        for (int tries = 0; tries < 65; ++tries) {
            if (reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == window)
                break;
            SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tries), 0);
        }
    }
    page.ShowItemWarningBalloon(id, text, nullptr);
}
