// Decorations of a window's items: hyperlink statics, combo-box separators, button icons, tree icons
// and the banner background.
#include "ui/window/LWindow.h"

#include "foundation/system/DesktopActions.h"
#include "graphics/LResourceBitmap.h"
#include "ui/skin/LThemeApi.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/skin/SkinnedCombo.h"
#include "ui/skin/SkinnedPushButton.h"
#include "ui/skin/SkinnedStatics.h"
#include "ui/window/SkinHooks.h"

#include <commctrl.h>
#include <vssym32.h>

namespace {

// --- hyperlinks -------------------------------------------------------------------------------

constexpr const wchar_t* kLinkFont = L"HLFont";
constexpr const wchar_t* kLinkTarget = L"HLLink";
constexpr int kLinkChars = 8193;
constexpr COLORREF kDarkLinkColour = 0xFFD9A0;
constexpr COLORREF kLightLinkColour = 0xC00000;

LRESULT CallLinkPrevious(HWND item, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(item, GWLP_USERDATA));
    return previous ? CallWindowProcW(previous, item, message, wparam, lparam)
                    : DefWindowProcW(item, message, wparam, lparam);
}

LRESULT CALLBACK HyperlinkProc(HWND item, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_NCHITTEST:
        return HTCLIENT; // statics are transparent to the mouse otherwise
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetCapture(item);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (GetCapture() != item)
            return 0;
        ReleaseCapture();
        RECT client;
        GetClientRect(item, &client);
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (!PtInRect(&client, point))
            return 0; // released outside: nothing
        if (HGLOBAL block = static_cast<HGLOBAL>(GetPropW(item, kLinkTarget))) {
            if (const auto* link = static_cast<const wchar_t*>(GlobalLock(block))) {
                ShellOpen(link);
                GlobalUnlock(block);
            }
        } else {
            SendMessageW(GetParent(item), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(item)),
                         reinterpret_cast<LPARAM>(item));
        }
        return 0;
    }
    case WM_DESTROY: {
        if (HGDIOBJ font = RemovePropW(item, kLinkFont))
            DeleteObject(font);
        if (HGLOBAL block = static_cast<HGLOBAL>(RemovePropW(item, kLinkTarget)))
            GlobalFree(block);
        auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(item, GWLP_USERDATA));
        if (previous) {
            SetWindowLongPtrW(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            SetWindowLongPtrW(item, GWLP_USERDATA, 0);
            return CallWindowProcW(previous, item, message, wparam, lparam);
        }
        return DefWindowProcW(item, message, wparam, lparam);
    }
    default:
        break;
    }
    return CallLinkPrevious(item, message, wparam, lparam);
}

// WM_COMMAND: the static's double-click, enable and disable notifications of the link are swallowed.
// Key: the link's window.
INT_PTR SwallowLinkNotifications(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    const int code = HIWORD(params->wparam);
    if (static_cast<uintptr_t>(params->lparam) != data->key || code < STN_DBLCLK || code > STN_DISABLE)
        return 0;
    return 1;
}

COLORREF LightLinkColour(HWND window)
{
    LThemeApi api;
    api.Load();
    COLORREF colour = kLightLinkColour;
    if (api.Open(window, L"TEXTSTYLE")) {
        // The theme's hyperlink text colour, black when it cannot say.
        if (FAILED(api.GetThemeColor(api.theme, TEXT_HYPERLINKTEXT, TS_HYPERLINK_NORMAL, TMT_TEXTCOLOR, &colour)))
            colour = 0;
    }
    api.Release();
    return colour;
}

// --- combo separators -------------------------------------------------------------------------

constexpr const wchar_t* kSeparator = L"Separator";
constexpr const wchar_t* kComboProc = L"PDLWndProcPrev";
constexpr int kSeparatorGap = 3;

void FreeSeparators(HWND combo)
{
    auto* record = static_cast<LComboSeparators*>(RemovePropW(combo, kSeparator));
    if (!record)
        return;
    if (record->brush)
        DeleteObject(record->brush);
    if (record->previousBrush)
        DeleteObject(record->previousBrush);
    delete record;
}

LRESULT CALLBACK SeparatorComboProc(HWND combo, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        FreeSeparators(combo);
        WNDPROC previous = RestorePreviousProc(combo, kComboProc);
        return previous ? CallWindowProcW(previous, combo, message, wparam, lparam)
                        : DefWindowProcW(combo, message, wparam, lparam);
    }
    return CallPreviousProc(combo, message, wparam, lparam, kComboProc);
}

HWND ListOfCombo(HWND combo)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    return GetComboBoxInfo(combo, &info) ? info.hwndList : nullptr;
}

// WM_CTLCOLORLISTBOX from the combo's drop-down list: a white pattern with a black line under each
// separated entry. Key: the combo's window.
INT_PTR SeparatorListColour(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    HWND combo = reinterpret_cast<HWND>(data->key);
    HWND list = reinterpret_cast<HWND>(params->lparam);
    if (!IsWindow(combo) || !list || ListOfCombo(combo) != list)
        return 0;
    auto* record = static_cast<LComboSeparators*>(GetPropW(combo, kSeparator));
    if (!record || record->count == 0)
        return 0;
    RECT client;
    GetClientRect(list, &client);
    if (IsRectEmpty(&client))
        return 0;
    HDC screen = GetDC(list);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(list, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int i = 0; i < record->count; ++i) {
        RECT entry;
        if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(record->items[i]),
                         reinterpret_cast<LPARAM>(&entry)) == LB_ERR)
            continue;
        const RECT line = {entry.left + 2, entry.bottom - 2, entry.right - 2, entry.bottom - 1};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    // The list may still paint with the brush handed out last time: the one before it goes.
    if (record->previousBrush)
        DeleteObject(record->previousBrush);
    record->previousBrush = record->brush;
    record->brush = brush;
    SetBkMode(reinterpret_cast<HDC>(params->wparam), TRANSPARENT);
    return reinterpret_cast<INT_PTR>(brush);
}

void SetEntryHeights(HWND combo, int change)
{
    const LRESULT height = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    if (height == CB_ERR)
        return;
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, height + change);
}

// --- button icons -----------------------------------------------------------------------------

constexpr const wchar_t* kButtonIcon = L"ButtonIconPtr";
constexpr const wchar_t* kPictureProc = L"OCb";

LRESULT CALLBACK PictureButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        delete static_cast<LCachedBitmap*>(RemovePropW(button, kButtonIcon));
        WNDPROC previous = RestorePreviousProc(button, kPictureProc);
        return previous ? CallWindowProcW(previous, button, message, wparam, lparam)
                        : DefWindowProcW(button, message, wparam, lparam);
    }
    return CallPreviousProc(button, message, wparam, lparam, kPictureProc);
}

} // namespace

void LWindow::MakeSplitButton(int id, int dropCommand)
{
    AddDropCommand(this, id, dropCommand);
}

void LWindow::SetBannerBrush(HBRUSH brush)
{
    SetPanelBackgroundBrush(brush);
}

void LWindow::MakeHyperlink(int id, const wchar_t* link)
{
    HWND item = Item(id);
    if (!item)
        return;
    if (!GetPropW(item, kLinkFont)) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(item, WM_GETFONT, 0, 0));
        LOGFONTW description = {};
        GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT), sizeof(description),
                   &description);
        description.lfUnderline = TRUE;
        HFONT underlined = CreateFontIndirectW(&description);
        if (underlined) {
            SetPropW(item, kLinkFont, underlined);
            SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(underlined), FALSE);
        }
    }
    if (link) {
        if (HGLOBAL old = static_cast<HGLOBAL>(RemovePropW(item, kLinkTarget)))
            GlobalFree(old);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (kLinkChars + 1) * sizeof(wchar_t));
        if (auto* text = block ? static_cast<wchar_t*>(GlobalLock(block)) : nullptr) {
            lstrcpynW(text, link, kLinkChars + 1);
            GlobalUnlock(block);
            SetPropW(item, kLinkTarget, block);
        } else if (block) {
            GlobalFree(block);
        }
    }
    if (GetWindowLongPtrW(item, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(HyperlinkProc)) {
        const LONG_PTR previous = SetWindowLongPtrW(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HyperlinkProc));
        SetWindowLongPtrW(item, GWLP_USERDATA, previous);
        m_messageMap.AddKeyed(WM_COMMAND, SwallowLinkNotifications, reinterpret_cast<uintptr_t>(item), 0);
    }
    SetWindowLongPtrW(item, GWL_STYLE, GetWindowLongPtrW(item, GWL_STYLE) | SS_NOTIFY);
    SetItemTextColour(id, m_darkSkin ? kDarkLinkColour : LightLinkColour(m_window));
    InvalidateRect(item, nullptr, TRUE);
}

void LWindow::AddComboSeparator(int id, int index)
{
    HWND combo = Item(id);
    if (!combo || index < 0)
        return;
    auto* record = static_cast<LComboSeparators*>(GetPropW(combo, kSeparator));
    if (!record) {
        record = new LComboSeparators{};
        if (!record)
            return;
        SetPropW(combo, kSeparator, record);
        SetEntryHeights(combo, kSeparatorGap);
    }
    if (record->count < 10)
        record->items[record->count++] = index;
    if (!m_messageMap.Contains(WM_CTLCOLORLISTBOX, SeparatorListColour, reinterpret_cast<uintptr_t>(combo)))
        m_messageMap.AddKeyed(WM_CTLCOLORLISTBOX, SeparatorListColour, reinterpret_cast<uintptr_t>(combo), 0);
    SubclassControl(combo, SeparatorComboProc, kComboProc);
}

void LWindow::AddComboSeparatorAfterLast(int id)
{
    const LRESULT count = SendMessageW(Item(id), CB_GETCOUNT, 0, 0);
    if (count > 0)
        AddComboSeparator(id, static_cast<int>(count - 1));
}

void LWindow::RemoveComboSeparators(int id)
{
    HWND combo = Item(id);
    if (!combo || !GetPropW(combo, kSeparator))
        return;
    const LRESULT height = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    if (height != CB_ERR && height > kSeparatorGap)
        SetEntryHeights(combo, -kSeparatorGap);
    FreeSeparators(combo);
}

void LWindow::SetItemIcon(int id, const wchar_t* iconResource)
{
    HWND button = Item(id);
    if (!button)
        return;
    auto icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), iconResource, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    SubclassControl(button, PictureButtonProc, kPictureProc);
    if (!m_darkSkin || !icon)
        return;
    auto* cached = static_cast<LCachedBitmap*>(GetPropW(button, kButtonIcon));
    if (!cached) {
        cached = new LCachedBitmap;
        if (!cached)
            return;
        SetPropW(button, kButtonIcon, cached);
    }
    if (!cached->bitmap && cached->SetFromIcon(icon))
        cached->MakeGreyedCopy();
}

void LWindow::SetTreeIcons(const int* iconIds)
{
    HWND tree = Item(100);
    if (!tree || !iconIds)
        return;
    const int width = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    int count = 0;
    while (iconIds[count])
        ++count;
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, count, 0);
    if (!list)
        return;
    for (int i = 0; i < count; ++i) {
        auto icon = static_cast<HICON>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconIds[i]), IMAGE_ICON, width, height, 0));
        if (!icon)
            continue;
        ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
    }
    if (HIMAGELIST previous = reinterpret_cast<HIMAGELIST>(
                SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list))))
        ImageList_Destroy(previous);
    LThemeApi& api = ProcessThemeApi();
    if (api.SetWindowTheme)
        api.SetWindowTheme(tree, L"explorer", nullptr);
}
