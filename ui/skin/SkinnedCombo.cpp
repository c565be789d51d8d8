#include "ui/skin/SkinnedCombo.h"

#include "ui/skin/SkinPaint.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/skin/SkinnedDropList.h"
#include "ui/skin/SkinnedEdit.h"
#include "ui/window/LWindow.h"

#include <new>
#include <vector>

namespace {

constexpr DWORD kOwnerDrawWithStrings = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

LRESULT CALLBACK DarkDropListComboProc(HWND combo, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK DarkDropDownComboProc(HWND combo, UINT message, WPARAM wparam, LPARAM lparam);

// The state both kinds share, wherever it sits in their records.
struct ComboState {
    HWND control;
    bool* pressed;
    bool* hover;
    bool drawsListItems;
    bool dropDown;
    HWND edit;
    HWND list;
};

// Which record the user data holds: the kind is kept in a property, since other subclasses (the
// separators of the list among them) may stand in front of the skin's procedure.
constexpr const wchar_t* kComboKind = L"DarkComboKind";
enum : INT_PTR { kDropListKind = 1, kDropDownKind = 2 };

bool StateOf(HWND combo, ComboState& state)
{
    const LONG_PTR data = GetWindowLongPtrW(combo, GWLP_USERDATA);
    if (!data)
        return false;
    switch (reinterpret_cast<INT_PTR>(GetPropW(combo, kComboKind))) {
    case kDropListKind: {
        auto* record = reinterpret_cast<LDropListComboRecord*>(data);
        state = {combo, &record->pressed, &record->hover, record->drawsListItems, false, nullptr, nullptr};
        return true;
    }
    case kDropDownKind: {
        auto* record = reinterpret_cast<LDropDownComboRecord*>(data);
        state = {combo, &record->pressed, &record->hover, record->drawsListItems, true, record->edit, record->list};
        return true;
    }
    default:
        return false;
    }
}

void DrawListItem(HWND combo, const DRAWITEMSTRUCT* item, bool ellipsis)
{
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillSolid(selected ? 0x404040 : 0x303030, dc, item->rcItem);
    const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, item->itemID, 0));
    if (length > 0) {
        std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
        SendMessageW(combo, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(text.data()));
        HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
        RECT area = item->rcItem;
        area.left += 2;
        area.right -= 2;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? 0xFFFFFF : 0xCDCDCD);
        DrawTextW(dc, text.data(), -1, &area,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (ellipsis ? DT_END_ELLIPSIS : 0));
        SelectObject(dc, oldFont);
    }
    if (ComboHasSeparatorAfter(combo, static_cast<int>(item->itemID)))
        DrawLine(0x646464, dc, item->rcItem.left + 2, item->rcItem.bottom - 2, item->rcItem.right - 2,
                 item->rcItem.bottom - 2);
}

void PaintClosed(const ComboState& state, HDC dc)
{
    HWND combo = state.control;
    if (state.dropDown && state.edit)
        InvalidateRect(state.edit, nullptr, TRUE);
    RECT full = {};
    GetClientRect(combo, &full);
    RECT r = full;
    r.right -= 1;
    r.bottom -= 1;
    const bool enabled = IsWindowEnabled(combo) != 0;
    const bool hover = *state.hover;
    const bool pressed = *state.pressed;
    FillSolid(!enabled ? 0x4B4B4B : hover ? 0x404040 : 0x303030, dc, r);
    FrameRectangle(0x000000, r, dc);
    DrawLine(0x646464, dc, full.right - 1, full.top, full.right - 1, full.bottom);
    DrawLine(0x646464, dc, full.left, full.bottom - 1, full.right, full.bottom - 1);
    const int w = SkinBarWidth();
    const RECT button = {r.right - w, r.top, r.right, r.bottom};
    if (pressed)
        GradientVertical(button, 0x5C5C5C, dc, 0x404040);
    else if (hover)
        GradientVertical(button, 0x4B4B4B, dc, 0x646464);
    else
        GradientVertical(button, 0x404040, dc, 0x5C5C5C);
    FrameRectangle(0x202020, button, dc);
    DrawSkinIcon(dc, kIconComboArrow, (button.left + button.right - 16) / 2, (button.top + button.bottom - 16) / 2, 16);
    const int selection = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (selection >= 0) {
        const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, selection, 0));
        if (length > 0) {
            std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
            SendMessageW(combo, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text.data()));
            HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
            RECT area = {r.left + 4, r.top, button.left, r.bottom};
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, enabled ? 0xFFFFFF : 0xA0A0A0);
            DrawTextW(dc, text.data(), -1, &area,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (state.dropDown ? 0 : DT_END_ELLIPSIS));
            SelectObject(dc, oldFont);
        }
    }
    if (!enabled)
        SkinDisabledOverlay(dc, {full.left - 1, full.top - 1, full.right, full.bottom});
}

HBRUSH DarkBrush(HWND combo)
{
    HBRUSH brush = static_cast<HBRUSH>(GetPropW(combo, L"DarkBrush"));
    if (!brush) {
        brush = CreateSolidBrush(0x303030);
        SetPropW(combo, L"DarkBrush", brush);
    }
    return brush;
}

LRESULT HandleCombo(HWND combo, UINT message, WPARAM wparam, LPARAM lparam, bool dropDown)
{
    WNDPROC old = PreviousProc(combo);
    auto passOn = [&]() {
        return old ? CallWindowProcW(old, combo, message, wparam, lparam)
                   : DefWindowProcW(combo, message, wparam, lparam);
    };
    ComboState state;
    if (!StateOf(combo, state))
        return passOn();
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = passOn();
        InvalidateRect(combo, nullptr, TRUE);
        UpdateWindow(combo);
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(combo, &paint);
        PaintClosed(state, dc);
        EndPaint(combo, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintClosed(state, reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item && item->itemID != static_cast<UINT>(-1) && state.drawsListItems) {
            DrawListItem(combo, item, !dropDown);
            return TRUE;
        }
        return passOn();
    }
    case WM_MEASUREITEM: {
        const LRESULT result = passOn();
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        if (measure && measure->itemHeight < 8)
            measure->itemHeight = 8;
        return result;
    }
    case WM_COMMAND: {
        const int code = HIWORD(wparam);
        if (code == CBN_CLOSEUP || code == CBN_SELENDCANCEL) {
            *state.pressed = false;
            RepaintControl(combo);
            return passOn();
        }
        const bool repaint = dropDown ? true : code == 1;
        const LRESULT result = passOn();
        if (repaint) {
            RepaintControl(combo);
            if (dropDown && state.list)
                RedrawWindow(state.list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
        return result;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
        HWND child = reinterpret_cast<HWND>(lparam);
        if (dropDown && child != state.edit && child != state.list)
            return passOn();
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, 0xFFFFFF);
        SetBkColor(dc, 0x303030);
        return reinterpret_cast<LRESULT>(DarkBrush(combo));
    }
    case CB_SETCURSEL: {
        const bool changes =
                dropDown || static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) != static_cast<int>(wparam);
        if (!changes)
            return passOn();
        InvalidateRect(combo, nullptr, TRUE);
        const LRESULT result = passOn();
        UpdateWindow(combo);
        return result;
    }
    case WM_MOUSEMOVE:
        if (!*state.hover) {
            *state.hover = true;
            RepaintControl(combo);
            TrackSkinnedLeave(combo);
        }
        return passOn();
    case WM_MOUSELEAVE:
        *state.hover = false;
        *state.pressed = false;
        RepaintControl(combo);
        return passOn();
    case WM_LBUTTONDOWN:
        *state.pressed = true;
        RepaintControl(combo);
        return passOn();
    case WM_NCDESTROY: {
        const LONG_PTR data = GetWindowLongPtrW(combo, GWLP_USERDATA);
        SetWindowLongPtrW(combo, GWLP_USERDATA, 0);
        if (HBRUSH brush = static_cast<HBRUSH>(RemovePropW(combo, L"DarkBrush")))
            DeleteObject(brush);
        RemovePropW(combo, kComboKind);
        RestorePreviousProc(combo);
        if (dropDown)
            delete reinterpret_cast<LDropDownComboRecord*>(data);
        else
            delete reinterpret_cast<LDropListComboRecord*>(data);
        return old ? CallWindowProcW(old, combo, message, wparam, lparam) : 0;
    }
    default:
        return passOn();
    }
}

LRESULT CALLBACK DarkDropListComboProc(HWND combo, UINT message, WPARAM wparam, LPARAM lparam)
{
    return HandleCombo(combo, message, wparam, lparam, false);
}

LRESULT CALLBACK DarkDropDownComboProc(HWND combo, UINT message, WPARAM wparam, LPARAM lparam)
{
    return HandleCombo(combo, message, wparam, lparam, true);
}

// Creates the combo again with owner-drawn items and strings, keeping its place, items, selection,
// font and tab order. Returns the new control (the old one when it already has those bits).
HWND RecreateOwnerDrawn(LWindow* window, HWND combo, bool& recreated)
{
    recreated = false;
    const LONG_PTR style = GetWindowLongPtrW(combo, GWL_STYLE);
    if ((style & kOwnerDrawWithStrings) == kOwnerDrawWithStrings)
        return combo;
    const int id = GetDlgCtrlID(combo);
    const LONG_PTR exStyle = GetWindowLongPtrW(combo, GWL_EXSTYLE);
    const RECT closed = RectInParent(combo);
    COMBOBOXINFO info = {sizeof(info)};
    RECT dropped = {};
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const int height = dropped.bottom > dropped.top ? dropped.bottom - dropped.top : closed.bottom - closed.top;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    std::vector<std::vector<wchar_t>> texts;
    std::vector<LRESULT> data;
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
        std::vector<wchar_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1);
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        texts.push_back(std::move(text));
        data.push_back(SendMessageW(combo, CB_GETITEMDATA, i, 0));
    }
    const int selection = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    HWND previous = GetWindow(combo, GW_HWNDPREV);
    (void)info;
    window->DestroyItem(id);
    HWND fresh = CreateWindowExW(static_cast<DWORD>(exStyle), L"ComboBox", L"",
                                 static_cast<DWORD>((style | kOwnerDrawWithStrings) & ~CBS_OWNERDRAWVARIABLE),
                                 closed.left, closed.top, closed.right - closed.left, height, window->Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!fresh)
        return nullptr;
    SetWindowPos(fresh, previous ? previous : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (font)
        SendMessageW(fresh, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (int i = 0; i < count; ++i) {
        SendMessageW(fresh, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[static_cast<size_t>(i)].data()));
        SendMessageW(fresh, CB_SETITEMDATA, i, data[static_cast<size_t>(i)]);
    }
    if (selection >= 0)
        SendMessageW(fresh, CB_SETCURSEL, selection, 0);
    window->MoveComboItem(id, closed.left, closed.top, closed.right - closed.left, closed.bottom - closed.top);
    recreated = true;
    return fresh;
}

// Raises the item height to the text height of the font when it is smaller.
void AdjustItemHeight(HWND combo)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
    HDC dc = GetDC(combo);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    const int wanted = metrics.tmHeight + metrics.tmExternalLeading;
    if (static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0)) < wanted)
        SendMessageW(combo, CB_SETITEMHEIGHT, 0, wanted);
}

void RefreshFrame(HWND combo)
{
    const RECT r = RectInParent(combo);
    SetWindowPos(combo, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Owner-drawn combo boxes send WM_DRAWITEM to their parent: the window hands it back to the combo,
// whose procedure paints the item.
INT_PTR ReflectComboDrawItem(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || item->CtlType != ODT_COMBOBOX || reinterpret_cast<uintptr_t>(item->hwndItem) != data->key)
        return 0;
    SendMessageW(item->hwndItem, WM_DRAWITEM, params->wparam, params->lparam);
    return 1;
}

// A combo box notifies its parent: the window hands its notifications to the combo's procedure too, so
// that the skin repaints on a change and lets go of the pressed look when the list closes.
INT_PTR ReflectComboCommand(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    if (static_cast<uintptr_t>(params->lparam) != data->key)
        return 0;
    SendMessageW(reinterpret_cast<HWND>(params->lparam), WM_COMMAND, params->wparam, params->lparam);
    return 0;
}

bool IsSkinnedCombo(HWND combo)
{
    ComboState state;
    return StateOf(combo, state);
}

} // namespace

bool ComboHasSeparatorAfter(HWND combo, int index)
{
    const auto* separators = static_cast<const LComboSeparators*>(GetPropW(combo, L"Separator"));
    if (!separators)
        return false;
    const int count = separators->count > 10 ? 10 : separators->count;
    for (int i = 0; i < count; ++i)
        if (separators->items[i] == index)
            return true;
    return false;
}

LDropListComboRecord* InitDropListComboRecord(HWND combo, bool drawsListItems, LDropListComboRecord* record)
{
    *record = {combo, false, false, drawsListItems};
    COMBOBOXINFO info = {sizeof(info)};
    if (GetComboBoxInfo(combo, &info))
        AttachDropListScrollBar(info.hwndList);
    return record;
}

void SkinDropListCombo(LWindow* window, HWND combo)
{
    if (!window || !window->IsSkinned() || !combo || IsSkinnedCombo(combo))
        return;
    bool recreated = false;
    combo = RecreateOwnerDrawn(window, combo, recreated);
    if (!combo)
        return;
    RefreshFrame(combo);
    AdjustItemHeight(combo);
    auto* record = new (std::nothrow) LDropListComboRecord;
    if (!record)
        return;
    InitDropListComboRecord(combo, true, record);
    SetWindowLongPtrW(combo, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    SetPropW(combo, kComboKind, reinterpret_cast<HANDLE>(kDropListKind));
    SubclassControl(combo, DarkDropListComboProc);
    window->Messages().AddForObject(WM_DRAWITEM, ReflectComboDrawItem, combo);
    window->Messages().AddForObject(WM_COMMAND, ReflectComboCommand, combo);
    InvalidateRect(combo, nullptr, TRUE);
}

void SkinComboBox(LWindow* window, HWND combo)
{
    if (!window || !window->IsSkinned() || !combo || IsSkinnedCombo(combo))
        return;
    if ((GetWindowLongPtrW(combo, GWL_STYLE) & 3) == CBS_DROPDOWNLIST) {
        SkinDropListCombo(window, combo);
        return;
    }
    bool recreated = false;
    combo = RecreateOwnerDrawn(window, combo, recreated);
    if (!combo)
        return;
    if (recreated)
        RegisterDarkControlColours(window, GetDlgCtrlID(combo));
    RefreshFrame(combo);
    AdjustItemHeight(combo);
    auto* record = new (std::nothrow) LDropDownComboRecord;
    if (!record)
        return;
    COMBOBOXINFO info = {sizeof(info)};
    GetComboBoxInfo(combo, &info);
    *record = {combo, info.hwndItem, info.hwndList, false, false, true};
    AttachDropListScrollBar(info.hwndList);
    SetWindowLongPtrW(combo, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    SetPropW(combo, kComboKind, reinterpret_cast<HANDLE>(kDropDownKind));
    SubclassControl(combo, DarkDropDownComboProc);
    window->Messages().AddForObject(WM_DRAWITEM, ReflectComboDrawItem, combo);
    window->Messages().AddForObject(WM_COMMAND, ReflectComboCommand, combo);
    InvalidateRect(combo, nullptr, TRUE);
}
