#include "setup/ComponentInstallDialog.h"

#include "foundation/system/DesktopActions.h"
#include "foundation/text/LFormat.h"
#include "setup/ComponentHosts.h"
#include "ui/dialogs/DialogTemplate.h"

#include <commctrl.h>

#include <cwchar>

const wchar_t kComponentDialogTitle[] = L"Install-on-Demand Component";

namespace {

// The article on the maker's second site that says why a program asks to install another one.
constexpr int kComponentWhyArticle = 10312;
constexpr int kComponentDialogWidth = 350;
constexpr int kComponentDialogHeight = 100;
constexpr int kComponentBandHeight = 24; // dialog units of the button band
constexpr int kComponentDialogMargin = 7;
constexpr COLORREF kComponentBandLine = RGB(200, 200, 200);

struct ComponentDialogState {
    const wchar_t* displayName;
    const wchar_t* aboutAddress;
};

RECT ComponentDialogUnits(HWND dialog, int x, int y, int width, int height)
{
    RECT rect = {x, y, x + width, y + height};
    MapDialogRect(dialog, &rect);
    return rect;
}

HWND AddComponentDialogChild(HWND dialog, int id, const wchar_t* className, DWORD style, const wchar_t* text, int x,
                             int y, int width, int height)
{
    const RECT rect = ComponentDialogUnits(dialog, x, y, width, height);
    HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (child)
        SendMessageW(child, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return child;
}

void OpenWhyArticle()
{
    char host[MAX_PATH];
    ReadComponentHost(ComponentHost::Second, host);
    wchar_t address[MAX_PATH];
    FormatToBuffer(address, L"https://%S/kb/%d.html", host, kComponentWhyArticle);
    ShellOpen(address);
}

void CreateComponentDialogItems(HWND dialog, const ComponentDialogState& state)
{
    wchar_t text[1024];
    FormatToSizedBuffer(text, 1024,
                        L"An install-on-demand tool (%s) is required for this operation.\r\n\r\nThe component, when "
                        L"unpacked, will use an additional 0.003GB and take around 20s to run.\r\n\r\nIn future, if "
                        L"you want to manage or remove components you can use the Add Remove Programs item from the "
                        L"control panel.",
                        state.displayName);
    RECT client = {};
    GetClientRect(dialog, &client);
    // The layout follows the client size in dialog units.
    RECT units = {0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    const int width = units.right ? client.right * 4 / units.right : kComponentDialogWidth;
    const int height = units.bottom ? client.bottom * 8 / units.bottom : kComponentDialogHeight;
    const int bandTop = height - kComponentBandHeight;
    AddComponentDialogChild(dialog, kComponentDialogText, L"Static", SS_LEFT, text, kComponentDialogMargin,
                            kComponentDialogMargin, width - 2 * kComponentDialogMargin,
                            bandTop - 2 * kComponentDialogMargin - 10);
    AddComponentDialogChild(dialog, kComponentDialogWhyLink, WC_LINK, WS_TABSTOP, L"<a>Why am I seeing this?</a>",
                            kComponentDialogMargin, bandTop - kComponentDialogMargin - 8, 120, 9);
    wchar_t about[MAX_PATH];
    FormatToBuffer(about, L"<a>About %s</a>", state.displayName);
    AddComponentDialogChild(dialog, kComponentDialogAboutLink, WC_LINK, WS_TABSTOP, about, kComponentDialogMargin + 130,
                            bandTop - kComponentDialogMargin - 8, width - 2 * kComponentDialogMargin - 130, 9);
    wchar_t run[MAX_PATH];
    FormatToBuffer(run, L"Run %s", state.displayName);
    const int buttonTop = bandTop + (kComponentBandHeight - 14) / 2;
    AddComponentDialogChild(dialog, IDCANCEL, L"Button", BS_PUSHBUTTON | WS_TABSTOP, L"Cancel",
                            width - kComponentDialogMargin - 50, buttonTop, 50, 14);
    HWND runButton = AddComponentDialogChild(dialog, IDOK, L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, run,
                                             width - kComponentDialogMargin - 50 - 4 - 140, buttonTop, 140, 14);
    SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
    if (runButton)
        SetFocus(runButton);
}

void PaintComponentDialogBand(HWND dialog, HDC dc)
{
    RECT client = {};
    GetClientRect(dialog, &client);
    RECT band = ComponentDialogUnits(dialog, 0, 0, 1, kComponentBandHeight);
    const int bandTop = client.bottom - (band.bottom - band.top);
    RECT content = {0, 0, client.right, bandTop};
    FillRect(dc, &content, GetSysColorBrush(COLOR_WINDOW));
    RECT lower = {0, bandTop, client.right, client.bottom};
    FillRect(dc, &lower, GetSysColorBrush(COLOR_BTNFACE));
    RECT line = {0, bandTop, client.right, bandTop + 1};
    HBRUSH grey = CreateSolidBrush(kComponentBandLine);
    FillRect(dc, &line, grey);
    DeleteObject(grey);
}

INT_PTR CALLBACK ComponentDialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* state = reinterpret_cast<ComponentDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        CreateComponentDialogItems(dialog, *reinterpret_cast<ComponentDialogState*>(lparam));
        return FALSE;
    case WM_ERASEBKGND:
        PaintComponentDialogBand(dialog, reinterpret_cast<HDC>(wparam));
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (state && GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) != IDOK) {
            SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        }
        return FALSE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lparam);
        if (state && header && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            if (header->idFrom == kComponentDialogWhyLink)
                OpenWhyArticle();
            else if (header->idFrom == kComponentDialogAboutLink && state->aboutAddress)
                ShellOpen(state->aboutAddress);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wparam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

bool ComponentInstallDialog(HWND owner, const wchar_t* displayName, const wchar_t* aboutAddress)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    DialogTemplateRequest request;
    request.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    request.width = kComponentDialogWidth;
    request.height = kComponentDialogHeight;
    request.caption = kComponentDialogTitle;
    LDialogTemplate dialogTemplate;
    if (!dialogTemplate.Build(request))
        return false;
    ComponentDialogState state = {displayName ? displayName : L"", aboutAddress};
    return dialogTemplate.RunModal(owner, ComponentDialogProcedure, reinterpret_cast<LPARAM>(&state)) == IDOK;
}
