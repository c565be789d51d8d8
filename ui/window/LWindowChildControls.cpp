// Child controls created by LWindow, and the records that turn their notifications into commands.
#include "ui/window/LWindow.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "graphics/AlignedText.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/window/NotificationHandlers.h"
#include "ui/window/SkinHooks.h"

#include <commctrl.h>

#include <cstdio>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The radio button standing in for a command link: its note label follows it when it is enabled,
// disabled, shown or hidden.
LRESULT CALLBACK CommandLinkRadioProc(HWND radio, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND parent = static_cast<HWND>(GetPropW(radio, L"DialogParent"));
    const auto noteId = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(radio, L"SubControlId")));
    HWND note = parent ? GetDlgItem(parent, noteId) : nullptr;
    switch (message) {
    case WM_ENABLE:
        if (note)
            EnableWindow(note, static_cast<BOOL>(wparam));
        break;
    case WM_SHOWWINDOW:
        if (note && lparam == 0)
            ShowWindow(note, wparam ? SW_SHOWNA : SW_HIDE);
        break;
    case WM_NCDESTROY: {
        RemovePropW(radio, L"DialogParent");
        RemovePropW(radio, L"ControlId");
        RemovePropW(radio, L"SubControlId");
        WNDPROC previous = RestorePreviousProc(radio);
        return previous ? CallWindowProcW(previous, radio, message, wparam, lparam)
                        : DefWindowProcW(radio, message, wparam, lparam);
    }
    default:
        break;
    }
    return CallPreviousProc(radio, message, wparam, lparam);
}

} // namespace

HWND LWindow::CreateChildControl(const wchar_t* text, int id, const wchar_t* className, DWORD style, DWORD exStyle)
{
    wchar_t buffer[260];
    HWND control =
            CreateWindowExW(exStyle, className, AlignedText(text, buffer), style, 0, 0, 0, 0, m_window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control)
        SendMessageW(control, WM_SETFONT, SendMessageW(m_window, WM_GETFONT, 0, 0), TRUE);
    return control;
}

HWND LWindow::CreatePushButton(const wchar_t* text, int id)
{
    HWND button = CreateChildControl(text, id, L"Button", kChild | WS_TABSTOP | BS_CENTER, 0);
    SkinCreatedControl(this, button, LSkinKind::PushButton);
    return button;
}

HWND LWindow::CreateButton(const wchar_t* text, DWORD style, bool shield, int id)
{
    HWND button = CreateChildControl(text, id, L"Button", kChild | style, 0);
    SkinCreatedControl(this, button, LSkinKind::PushButton);
    if (button && shield)
        SendMessageW(button, BCM_SETSHIELD, 0, TRUE);
    return button;
}

HWND LWindow::CreateImageButton(int id, const wchar_t* text)
{
    const DWORD image = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
    return CreateChildControl(text, id, L"Button", kChild | WS_TABSTOP | BS_OWNERDRAW | image, 0);
}

HWND LWindow::CreateFlatImageButton(int id)
{
    const DWORD image = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
    return CreateChildControl(L"", id, L"Button", kChild | WS_TABSTOP | BS_OWNERDRAW | image | BS_FLAT, 0);
}

HWND LWindow::CreateCheckBox(const wchar_t* text, int id)
{
    HWND box = CreateChildControl(text, id, L"Button", kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, 0);
    SkinCreatedControl(this, box, LSkinKind::CheckBox);
    return box;
}

HWND LWindow::CreateRadioButton(const wchar_t* text, int id)
{
    HWND radio = CreateChildControl(text, id, L"Button", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 0);
    SkinCreatedControl(this, radio, LSkinKind::RadioButton);
    return radio;
}

HWND LWindow::CreateRadioGroupStart(const wchar_t* text, int id)
{
    HWND radio = CreateChildControl(text, id, L"Button", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0);
    SkinCreatedControl(this, radio, LSkinKind::RadioButton);
    return radio;
}

HWND LWindow::CreateGroupBox(const wchar_t* text, int id)
{
    HWND box = CreateChildControl(text, id, L"Button", kChild | BS_GROUPBOX | WS_GROUP, WS_EX_TRANSPARENT);
    SkinCreatedControl(this, box, LSkinKind::GroupBox);
    return box;
}

HWND LWindow::CreateLabel(const wchar_t* text, int id)
{
    return CreateStatic(0, text, id);
}

HWND LWindow::CreateStatic(DWORD style, const wchar_t* text, int id)
{
    HWND label = CreateChildControl(text, id, L"Static", kChild | style, 0);
    SkinCreatedControl(this, label, LSkinKind::Static);
    return label;
}

HWND LWindow::CreateSeparator(int id)
{
    HWND line = CreateChildControl(L"", id, L"Static", kChild | SS_ETCHEDHORZ, 0);
    SkinCreatedControl(this, line, LSkinKind::Frame);
    return line;
}

HWND LWindow::CreateEdit(DWORD style, int id)
{
    HWND edit = CreateChildControl(L"", id, L"Edit", kChild | style, 0);
    SkinCreatedControl(this, edit, (style & ES_MULTILINE) ? LSkinKind::MultiLineEdit : LSkinKind::Edit);
    return edit;
}

HWND LWindow::CreateSpinEdit(DWORD style, int id)
{
    CreateChildControl(L"", id + 1, L"Edit", kChild | style, 0);
    return CreateChildControl(
            L"", id, UPDOWN_CLASSW,
            kChild | WS_TABSTOP | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK, 0);
}

HWND LWindow::CreateComboBox(int id)
{
    DWORD style = kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    if (m_darkSkin)
        style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS; // the skin draws the entries
    HWND combo = CreateChildControl(L"", id, L"ComboBox", style, 0);
    SkinCreatedControl(this, combo, LSkinKind::DropListCombo);
    return combo;
}

HWND LWindow::CreateFrame(int id)
{
    HWND frame = CreateChildControl(L"", id, L"Static", kChild | SS_ETCHEDFRAME, 0);
    SkinCreatedControl(this, frame, LSkinKind::Frame);
    return frame;
}

HWND LWindow::CreateTransparentFrame(int id)
{
    HWND frame = CreateChildControl(L"", id, L"Static", kChild | SS_ETCHEDFRAME, WS_EX_TRANSPARENT);
    SkinCreatedControl(this, frame, LSkinKind::Frame);
    return frame;
}

HWND LWindow::CreatePanel(int id)
{
    return CreateChildControl(L"", id, L"LPC", kChild | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

HWND LWindow::CreatePanelEx(DWORD style, DWORD exStyle, int id)
{
    return CreateChildControl(L"", id, L"LPC", kChild | style, exStyle);
}

HWND LWindow::CreateSlider(int id)
{
    return CreateSliderEx(TBS_NOTICKS | TBS_FIXEDLENGTH, id);
}

HWND LWindow::CreateSliderEx(DWORD style, int id)
{
    HWND slider = CreateChildControl(L"", id, TRACKBAR_CLASSW, kChild | style, 0);
    if (!slider)
        return nullptr;
    if (IsRunningOnWine())
        SendMessageW(slider, TBM_SETTHUMBLENGTH, 20, 0);
    // The trackbar paints over its parent's background.
    SetClassLongPtrW(slider, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(NULL_BRUSH)));
    SkinCreatedControl(this, slider, LSkinKind::Trackbar);
    return slider;
}

void LWindow::CreateOkCancelButtons()
{
    HWND ok = CreateChildControl(L"OK", IDOK, L"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_CENTER, 0);
    SkinCreatedControl(this, ok, LSkinKind::PushButton);
    HWND cancel = CreateChildControl(L"Cancel", IDCANCEL, L"Button", kChild | WS_TABSTOP | BS_CENTER, 0);
    SkinCreatedControl(this, cancel, LSkinKind::PushButton);
}

void LWindow::CreateOkCancelHelp()
{
    CreateOkCancelWithText(L"OK");
    HWND help = CreateChildControl(L"Help", IDC_DIALOG_HELP, L"Button", kChild | WS_TABSTOP | BS_CENTER, 0);
    SkinCreatedControl(this, help, LSkinKind::PushButton);
}

void LWindow::CreateOkCancelWithText(const wchar_t* okText)
{
    HWND ok = CreateChildControl(okText, IDOK, L"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_CENTER, 0);
    SkinCreatedControl(this, ok, LSkinKind::PushButton);
    HWND cancel = CreateChildControl(L"Cancel", IDCANCEL, L"Button", kChild | WS_TABSTOP | BS_CENTER, 0);
    SkinCreatedControl(this, cancel, LSkinKind::PushButton);
}

HWND LWindow::CreateCommandLink(const wchar_t* text, int id, const wchar_t* note)
{
    if (IsWindowsVistaOrLater()) {
        wchar_t joined[520];
        const wchar_t* label = text ? text : L"";
        if (note && note[0]) {
            _snwprintf(joined, 519, L"%s\n%s", label, note);
            joined[519] = 0;
            label = joined;
        }
        return CreateChildControl(label, id, L"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_COMMANDLINK, 0);
    }
    HWND radio = CreateChildControl(text, id, L"Button", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_TOP, 0);
    if (!radio)
        return nullptr;
    SkinCreatedControl(this, radio, LSkinKind::RadioButton);
    if (note && note[0]) {
        CreateLabel(note, id + 1000);
        SetPropW(radio, L"DialogParent", m_window);
        SetPropW(radio, L"ControlId", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(id)));
        SetPropW(radio, L"SubControlId", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(id + 1000)));
        SubclassControl(radio, CommandLinkRadioProc);
    }
    return radio;
}

HWND LWindow::CreateNotifyLabel(const wchar_t* text, int id)
{
    HWND label = CreateChildControl(text, id, L"Static", kChild | SS_NOTIFY, 0);
    if (label && m_darkSkin) {
        SkinCreatedControl(this, label, LSkinKind::Static);
        SetSkinnedStaticColours(label, RGB(255, 255, 255), nullptr);
    }
    return label;
}

HWND LWindow::CreateHorizontalScrollBar(int id)
{
    HWND bar = CreateChildControl(L"", id, L"ScrollBar", kChild | SBS_HORZ, 0);
    SkinCreatedControl(this, bar, LSkinKind::ScrollBar);
    return bar;
}

HWND LWindow::CreateVerticalScrollBar(int id)
{
    HWND bar = CreateChildControl(L"", id, L"ScrollBar", kChild | SBS_VERT, 0);
    SkinCreatedControl(this, bar, LSkinKind::ScrollBar);
    return bar;
}

// --- notification mapping ---------------------------------------------------------------------

bool LWindow::MapItemNotify(int itemId, int commandId, int notifyCode)
{
    return m_messageMap.AddKeyed(WM_NOTIFY, ItemNotifyCommandHandler, MakeItemCommandKey(itemId, commandId),
                                 static_cast<UINT>(notifyCode));
}

bool LWindow::MapItemNotification(int itemId, int commandId, int notificationCode)
{
    return m_messageMap.AddKeyed(WM_COMMAND, ItemNotificationCommandHandler, MakeItemCommandKey(itemId, commandId),
                                 static_cast<UINT>(notificationCode));
}

bool LWindow::MapSliderScroll(int itemId, int commandId, int scrollCode)
{
    return m_messageMap.AddKeyed(WM_HSCROLL, SliderScrollHandler, MakeItemCommandKey(itemId, commandId),
                                 static_cast<UINT>(scrollCode));
}

bool LWindow::MapEditChange(int itemId, int commandId)
{
    return MapItemNotification(itemId, commandId, EN_CHANGE);
}

bool LWindow::AddListSelectCommand(int itemId, int commandId)
{
    return m_messageMap.AddKeyed(WM_NOTIFY, ListSelectCommandHandler, MakeItemCommandKey(itemId, commandId),
                                 static_cast<UINT>(LVN_ITEMCHANGED));
}

bool LWindow::AddListCheckCommand(int itemId, int commandId)
{
    return m_messageMap.AddKeyed(WM_NOTIFY, ListCheckCommandHandler, MakeItemCommandKey(itemId, commandId),
                                 static_cast<UINT>(LVN_ITEMCHANGED));
}

bool LWindow::SetItemNotifyCommand(int itemId, int commandId, int notifyCode)
{
    return m_messageMap.AddKeyed(WM_NOTIFY, ListNotifyCommandHandler, MakeItemCommandKey(itemId, commandId),
                                 static_cast<UINT>(notifyCode));
}

void LWindow::CloseOnDeactivate()
{
    m_messageMap.AddSimple(WM_KILLFOCUS, CloseOnKillFocus);
    m_messageMap.AddSimple(WM_ACTIVATE, CloseOnActivate);
    m_messageMap.AddSimple(WM_ACTIVATEAPP, CloseOnActivateApp);
}
