#include "ui/skin/SkinnedPushButton.h"

#include "foundation/system/WindowsVersion.h"
#include "graphics/LResourceBitmap.h"
#include "ui/skin/LThemeApi.h"
#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinDrawing.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>
#include <vssym32.h>

#include <algorithm>

namespace {

constexpr const wchar_t* kParent = L"Parent";
constexpr const wchar_t* kDefPush = L"DefPush";
constexpr const wchar_t* kDropCommand = L"DropCommand";
constexpr const wchar_t* kBorderFrame = L"BorderFrame";

// User data bits of skinned buttons.
constexpr LONG_PTR kToggledBit = 1;
constexpr LONG_PTR kCommandLinkBit = 4;

HWND g_hotButton = nullptr;

DWORD StyleOf(HWND control)
{
    return static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
}

bool IsPushLikeCheck(HWND button)
{
    // The type is owner-draw by now; the push-like check box is remembered in its own property.
    return GetPropW(button, L"PushLikeCheck") != nullptr;
}

void SetHotButton(HWND button)
{
    if (g_hotButton == button)
        return;
    HWND previous = g_hotButton;
    g_hotButton = button;
    if (previous && IsWindow(previous))
        InvalidateRect(previous, nullptr, FALSE);
    if (button) {
        InvalidateRect(button, nullptr, FALSE);
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, button, 0};
        TrackMouseEvent(&track);
    }
}

void ClearHotButton(HWND button)
{
    if (g_hotButton != button)
        return;
    g_hotButton = nullptr;
    InvalidateRect(button, nullptr, FALSE);
}

// Hover tracking and the drop-down part, shared by skinned buttons and decorated standard buttons.
bool HandleHoverAndDrop(HWND button, UINT message, LPARAM lparam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        SetHotButton(button);
        return false;
    case WM_MOUSELEAVE:
        ClearHotButton(button);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const INT_PTR command = GetPropValue(button, kDropCommand);
        if (!command)
            return false;
        RECT client;
        GetClientRect(button, &client);
        const int x = static_cast<short>(LOWORD(lparam));
        if (x < client.right - DropPartWidth(button) || x >= client.right)
            return false;
        SendMessageW(GetParent(button), WM_COMMAND, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(button));
        return true;
    }
    default:
        return false;
    }
}

LRESULT CALLBACK SkinnedButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY: {
        if (g_hotButton == button)
            g_hotButton = nullptr;
        for (const wchar_t* name : {kParent, kDefPush, kDropCommand, kBorderFrame, L"PushLikeCheck", L"IsDefault"})
            RemovePropW(button, name);
        WNDPROC previous = RestorePreviousProc(button);
        return previous ? CallWindowProcW(previous, button, message, wparam, lparam)
                        : DefWindowProcW(button, message, wparam, lparam);
    }
    case WM_GETDLGCODE:
        if (GetPropW(button, kDefPush)) {
            // Owner-drawn buttons do not take part in the default-button handling; these do.
            const LRESULT base = CallPreviousProc(button, message, wparam, lparam);
            const bool isDefault = GetPropValue(button, L"IsDefault") != 0;
            return (base & ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) |
                   (isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        break;
    case BM_SETSTYLE:
        if (GetPropW(button, kDefPush)) {
            // The dialog moves the default-button mark: remember it and keep the owner-drawn type.
            SetPropValue(button, L"IsDefault", (wparam & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 1 : 0);
            const DWORD style = StyleOf(button);
            const DWORD kept = (static_cast<DWORD>(wparam) & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
            SetWindowLongPtrW(button, GWL_STYLE, (style & 0xFFFF0000u) | (kept & 0xFFFFu));
            if (LOWORD(lparam))
                InvalidateRect(button, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYUP:
        if (wparam == VK_SPACE && GetFocus() == button && IsPushLikeCheck(button))
            SetWindowLongPtrW(button, GWLP_USERDATA, GetWindowLongPtrW(button, GWLP_USERDATA) ^ kToggledBit);
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == button && IsPushLikeCheck(button)) {
            RECT client;
            GetClientRect(button, &client);
            const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            if (PtInRect(&client, point))
                SetWindowLongPtrW(button, GWLP_USERDATA, GetWindowLongPtrW(button, GWLP_USERDATA) ^ kToggledBit);
        }
        break;
    default:
        if (HandleHoverAndDrop(button, message, lparam))
            return 0;
        break;
    }
    return CallPreviousProc(button, message, wparam, lparam);
}

// Hover frame and drop-down part on a button that keeps its own type.
LRESULT CALLBACK DecoratedButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY: {
        if (g_hotButton == button)
            g_hotButton = nullptr;
        RemovePropW(button, kDropCommand);
        RemovePropW(button, kBorderFrame);
        WNDPROC previous = RestorePreviousProc(button);
        return previous ? CallWindowProcW(previous, button, message, wparam, lparam)
                        : DefWindowProcW(button, message, wparam, lparam);
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_UPDATEUISTATE:
        InvalidateRect(button, nullptr, FALSE);
        break;
    default:
        if (HandleHoverAndDrop(button, message, lparam))
            return 0;
        break;
    }
    return CallPreviousProc(button, message, wparam, lparam);
}

COLORREF ScaleColour(COLORREF colour, float factor)
{
    auto scale = [factor](int c) { return static_cast<BYTE>(std::min(255, static_cast<int>(c * factor))); };
    return RGB(scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)));
}

struct ButtonState {
    bool skinned;
    bool disabled;
    bool pressed;
    bool hot;
    bool focused;
    bool borderFrame;
    bool hasDrop;
    bool toggled;
};

void PaintSkinnedBackground(const DRAWITEMSTRUCT& item, const ButtonState& state)
{
    const RECT& r = item.rcItem;
    HDC dc = item.hDC;
    const bool ok = item.CtlID == IDOK;
    if (state.disabled)
        FillSolid(GetSkinControlColour(), dc, r);
    else if (state.pressed)
        ok ? FillSolid(kSkinOkButtonPressedColour, dc, r)
           : GradientVertical(r, GetSkinControlBackgroundColour(), dc, GetSkinControlColour());
    else if (ok)
        state.hot ? GradientVertical(r, kSkinOkButtonColour, dc, kSkinOkButtonHotColour)
                  : FillSolid(kSkinOkButtonColour, dc, r);
    else
        state.hot ? GradientVertical(r, GetSkinHotColour(), dc, kSkinButtonHotTopColour)
                  : FillSolid(kSkinButtonColour, dc, r);
    if (!state.borderFrame)
        FrameRectangle(kSkinButtonBorderColour, r, dc);
    if (state.hot) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        FrameRectangle(kSkinHotButtonFrameColour, inner, dc);
    }
}

void PaintSystemBackground(const DRAWITEMSTRUCT& item, const ButtonState& state)
{
    RECT r = item.rcItem;
    HDC dc = item.hDC;
    if (IsWindowsVistaOrLater() &&
        DrawThemedPushButton(dc, state.pressed ? PBS_PRESSED : (state.hot ? PBS_HOT : PBS_NORMAL), r, item.hwndItem))
        return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (state.pressed)
        FillSolid(ScaleColour(face, 1.05f), dc, r);
    else
        GradientVertical(r, ScaleColour(face, 0.87f), dc, ScaleColour(face, 1.05f));
    if (!state.borderFrame || state.hot) {
        FrameRectangle(state.pressed ? 0xD1D1D1 : 0x878281, r, dc);
        InflateRect(&r, -1, -1);
        DrawEdge(dc, &r, state.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (state.focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

// The text, shortened from the end with ".." until it fits the width.
void FitText(HDC dc, wchar_t* text, int width)
{
    int length = lstrlenW(text);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text, length, &extent);
    if (extent.cx <= width)
        return;
    while (length > 0) {
        --length;
        text[length] = L'.';
        text[length + 1] = L'.';
        text[length + 2] = 0;
        GetTextExtentPoint32W(dc, text, length + 2, &extent);
        if (extent.cx <= width)
            return;
    }
}

void DrawButtonText(HDC dc, const wchar_t* text, RECT area, DWORD style, COLORREF colour)
{
    UINT format = DT_SINGLELINE | DT_VCENTER;
    const DWORD align = style & BS_CENTER;
    if (align == BS_LEFT)
        format |= DT_LEFT;
    else if (align == BS_RIGHT)
        format |= DT_RIGHT;
    else
        format |= DT_CENTER;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &area, format);
}

void DrawIcon(HDC dc, HICON icon, int x, int y, int width, int height, bool disabled)
{
    // A disabled button of the dark look draws the greyed copy it keeps of its icon.
    HWND button = WindowFromDC(dc);
    const auto* cached =
            button && disabled ? static_cast<const LCachedBitmap*>(GetPropW(button, L"ButtonIconPtr")) : nullptr;
    if (cached && cached->greyed) {
        BITMAP info = {};
        GetObjectW(cached->greyed, sizeof(info), &info);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, cached->greyed);
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, width, height, source, 0, 0, info.bmWidth, info.bmHeight, blend);
        SelectObject(source, old);
        DeleteDC(source);
        return;
    }
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, width, height,
               DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

SIZE IconSize(HICON icon)
{
    SIZE size = {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    ICONINFO info = {};
    if (GetIconInfo(icon, &info)) {
        BITMAP bitmap = {};
        if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap))
            size = {bitmap.bmWidth, bitmap.bmHeight};
        else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap))
            size = {bitmap.bmWidth, bitmap.bmHeight / 2};
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    return size;
}

void PaintContent(const DRAWITEMSTRUCT& item, const ButtonState& state, HWND window)
{
    HDC dc = item.hDC;
    HWND button = item.hwndItem;
    const DWORD style = StyleOf(button);
    RECT area = item.rcItem;
    if (state.hasDrop)
        area.right -= DropPartWidth(button);
    wchar_t text[260] = {};
    GetWindowTextW(button, text, 260);
    const COLORREF textColour = state.skinned ? (state.disabled ? kSkinDisabledButtonTextColour : kSkinTextColour)
                                              : GetSysColor(state.disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const int charWidth = std::max<int>(1, metrics.tmAveCharWidth);
    const bool hasText = text[0] != 0;
    const bool commandLink = (GetWindowLongPtrW(button, GWLP_USERDATA) & kCommandLinkBit) != 0;

    HICON icon =
            (style & BS_ICON) ? reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0)) : nullptr;
    if (commandLink) {
        int x = area.left + 10;
        if (icon) {
            const SIZE size = IconSize(icon);
            DrawIcon(dc, icon, x, area.top + 5, size.cx, size.cy, state.disabled);
            x += size.cx + 5;
        }
        // First line bold and larger, the rest of the text below it.
        wchar_t* rest = wcschr(text, L'\r');
        if (rest) {
            *rest++ = 0;
            if (*rest == L'\n')
                ++rest;
        }
        LOGFONTW description = {};
        GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
        description.lfWeight = FW_BOLD;
        description.lfHeight += description.lfHeight < 0 ? -2 : 2;
        HFONT bold = CreateFontIndirectW(&description);
        HGDIOBJ previous = SelectObject(dc, bold);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColour);
        RECT line = {x, area.top + 5, area.right - 5, area.bottom};
        const int height = DrawTextW(dc, text, -1, &line, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
        DrawTextW(dc, text, -1, &line, DT_LEFT | DT_TOP | DT_SINGLELINE);
        SelectObject(dc, previous);
        DeleteObject(bold);
        if (rest && *rest) {
            RECT note = {x, area.top + 5 + height + 5, area.right - 5, area.bottom};
            DrawTextW(dc, rest, -1, &note, DT_LEFT | DT_TOP | DT_WORDBREAK);
        }
    } else if (icon) {
        const SIZE size = IconSize(icon);
        const int y = area.top + (area.bottom - area.top - size.cy) / 2;
        if (!hasText) {
            DrawIcon(dc, icon, area.left + (area.right - area.left - size.cx) / 2, y, size.cx, size.cy, state.disabled);
        } else {
            const int x = area.left + 2 * charWidth;
            DrawIcon(dc, icon, x, y, size.cx, size.cy, state.disabled);
            RECT rest = {x + size.cx + charWidth, area.top, area.right, area.bottom};
            FitText(dc, text, rest.right - rest.left - 4);
            DrawButtonText(dc, text, rest, BS_LEFT, textColour);
        }
    } else if (style & BS_BITMAP) {
        HIMAGELIST list = nullptr;
        BUTTON_IMAGELIST images = {};
        if (SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images)))
            list = images.himl;
        SIZE size = {};
        HBITMAP bitmap = nullptr;
        if (list) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(list, &cx, &cy);
            size = {cx, cy};
        } else {
            bitmap = reinterpret_cast<HBITMAP>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
            BITMAP info = {};
            if (bitmap && GetObjectW(bitmap, sizeof(info), &info))
                size = {info.bmWidth, info.bmHeight};
        }
        const int x = hasText ? area.left + 5 : area.left + (area.right - area.left - size.cx) / 2;
        const int y = area.top + (area.bottom - area.top - size.cy) / 2;
        if (list) {
            ImageList_Draw(list, 0, dc, x, y, state.disabled ? ILD_BLEND50 : ILD_NORMAL);
        } else if (bitmap) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, bitmap);
            BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        if (hasText) {
            RECT rest = {x + size.cx + charWidth * 3 / 2, area.top, area.right, area.bottom};
            FitText(dc, text, rest.right - rest.left - 4);
            DrawButtonText(dc, text, rest, BS_LEFT, textColour);
        }
    } else if (hasText) {
        FitText(dc, text, area.right - area.left - 4);
        DrawButtonText(dc, text, area, style, textColour);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    (void)window;
}

void PaintDropPart(const DRAWITEMSTRUCT& item, const ButtonState& state)
{
    const int width = DropPartWidth(item.hwndItem);
    const RECT& r = item.rcItem;
    const int left = r.right - width;
    HDC dc = item.hDC;
    if (state.pressed || state.hot || state.toggled || !state.borderFrame) {
        const int inset = (r.bottom - r.top) / 5;
        DrawLine(state.disabled ? 0x808080 : 0xC8C8C8, dc, left, r.top + inset, left, r.bottom - inset);
    }
    const int size = std::max(2, width / 4);
    const int cx = left + width / 2;
    const int cy = (r.top + r.bottom) / 2;
    const COLORREF colour = state.skinned ? (state.disabled ? kSkinDisabledDropArrowColour : kSkinDropArrowColour)
                                          : GetSysColor(state.disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    FillTriangle(colour, dc, POINT{cx - size, cy - size / 2}, POINT{cx + size, cy - size / 2},
                 POINT{cx, cy + size / 2});
}

// WM_DRAWITEM of an owner-drawn button. Key: the item id.
INT_PTR DrawButton(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || item->CtlID != data->key || item->CtlType != ODT_BUTTON)
        return 0;
    HWND button = item->hwndItem;
    auto* parent = reinterpret_cast<LWindow*>(GetPropW(button, kParent));
    if (!parent)
        parent = window;
    ButtonState state = {};
    state.skinned = parent && parent->IsSkinned();
    state.disabled = (item->itemState & ODS_DISABLED) != 0;
    state.toggled = IsPushLikeCheck(button) && (GetWindowLongPtrW(button, GWLP_USERDATA) & kToggledBit);
    state.pressed = (item->itemState & ODS_SELECTED) != 0 || state.toggled;
    state.hot = g_hotButton == button && !state.disabled;
    state.focused = (item->itemState & ODS_FOCUS) != 0;
    state.borderFrame = GetPropW(button, kBorderFrame) != nullptr;
    state.hasDrop = GetPropW(button, kDropCommand) != nullptr;

    const int saved = SaveDC(item->hDC);
    if (state.skinned)
        PaintSkinnedBackground(*item, state);
    else
        PaintSystemBackground(*item, state);
    PaintContent(*item, state, parent ? parent->Handle() : nullptr);
    if (state.hasDrop)
        PaintDropPart(*item, state);
    RestoreDC(item->hDC, saved);
    return 1;
}

bool HasDrawRecord(LWindow* window, int id)
{
    for (LMessageRecord* record = window->Messages().First(); record; record = record->next)
        if (!record->removed && record->message == WM_DRAWITEM && record->handler == DrawButton &&
            record->data.key == static_cast<uintptr_t>(id))
            return true;
    return false;
}

} // namespace

HWND HotButton()
{
    return g_hotButton;
}

int DropPartWidth(HWND button)
{
    static int width = 0;
    if (width <= 0) {
        HWND dialog = button ? GetParent(button) : nullptr;
        width = dialog ? DialogUnitsToPixelsX(dialog, 11) : 0;
        if (width <= 0)
            return 16;
    }
    return width;
}

void AddButtonDrawing(LWindow* window, int id)
{
    if (window && !HasDrawRecord(window, id))
        window->Messages().AddKeyed(WM_DRAWITEM, DrawButton, static_cast<uintptr_t>(id), 0);
}

void SkinPushButtonItem(LWindow* window, int id)
{
    HWND button = window ? window->Item(id) : nullptr;
    if (!button)
        return;
    if (!SubclassControl(button, SkinnedButtonProc))
        return;
    SetPropW(button, kParent, reinterpret_cast<HANDLE>(window));
    DWORD style = StyleOf(button);
    const DWORD type = style & BS_TYPEMASK;
    LONG_PTR userData = GetWindowLongPtrW(button, GWLP_USERDATA);
    if ((type & 3) == 3) {
        userData &= ~kToggledBit;
        if (type == BS_AUTOCHECKBOX && (style & BS_PUSHLIKE))
            SetPropValue(button, L"PushLikeCheck", 1);
    }
    if (type == BS_COMMANDLINK || type == BS_DEFCOMMANDLINK) {
        style &= ~static_cast<DWORD>(BS_TYPEMASK);
        userData |= kCommandLinkBit;
        if (!(style & (BS_ICON | BS_BITMAP)))
            style |= BS_ICON;
    }
    SetWindowLongPtrW(button, GWLP_USERDATA, userData);
    SetPropValue(button, L"IsDefault", type == BS_DEFPUSHBUTTON ? 1 : 0);
    style = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
    SetWindowLongPtrW(button, GWL_STYLE, static_cast<LONG_PTR>(style));
    AddButtonDrawing(window, id);
    SetPropValue(button, kDefPush, 1);
    InvalidateRect(button, nullptr, FALSE);
}

void LWindow::SkinPushButton(int id)
{
    SkinPushButtonItem(this, id);
}

namespace {

// BCN_DROPDOWN of a system split button. Key: the button id; context: the drop command.
INT_PTR SplitButtonDropDown(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto* header = reinterpret_cast<const NMHDR*>(params->lparam);
    if (!header || header->code != BCN_DROPDOWN || header->idFrom != data->key)
        return 0;
    SendMessageW(window->Handle(), WM_COMMAND, static_cast<WPARAM>(data->context),
                 reinterpret_cast<LPARAM>(header->hwndFrom));
    return 1;
}

bool AreThemesActive()
{
    HMODULE theme = GetModuleHandleW(L"UxTheme.dll");
    if (!theme)
        return false;
    using IsThemeActiveFn = BOOL(WINAPI*)();
    auto isActive = reinterpret_cast<IsThemeActiveFn>(reinterpret_cast<void*>(GetProcAddress(theme, "IsThemeActive")));
    return isActive && isActive();
}

void DecorateButton(LWindow* window, int id, HWND button)
{
    // A skinned button has its own subclass with hover tracking; a standard one gets the decoration's.
    if (!GetPropW(button, kDefPush))
        SubclassControl(button, DecoratedButtonProc);
    if (window && !GetPropW(button, kParent))
        SetPropW(button, kParent, reinterpret_cast<HANDLE>(window));
    const DWORD style = StyleOf(button);
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW)
        SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW);
    AddButtonDrawing(window, id);
}

} // namespace

void AddDropCommand(LWindow* window, int id, int command)
{
    HWND button = window ? window->Item(id) : nullptr;
    if (!button)
        return;
    const DWORD style = StyleOf(button);
    const bool imageWithText = (style & (BS_ICON | BS_BITMAP)) && GetWindowTextLengthW(button) > 0;
    if (IsWindowsVistaOrLater() && !window->IsSkinned() && AreThemesActive() && !imageWithText) {
        SetWindowLongPtrW(button, GWL_STYLE,
                          (style & ~static_cast<DWORD>(BS_TYPEMASK) & ~static_cast<DWORD>(BS_ICON | BS_BITMAP)) |
                                  BS_SPLITBUTTON | (style & (BS_ICON | BS_BITMAP)));
        window->Messages().AddKeyed(WM_NOTIFY, SplitButtonDropDown, static_cast<uintptr_t>(id),
                                    static_cast<uintptr_t>(command));
        InvalidateRect(button, nullptr, FALSE);
        return;
    }
    SetPropValue(button, kDropCommand, command);
    DecorateButton(window, id, button);
    InvalidateRect(button, nullptr, FALSE);
}

void SetBorderFrameButton(LWindow* window, int id)
{
    HWND button = window ? window->Item(id) : nullptr;
    if (!button)
        return;
    SetPropValue(button, kBorderFrame, 1);
    DecorateButton(window, id, button);
    InvalidateRect(button, nullptr, FALSE);
}
