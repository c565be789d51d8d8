#include "ui/dialogs/MessageDialogs.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/system/SystemInfo.h"
#include "ui/dialogs/TaskDialogEntry.h"
#include "ui/window/LWindow.h"
#include "ui/window/ScreenGeometry.h"

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr int kMaxButtons = 8;
// Message texts of the check-box fallback are padded to this many characters, so the box is wide
// enough for the check box.
constexpr int kPaddedTextChars = 112;

MessageBoxFunction g_messageBox = nullptr;

int RunMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    return g_messageBox ? g_messageBox(owner, text, caption, type) : MessageBoxW(owner, text, caption, type);
}

bool ButtonsUnderPointer()
{
    return GetFeatureFlag(L"Rr2a");
}

int CountButtons(const LMessageButton* buttons)
{
    int count = 0;
    while (buttons && buttons[count].text && count < kMaxButtons)
        ++count;
    return count;
}

// --- Task dialog placement ---

struct ButtonList {
    HWND buttons[2];
    int count;
};

BOOL CALLBACK CollectButton(HWND child, LPARAM data)
{
    auto* list = reinterpret_cast<ButtonList*>(data);
    wchar_t className[16];
    if (GetClassNameW(child, className, 16) && _wcsicmp(className, L"Button") == 0 && list->count < 2)
        list->buttons[list->count++] = child;
    return TRUE;
}

int AverageCharWidth(HWND window)
{
    HDC dc = GetDC(window);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics.tmAveCharWidth;
}

// The point, in screen coordinates, that should come to lie under the mouse pointer.
POINT ButtonAnchor(HWND dialog)
{
    ButtonList list = {};
    EnumChildWindows(dialog, CollectButton, reinterpret_cast<LPARAM>(&list));
    POINT anchor = {0, 0};
    if (list.count == 0)
        return anchor;
    RECT first;
    GetWindowRect(list.buttons[0], &first);
    anchor.y = (first.top + first.bottom) / 2;
    if (list.count == 1) {
        anchor.x = first.right - 2 * AverageCharWidth(list.buttons[0]);
    } else {
        RECT second;
        GetWindowRect(list.buttons[1], &second);
        anchor.x = (first.right + second.left) / 2;
    }
    return anchor;
}

// The top-level window above the dialog: its owner chain under Wine, its parent chain elsewhere.
HWND TopLevelAbove(HWND dialog)
{
    const bool wine = IsRunningOnWine();
    HWND top = nullptr;
    for (HWND next = wine ? GetWindow(dialog, GW_OWNER) : GetParent(dialog); next;
         next = wine ? GetWindow(next, GW_OWNER) : GetParent(next))
        top = next;
    return top;
}

// Centres the dialog on the window it belongs to, as the task dialog's "relative to the window" flag
// asks, and an owner-less one on its monitor's work area; Wine's task dialog leaves both at the screen's
// corner instead.
void CentreOnOwner(HWND dialog)
{
    HWND top = TopLevelAbove(dialog);
    RECT rect, area;
    if (!GetWindowRect(dialog, &rect))
        return;
    if (top) {
        if (!GetWindowRect(top, &area))
            return;
    } else if (!GetWorkAreaOfWindow(dialog, area)) {
        return;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    SetWindowPos(dialog, nullptr, (area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveButtonsUnderPointer(HWND dialog)
{
    RECT rect;
    POINT cursor;
    if (!GetWindowRect(dialog, &rect) || !GetCursorPos(&cursor))
        return;
    const POINT anchor = ButtonAnchor(dialog);
    OffsetRect(&rect, cursor.x - anchor.x, cursor.y - anchor.y);
    HWND top = TopLevelAbove(dialog);
    if (!top) {
        // Nothing to keep it inside: Wine's corner placement gives way to the monitor's centre.
        if (IsRunningOnWine())
            CentreOnOwner(dialog);
        return;
    }
    RECT area;
    GetWindowRect(top, &area);
    if (rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom) {
        SetWindowPos(dialog, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (IsRunningOnWine()) {
        CentreOnOwner(dialog);
    }
}

HRESULT CALLBACK MessageDialogCallback(HWND window, UINT notification, WPARAM, LPARAM, LONG_PTR)
{
    if (notification != TDN_CREATED)
        return S_OK;
    if (!GetParent(window) && !GetWindow(window, GW_OWNER)) {
        ShowWindow(window, SW_SHOW);
        ForceForegroundWindow(window);
    }
    if (ButtonsUnderPointer())
        MoveButtonsUnderPointer(window);
    else if (IsRunningOnWine())
        CentreOnOwner(window);
    return S_OK;
}

void FillButtons(TASKDIALOG_BUTTON* out, const LMessageButton* buttons, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i].nButtonID = buttons[i].id;
        out[i].pszButtonText = buttons[i].text;
    }
}

// --- Message-box fallback: relabelling ---

struct PendingRelabel {
    const LMessageButton* buttons;
    int count;
    bool withCheckBox;
    HHOOK hook;
};
PendingRelabel* g_relabel = nullptr;

int MeasureText(HDC dc, const wchar_t* text)
{
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    return size.cx;
}

void RelabelButtons(HWND box, const PendingRelabel& pending)
{
    HWND items[kMaxButtons];
    int widest = 0;
    int count = 0;
    bool tooNarrow = false;
    HDC dc = GetDC(box);
    HGDIOBJ old = dc ? SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0))) : nullptr;
    for (int i = 0; i < pending.count; ++i) {
        HWND button = GetDlgItem(box, pending.buttons[i].id);
        if (!button)
            continue; // a listed id the box does not have: its text is not shown
        SetWindowTextW(button, pending.buttons[i].text);
        const int width = dc ? MeasureText(dc, pending.buttons[i].text) : 0;
        RECT rect;
        GetWindowRect(button, &rect);
        if (rect.right - rect.left < width)
            tooNarrow = true;
        if (width > widest)
            widest = width;
        items[count++] = button;
    }
    if (dc) {
        SelectObject(dc, old);
        ReleaseDC(box, dc);
    }
    if (!tooNarrow || count == 0)
        return;
    const int buttonWidth = widest + 12;
    RECT client;
    GetClientRect(box, &client);
    RECT first;
    GetWindowRect(items[0], &first);
    const int buttonHeight = first.bottom - first.top;
    int x = client.right - count * (buttonWidth + 8) + 3;
    if (x < 0) {
        SetWindowPos(box, nullptr, 0, 0, count * (buttonWidth + 8) + 7, client.bottom + buttonHeight + 5,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(box, &client);
        x = 5;
    }
    const int top = client.bottom - 12 - (pending.withCheckBox ? 20 : 0) - buttonHeight;
    for (int i = 0; i < count; ++i, x += buttonWidth + 8)
        SetWindowPos(items[i], nullptr, x, top, buttonWidth, buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK RelabelHook(int code, WPARAM wparam, LPARAM lparam)
{
    PendingRelabel* pending = g_relabel;
    if (code == HCBT_ACTIVATE && pending && pending->hook) {
        RelabelButtons(reinterpret_cast<HWND>(wparam), *pending);
        HHOOK hook = pending->hook;
        pending->hook = nullptr;
        UnhookWindowsHookEx(hook);
        return 0;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

int RelabelledMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, const LMessageButton* buttons,
                         int count, UINT type, bool withCheckBox)
{
    PendingRelabel pending = {buttons, count, withCheckBox, nullptr};
    PendingRelabel* previous = g_relabel;
    g_relabel = &pending;
    pending.hook = SetWindowsHookExW(WH_CBT, RelabelHook, nullptr, GetCurrentThreadId());
    const int result = RunMessageBox(owner, text, caption, type);
    if (pending.hook)
        UnhookWindowsHookEx(pending.hook);
    g_relabel = previous;
    return result;
}

// --- Message-box fallback: the check box ---

struct PendingCheckBox {
    const wchar_t* text;
    HWND box;
    HWND checkBox;
    bool checked;
    HHOOK hook;
};
PendingCheckBox* g_checkBox = nullptr;

void AddCheckBox(HWND box, PendingCheckBox& pending)
{
    pending.box = box;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    HDC dc = GetDC(box);
    SIZE size = {};
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32W(dc, pending.text, static_cast<int>(wcslen(pending.text)), &size);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
    }
    const int checkWidth = size.cx + GetSystemMetrics(SM_CXMENUCHECK) + 14;
    RECT client, window;
    GetClientRect(box, &client);
    GetWindowRect(box, &window);
    const int grow = checkWidth > client.right ? checkWidth - client.right : 0;
    SetWindowPos(box, nullptr, 0, 0, window.right - window.left + grow, window.bottom - window.top + size.cy + 14,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(box, &client);
    pending.checkBox = CreateWindowExW(0, L"button", pending.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                       7, client.bottom - 5 - size.cy - 2, client.right - 7, size.cy + 2, box,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessageBoxCheckBoxId)),
                                       GetModuleHandleW(nullptr), nullptr);
    if (pending.checkBox) {
        SendMessageW(pending.checkBox, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessageW(pending.checkBox, BM_SETCHECK, pending.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Runs after the message box's own handling, so the box has sized itself before it is made larger.
LRESULT CALLBACK CheckBoxHook(int code, WPARAM wparam, LPARAM lparam)
{
    PendingCheckBox* pending = g_checkBox;
    if (code == HC_ACTION && pending) {
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
        if (message->message == WM_INITDIALOG && !pending->box) {
            AddCheckBox(message->hwnd, *pending);
        } else if (message->message == WM_COMMAND && message->hwnd == pending->box &&
                   LOWORD(message->wParam) == kMessageBoxCheckBoxId && pending->checkBox) {
            pending->checked = SendMessageW(pending->checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

int CheckBoxMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* checkText, bool* checked,
                       const LMessageButton* buttons, int count)
{
    if (g_checkBox)
        return 0;
    wchar_t padded[1024];
    const int length = static_cast<int>(wcslen(text));
    if (length < kPaddedTextChars)
        swprintf(padded, 1024, L"%ls%*lc", text, kPaddedTextChars - length, L' ');
    else
        swprintf(padded, 1024, L"%ls", text);
    PendingCheckBox pending = {checkText ? checkText : L"", nullptr, nullptr, checked && *checked, nullptr};
    g_checkBox = &pending;
    pending.hook = SetWindowsHookExW(WH_CALLWNDPROCRET, CheckBoxHook, nullptr, GetCurrentThreadId());
    const int result = RelabelledMessageBox(owner, padded, caption, buttons, count, MB_ICONQUESTION | MB_YESNO, true);
    if (pending.hook)
        UnhookWindowsHookEx(pending.hook);
    g_checkBox = nullptr;
    if (checked)
        *checked = pending.checked;
    return result;
}

} // namespace

void SetMessageBoxForTesting(MessageBoxFunction function)
{
    g_messageBox = function;
}

int ShowMessageDialog(HWND owner, const wchar_t* text, const wchar_t* caption, const LMessageButton* buttons, int count,
                      const wchar_t* icon, UINT type, int defaultButton)
{
    if (count > kMaxButtons)
        count = kMaxButtons;
    if (count < 0)
        count = 0;
    TaskDialogIndirectFunction taskDialog = GetTaskDialogIndirect();
    if (!taskDialog)
        return RelabelledMessageBox(owner, text, caption, buttons, count, type, false);
    TASKDIALOG_BUTTON taskButtons[kMaxButtons];
    FillButtons(taskButtons, buttons, count);
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.hInstance = GetModuleHandleW(nullptr);
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    if (type & MB_OKCANCEL)
        config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = caption;
    config.pszMainIcon = icon;
    config.pszContent = text;
    config.cButtons = static_cast<UINT>(count);
    config.pButtons = taskButtons;
    config.nDefaultButton = defaultButton;
    config.pfCallback = MessageDialogCallback;
    int chosen = 0;
    if (taskDialog(&config, &chosen, nullptr, nullptr) != S_OK)
        return 0;
    return chosen;
}

int ShowInfoMessage(HWND owner, const wchar_t* text, const wchar_t* caption)
{
    if (!ButtonsUnderPointer())
        return RunMessageBox(owner, text, caption, MB_ICONINFORMATION);
    const LMessageButton buttons[] = {{IDOK, L"OK"}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 1, TD_INFORMATION_ICON, MB_ICONINFORMATION | MB_OKCANCEL,
                             IDOK);
}

int ShowErrorMessage(HWND owner, const wchar_t* text, const wchar_t* caption)
{
    if (!ButtonsUnderPointer())
        return RunMessageBox(owner, text, caption, MB_TASKMODAL | MB_ICONERROR);
    const LMessageButton buttons[] = {{IDOK, L"OK"}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 1, TD_ERROR_ICON, MB_ICONERROR | MB_OKCANCEL, IDOK);
}

bool AskYesNo(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* noText)
{
    const LMessageButton buttons[] = {{IDYES, yesText}, {IDNO, noText}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 2, TD_INFORMATION_ICON, MB_ICONQUESTION | MB_YESNO,
                             IDYES) == IDYES;
}

bool AskYesNoWarning(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption,
                     const wchar_t* noText)
{
    const LMessageButton buttons[] = {{IDYES, yesText}, {IDNO, noText}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 2, TD_WARNING_ICON, MB_ICONWARNING | MB_YESNO, IDYES) ==
           IDYES;
}

int AskYesNoCancel(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption,
                   const wchar_t* noText, const wchar_t* cancelText)
{
    const LMessageButton buttons[] = {{IDYES, yesText}, {IDNO, noText}, {IDCANCEL, cancelText}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 3, TD_INFORMATION_ICON, MB_ICONQUESTION | MB_YESNOCANCEL,
                             IDYES);
}

bool AskOkCancel(const wchar_t* okText, const wchar_t* cancelText, HWND owner, const wchar_t* text,
                 const wchar_t* caption)
{
    const LMessageButton buttons[] = {{IDOK, okText}, {IDCANCEL, cancelText}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 2, TD_INFORMATION_ICON, MB_ICONQUESTION | MB_OKCANCEL,
                             IDOK) == IDOK;
}

bool AskExitSetup(const wchar_t* stayText, HWND owner, const wchar_t* text)
{
    const LMessageButton buttons[] = {{IDOK, L"Don't Install"}, {IDCANCEL, stayText}, {0, nullptr}};
    return ShowMessageDialog(owner, text, L"Exit Setup", buttons, 2, TD_INFORMATION_ICON,
                             MB_ICONQUESTION | MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL) == IDOK;
}

int ShowMessageOneButton(const wchar_t* buttonText, HWND owner, const wchar_t* text, const wchar_t* caption,
                         const wchar_t* icon, UINT type)
{
    const LMessageButton buttons[] = {{IDOK, buttonText}, {0, nullptr}};
    return ShowMessageDialog(owner, text, caption, buttons, 1, icon, type, IDOK);
}

int AskYesNoWithCheckbox(HWND owner, const wchar_t* text, const wchar_t* caption, const wchar_t* checkText,
                         bool* checked, const LMessageButton* buttons)
{
    const int count = CountButtons(buttons) < 2 ? CountButtons(buttons) : 2;
    TaskDialogIndirectFunction taskDialog = GetTaskDialogIndirect();
    if (!taskDialog)
        return CheckBoxMessageBox(owner, text, caption, checkText, checked, buttons, count);
    TASKDIALOG_BUTTON taskButtons[2];
    FillButtons(taskButtons, buttons, count);
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.hInstance = GetModuleHandleW(nullptr);
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    if (checked && *checked)
        config.dwFlags |= TDF_VERIFICATION_FLAG_CHECKED;
    config.pszWindowTitle = caption;
    config.pszMainIcon = TD_INFORMATION_ICON;
    config.pszContent = text;
    config.cButtons = static_cast<UINT>(count);
    config.pButtons = taskButtons;
    config.nDefaultButton = count > 0 ? buttons[0].id : 0;
    config.pszVerificationText = checkText;
    if (ButtonsUnderPointer())
        config.pfCallback = MessageDialogCallback;
    int chosen = 0;
    BOOL verification = checked && *checked;
    if (taskDialog(&config, &chosen, nullptr, &verification) != S_OK)
        return 0;
    if (checked)
        *checked = verification != FALSE;
    return chosen;
}

bool AskYesNoWithCheckboxBool(const wchar_t* yesText, HWND owner, const wchar_t* text, const wchar_t* caption,
                              const wchar_t* checkText, bool* checked, const wchar_t* noText)
{
    const LMessageButton buttons[] = {{IDYES, yesText}, {IDNO, noText}, {0, nullptr}};
    return AskYesNoWithCheckbox(owner, text, caption, checkText, checked, buttons) == IDYES;
}

bool AskYesNoTopmost(const wchar_t* yesText, const wchar_t* text, const wchar_t* caption, const wchar_t* noText)
{
    const LMessageButton buttons[] = {{IDYES, yesText}, {IDNO, noText}, {0, nullptr}};
    return RelabelledMessageBox(nullptr, text, caption, buttons, 2,
                                MB_TOPMOST | MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_ICONQUESTION | MB_YESNO,
                                false) == IDYES;
}
