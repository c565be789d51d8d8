// Dialog units and the item helpers of LWindow: geometry, text, check states, combo boxes,
// trackbars and up-down controls.
#include "ui/window/LWindow.h"

#include "foundation/memory/LMemory.h"
#include "foundation/text/LString.h"
#include "foundation/system/LWindowQueries.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/system/WindowsVersion.h"
#include "graphics/AlignedText.h"
#include "ui/window/SkinHooks.h"

#include <commctrl.h>

#include <cwchar>

namespace {

// Combo boxes placed without the selection-field adjustment get at least this height, so that
// their drop-down list shows a few entries.
constexpr int kMinimumComboHeight = 96;

RECT MapRect(HWND window, int left, int top, int right, int bottom)
{
    RECT rect = {left, top, right, bottom};
    MapDialogRect(window, &rect);
    return rect;
}

} // namespace

int DialogUnitsToPixelsX(HWND window, int units)
{
    return MapRect(window, 0, 0, units, 0).right;
}

int DialogUnitsToPixelsY(HWND window, int units)
{
    return MapRect(window, 0, 0, 0, units).bottom;
}

int CharWidthsToPixels(HWND window, float n)
{
    return DialogUnitsToPixelsX(window, static_cast<int>(n * 4.0f));
}

int CharHeightsToPixels(HWND window, float n)
{
    return DialogUnitsToPixelsY(window, static_cast<int>(n * 8.0f));
}

int LWindow::DialogUnitsToPixelsX(int units) const
{
    return ::DialogUnitsToPixelsX(m_window, units);
}

int LWindow::DialogUnitsToPixelsY(int units) const
{
    return ::DialogUnitsToPixelsY(m_window, units);
}

int LWindow::CharWidthsToPixels(float n) const
{
    return ::CharWidthsToPixels(m_window, n);
}

int LWindow::CharHeightsToPixels(float n) const
{
    return ::CharHeightsToPixels(m_window, n);
}

// --- geometry ---------------------------------------------------------------------------------

bool LWindow::IsItemVisible(int id) const
{
    HWND item = Item(id);
    return item && (GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool LWindow::IsItemEnabled(int id) const
{
    HWND item = Item(id);
    return item && IsWindowEnabled(item);
}

bool LWindow::IsItemFocused(int id) const
{
    HWND item = Item(id);
    return item && GetFocus() == item;
}

bool LWindow::IsFocusInEdit()
{
    HWND focus = GetFocus();
    return focus && IsWindowClass(focus, L"Edit");
}

POINT LWindow::GetItemPos(int id) const
{
    RECT rect = {};
    GetWindowRect(Item(id), &rect);
    POINT point = {rect.left, rect.top};
    ScreenToClient(m_window, &point);
    return point;
}

int LWindow::GetItemWidth(int id) const
{
    RECT rect = {};
    GetWindowRect(Item(id), &rect);
    return rect.right - rect.left;
}

int LWindow::GetItemHeight(int id) const
{
    RECT rect = {};
    GetWindowRect(Item(id), &rect);
    return rect.bottom - rect.top;
}

LItemRect LWindow::GetItemRect(int id) const
{
    const POINT pos = GetItemPos(id);
    return {pos.x, pos.y, GetItemWidth(id), GetItemHeight(id)};
}

void LWindow::MoveItemTo(int id, int x, int y)
{
    SetWindowPos(Item(id), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LWindow::SetItemHeight(int id, int height)
{
    SetWindowPos(Item(id), nullptr, 0, 0, GetItemWidth(id), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LWindow::SetItemWidth(int id, int width)
{
    SetWindowPos(Item(id), nullptr, 0, 0, width, GetItemHeight(id), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LWindow::MoveItem(int id, int x, int y, int width, int height)
{
    HWND item = Item(id);
    if (!item)
        return;
    // Older systems and Wine size a combo box with its drop-down list: keep the list usable.
    if (height < kMinimumComboHeight && !IsWindowsVistaOrLater()) {
        wchar_t className[16] = {};
        GetClassNameW(item, className, 16);
        if (lstrcmpW(className, L"ComboBox") == 0)
            height = kMinimumComboHeight;
    }
    SetWindowPos(item, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOCOPYBITS);
}

void LWindow::MoveItemInDialogUnits(int id, int x, int y, int width, int height)
{
    const RECT rect = MapRect(m_window, x, y, width, height);
    MoveWindow(Item(id), rect.left, rect.top, rect.right, rect.bottom, TRUE);
}

bool LWindow::MoveComboItem(int id, int x, int y, int width, int height)
{
    HWND combo = Item(id);
    if (!combo)
        return false;
    if (!IsWindowsVistaOrLater()) {
        SetWindowPos(combo, nullptr, x, y, width, height < kMinimumComboHeight ? kMinimumComboHeight : height,
                     SWP_NOZORDER | SWP_NOCOPYBITS);
        return true;
    }
    SetWindowPos(combo, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOCOPYBITS);
    // Resize the selection field so that the closed control is exactly that high.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    RECT client = {};
    if (GetComboBoxInfo(combo, &info) && GetClientRect(combo, &client)) {
        const int fieldHeight = info.rcItem.bottom - info.rcItem.top;
        const int clientHeight = client.bottom - client.top;
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight + (height - clientHeight));
    }
    return true;
}

void LWindow::MoveSpinEdit(int id, int x, int y, int width)
{
    // The edit (id + 1) and its up-down buddy (id) in one row.
    const int height = DialogUnitsToPixelsY(12) + 2;
    MoveSpinEditPair(x, id, y, width, height);
}

void LWindow::MoveSpinEditPair(int x, int id, int y, int width, int height)
{
    const int arrows = GetSystemMetrics(SM_CXVSCROLL);
    MoveItem(id + 1, x, y, width - arrows, height);
    MoveItem(id, x + width - arrows, y, arrows, height);
}

void LWindow::MoveListWithScrollBar(int id, int x, int y, int width, int height)
{
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    MoveItem(id + 1, x, y, width - bar, height);
    MoveItem(id, x + width - bar, y, bar, height);
}

void LWindow::HideItem(int id, bool hide)
{
    HWND item = Item(id);
    if (!item)
        return;
    ShowWindow(item, hide ? SW_HIDE : SW_SHOW);
    if (m_darkSkin)
        ShowSkinnedCompanions(this, item, !hide);
}

void LWindow::ShowItemRange(int first, int last, bool show)
{
    for (int id = first; id <= last; ++id)
        HideItem(id, !show);
}

void LWindow::EnableItem(int id, bool enable)
{
    HWND item = Item(id);
    if (!item)
        return;
    // A disabled item cannot keep the focus: hand it to the previous control in the tab order. This
    // is sent, not posted: disabling clears the focus, and a posted step would then find none to move.
    if (!enable && GetFocus() == item)
        SendMessageW(m_window, WM_NEXTDLGCTL, 1, 0);
    EnableWindow(item, enable ? TRUE : FALSE);
}

void LWindow::EnableItemRange(int first, int last, bool enable)
{
    for (int id = first; id <= last; ++id)
        EnableItem(id, enable);
}

void LWindow::FocusItem(int id)
{
    PostMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
}

void LWindow::DestroyItem(int id)
{
    if (HWND item = Item(id))
        DestroyWindow(item);
}

// --- text -------------------------------------------------------------------------------------

void LWindow::GetItemText(int id, wchar_t* buffer) const
{
    buffer[0] = 0;
    if (!IsOddAddress(buffer)) {
        GetDlgItemTextW(m_window, id, buffer, 260);
        return;
    }
    wchar_t aligned[260] = {};
    GetDlgItemTextW(m_window, id, aligned, 260);
    CopyToBufferW(buffer, aligned, 260);
}

void LWindow::GetItemTextN(int id, wchar_t* buffer, int maximum) const
{
    if (maximum <= 0)
        return;
    buffer[0] = 0;
    if (!IsOddAddress(buffer)) {
        GetDlgItemTextW(m_window, id, buffer, maximum);
        return;
    }
    auto* aligned = static_cast<wchar_t*>(LMalloc(static_cast<size_t>(maximum) * sizeof(wchar_t)));
    if (!aligned)
        return;
    aligned[0] = 0;
    GetDlgItemTextW(m_window, id, aligned, maximum);
    CopyToBufferW(buffer, aligned, static_cast<uint32_t>(maximum));
    LFree(aligned);
}

void LWindow::GetItemTextTrimmed(int id, wchar_t* buffer) const
{
    GetItemText(id, buffer);
    int length = lstrlenW(buffer);
    while (length > 0 && buffer[length - 1] <= 32)
        buffer[--length] = 0;
    int start = 0;
    while (start < length && buffer[start] <= 32)
        ++start;
    if (start > 0)
        memmove(buffer, buffer + start, static_cast<size_t>(length - start + 1) * sizeof(wchar_t));
}

bool LWindow::GetItemTextAsString(int id, LString& out) const
{
    HWND item = Item(id);
    out.Free();
    if (!item)
        return false;
    const LRESULT length = SendMessageW(item, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return true;
    if (!out.Reserve(static_cast<uint32_t>(length) + 1))
        return false;
    out.characters[0] = 0;
    SendMessageW(item, WM_GETTEXT, static_cast<WPARAM>(length) + 1, reinterpret_cast<LPARAM>(out.characters));
    out.SyncLength();
    return true;
}

bool LWindow::GetItemWindowTextAsString(int id, LString& out) const
{
    HWND item = Item(id);
    out.Free();
    if (!item)
        return false;
    const int length = GetWindowTextLengthW(item);
    if (length <= 0)
        return true;
    if (!out.Reserve(static_cast<uint32_t>(length) + 1))
        return false;
    out.characters[0] = 0;
    GetWindowTextW(item, out.characters, length + 1);
    out.SyncLength();
    return true;
}

void LWindow::SetItemText(int id, const wchar_t* text)
{
    if (!text || !IsOddAddress(text)) {
        SetDlgItemTextW(m_window, id, text);
        return;
    }
    LString copy(text); // an aligned heap copy of any length
    if (copy.characters)
        SetDlgItemTextW(m_window, id, copy.characters);
}

void LWindow::SetItemTextShort(int id, const wchar_t* text)
{
    wchar_t buffer[260];
    SetDlgItemTextW(m_window, id, AlignedText(text, buffer));
}

int LWindow::GetSpinEditValue(int id) const
{
    wchar_t text[260];
    GetItemText(id + 1, text);
    return static_cast<int>(wcstol(text, nullptr, 10));
}

// --- check state ------------------------------------------------------------------------------

bool LWindow::IsButtonChecked(int id) const
{
    bool checked = false;
    if (m_darkSkin && GetSkinnedCheck(Item(id), true, checked))
        return checked;
    return IsDlgButtonChecked(m_window, id) == BST_CHECKED;
}

bool LWindow::IsChecked(int id) const
{
    bool checked = false;
    if (m_darkSkin && GetSkinnedCheck(Item(id), false, checked))
        return checked;
    return IsDlgButtonChecked(m_window, id) == BST_CHECKED;
}

void LWindow::SetChecked(int id, bool checked)
{
    if (m_darkSkin && SetSkinnedCheck(Item(id), checked))
        return;
    CheckDlgButton(m_window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void LWindow::SetItemCheck(int id, bool checked)
{
    if (SetSkinnedCheck(Item(id), checked))
        return;
    CheckDlgButton(m_window, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// --- combo boxes ------------------------------------------------------------------------------

int LWindow::AddComboString(int id, const wchar_t* text)
{
    wchar_t buffer[260];
    return static_cast<int>(
            SendDlgItemMessageW(m_window, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AlignedText(text, buffer))));
}

int LWindow::AddComboStringWithData(int id, const wchar_t* text, LPARAM value)
{
    const int index = AddComboString(id, text);
    if (index >= 0)
        SendDlgItemMessageW(m_window, id, CB_SETITEMDATA, static_cast<WPARAM>(index), value);
    return index;
}

LPARAM LWindow::GetComboItemData(int id, int index) const
{
    const LRESULT data = SendDlgItemMessageW(m_window, id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == CB_ERR ? 0 : static_cast<LPARAM>(data);
}

int LWindow::GetComboItemText(int id, int index, wchar_t* buffer) const
{
    buffer[0] = 0;
    const LRESULT length = SendDlgItemMessageW(m_window, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length < 0)
        return 0;
    // CB_GETLBTEXT takes no size: read through a block of the entry's length, then cut to 259.
    auto* text = static_cast<wchar_t*>(LMalloc((static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
    if (!text)
        return 0;
    text[0] = 0;
    SendDlgItemMessageW(m_window, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    const uint32_t copied = CopyToBufferW(buffer, text, 260);
    LFree(text);
    return static_cast<int>(copied);
}

void LWindow::SetComboSel(int id, int index)
{
    SendDlgItemMessageW(m_window, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int LWindow::GetComboSel(int id) const
{
    return static_cast<int>(SendDlgItemMessageW(m_window, id, CB_GETCURSEL, 0, 0));
}

void LWindow::InitComboBoxEx()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
}

// --- trackbars --------------------------------------------------------------------------------

void LWindow::SetSliderRange(int id, int minimum, int maximum)
{
    SendDlgItemMessageW(m_window, id, TBM_SETRANGEMIN, FALSE, minimum);
    SendDlgItemMessageW(m_window, id, TBM_SETRANGEMAX, TRUE, maximum);
}

void LWindow::SetSliderRangeAndTicks(int id, int minimum, int maximum)
{
    SetSliderRange(id, minimum, maximum);
    SendDlgItemMessageW(m_window, id, TBM_SETTICFREQ, 50, 0);
}

void LWindow::SetSliderPos(int id, int position)
{
    SendDlgItemMessageW(m_window, id, TBM_SETPOS, TRUE, position);
}

int LWindow::GetSliderPos(int id) const
{
    return static_cast<int>(SendDlgItemMessageW(m_window, id, TBM_GETPOS, 0, 0));
}

// --- up-down controls -------------------------------------------------------------------------

void LWindow::SetSpinPos(int id, int position)
{
    SendDlgItemMessageW(m_window, id, UDM_SETPOS32, 0, position);
}

int LWindow::GetSpinPos(int id) const
{
    return static_cast<int>(SendDlgItemMessageW(m_window, id, UDM_GETPOS32, 0, 0));
}

void LWindow::EnableSpin(int id, bool enable)
{
    EnableItem(id, enable);
    EnableWindow(Item(id + 1), enable ? TRUE : FALSE);
}

void LWindow::SetupSpinControl(int id, int minimum, int maximum)
{
    HWND spin = Item(id);
    if (!spin)
        return;
    if (!(GetWindowLongW(spin, GWL_STYLE) & UDS_AUTOBUDDY))
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(id + 1)), 0);
    SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
    if (!IsRunningOnWine()) {
        UDACCEL steps[3] = {{0, 1}, {3, 10}, {5, 100}};
        SendMessageW(spin, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(steps));
    }
    SkinCreatedControl(this, spin, LSkinKind::SpinPair);
}
