// Window-level operations of LWindow (caption, sizes, placement, centring, commands, text measuring,
// notifications to the parent) and the free window operations.
#include "ui/window/LWindow.h"

#include "graphics/AlignedText.h"
#include "graphics/LFont.h"

namespace {

RECT DesktopRect()
{
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    return desktop;
}

// DrawText with DT_CALCRECT in the font the window reports (WM_GETFONT).
RECT MeasureInWindowFont(HWND fontSource, const wchar_t* text, int width, int height, UINT flags)
{
    RECT rect = {0, 0, width, height};
    HDC dc = GetDC(fontSource);
    if (!dc)
        return {};
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(fontSource, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    DrawTextW(dc, text ? text : L"", -1, &rect, flags | DT_CALCRECT | DT_NOPREFIX);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(fontSource, dc);
    return rect;
}

int ItemTextWidth(HWND item)
{
    wchar_t text[260] = {};
    GetWindowTextW(item, text, 260);
    const RECT rect = MeasureInWindowFont(item, text, 32767, 32767, DT_SINGLELINE);
    return rect.right - rect.left;
}

// 50 dialog units when the button's text with 20 units of margin fits into them, else 80.
int StandardButtonWidth(const LWindow& window, int id)
{
    const int textWidth = ItemTextWidth(window.Item(id)) + window.DialogUnitsToPixelsX(20);
    const int narrow = window.DialogUnitsToPixelsX(50);
    return textWidth <= narrow ? narrow : window.DialogUnitsToPixelsX(80);
}

} // namespace

void LWindow::PostCancel()
{
    PostMessageW(m_window, WM_COMMAND, IDCANCEL, 0);
}

bool LWindow::IsForeground() const
{
    return m_window && GetForegroundWindow() == m_window;
}

void LWindow::SetText(const wchar_t* text)
{
    wchar_t buffer[260];
    SetWindowTextW(m_window, AlignedText(text, buffer));
}

void LWindow::SetContextHelpStyle(bool on)
{
    LONG style = GetWindowLongW(m_window, GWL_EXSTYLE);
    style = on ? (style | WS_EX_CONTEXTHELP) : (style & ~WS_EX_CONTEXTHELP);
    SetWindowLongW(m_window, GWL_EXSTYLE, style);
}

int LWindow::GetDpiX() const
{
    HDC dc = GetDC(m_window);
    if (!dc)
        return 96;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(m_window, dc);
    return dpi;
}

SIZE LWindow::GetClientSize() const
{
    RECT client = {};
    GetClientRect(m_window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void LWindow::SetClientSize(int width, int height)
{
    const SIZE client = GetClientSize();
    const SIZE outer = GetWindowSize();
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx + width - client.cx, outer.cy + height - client.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LWindow::SetClientSizeInDialogUnits(int width, int height)
{
    RECT rect = {0, 0, width, height};
    MapDialogRect(m_window, &rect);
    SetClientSize(rect.right, rect.bottom);
}

void LWindow::MoveTo(int x, int y)
{
    SetWindowPos(m_window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LWindow::Move(int x, int y, int width, int height)
{
    SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOCOPYBITS | SWP_NOZORDER);
}

void LWindow::MoveWindowClamped(int x, int y, int width, int height, bool clamp)
{
    if (clamp) {
        const RECT desktop = DesktopRect();
        const int desktopWidth = desktop.right - desktop.left;
        const int desktopHeight = desktop.bottom - desktop.top;
        if (width > desktopWidth)
            width = desktopWidth;
        if (height > desktopHeight)
            height = desktopHeight;
        if (x + width > desktop.right)
            x = desktop.right - width;
        if (y + height > desktop.bottom)
            y = desktop.bottom - height;
        if (x < desktop.left)
            x = desktop.left;
        if (y < desktop.top)
            y = desktop.top;
    }
    SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT LWindow::GetWindowPos() const
{
    RECT rect = {};
    GetWindowRect(m_window, &rect);
    return {rect.left, rect.top};
}

SIZE LWindow::GetWindowSize() const
{
    RECT rect = {};
    GetWindowRect(m_window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void LWindow::RedrawWindowAll()
{
    RedrawWindow(m_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE | RDW_UPDATENOW);
}

void LWindow::Show(bool show)
{
    ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
}

LRESULT LWindow::SendCommand(int id)
{
    return SendMessageW(m_window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void LWindow::PostCommand(int id)
{
    PostMessageW(m_window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void LWindow::SendCommandToParent()
{
    SendMessageW(GetParent(m_window), WM_COMMAND, 4001, 0);
}

void LWindow::SetItemFont(int id, HFONT font)
{
    SendDlgItemMessageW(m_window, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

HFONT LWindow::CreateScaledFont(LFont& holder, float scale, const wchar_t* face)
{
    // Weight, italic, underline and strike-out stay as the window's font has them.
    return holder.CreateScaled(m_window, scale, face, 0, 0, 0, 0);
}

bool LWindow::IsKeyDown(int virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void LWindow::CentreOnScreen()
{
    const RECT desktop = DesktopRect();
    const int desktopWidth = desktop.right - desktop.left;
    const int desktopHeight = desktop.bottom - desktop.top;
    const SIZE size = GetWindowSize();
    const int x = size.cx > desktopWidth ? 10 : desktopWidth / 2 - size.cx / 2;
    const int y = size.cy > desktopHeight ? 10 : desktopHeight / 2 - size.cy / 2;
    MoveWindowClamped(x, y, size.cx, size.cy, true);
}

void LWindow::CentreOnParent()
{
    HWND parent = GetParent(m_window);
    if (!parent || IsIconic(parent)) {
        CentreOnScreen();
        return;
    }
    RECT parentRect = {};
    GetWindowRect(parent, &parentRect);
    const SIZE size = GetWindowSize();
    const int centreX = (parentRect.left + parentRect.right) / 2;
    const int centreY = (parentRect.top + parentRect.bottom) / 2;
    // The top never goes above the screen's top edge.
    const int y = centreY < size.cy / 2 ? 0 : centreY - size.cy / 2;
    MoveTo(centreX - size.cx / 2, y);
}

// --- text measuring ---------------------------------------------------------------------------

int LWindow::GetTextWidthInWindowFont(HWND fontSource, const wchar_t* text)
{
    const RECT rect = MeasureInWindowFont(fontSource, text, 32767, 32767, DT_WORDBREAK);
    return rect.right - rect.left;
}

int LWindow::MeasureTextHeight(int width, const wchar_t* text) const
{
    return ::MeasureWrappedTextHeight(m_window, width, text);
}

int LWindow::GetTextButtonWidth(const wchar_t* text) const
{
    const RECT rect = MeasureInWindowFont(m_window, text, 32767, 32767, DT_SINGLELINE);
    return rect.right - rect.left + DialogUnitsToPixelsX(20);
}

int LWindow::GetItemTextWidth(int id) const
{
    return ItemTextWidth(Item(id));
}

int LWindow::GetItemTextHeight(int id, int width) const
{
    HWND item = Item(id);
    wchar_t text[260] = {};
    GetWindowTextW(item, text, 260);
    const RECT rect = MeasureInWindowFont(item, text, width, 32768, DT_WORDBREAK);
    return rect.bottom - rect.top;
}

int LWindow::GetOkButtonWidth() const
{
    return StandardButtonWidth(*this, IDOK);
}

int LWindow::GetCancelButtonWidth() const
{
    return StandardButtonWidth(*this, IDCANCEL);
}

// --- notifications ----------------------------------------------------------------------------

LRESULT LWindow::NotifyParent(int code, WPARAM wparam, LPARAM lparam)
{
    return SendMessageW(GetParent(m_window), WM_APP_NOTIFY_BASE + static_cast<UINT>(code), wparam, lparam);
}

void LWindow::PostNotifyToParent(WPARAM wparam)
{
    // A full queue makes the post fail for a moment: retry, but only while the parent exists.
    HWND parent = GetParent(m_window);
    while (parent && !PostMessageW(parent, WM_APP_NOTIFY_BASE + 64, wparam, 0)) {
        if (!IsWindow(parent))
            return;
        Sleep(0);
    }
}

LRESULT LWindow::SendAppMessage(int code, WPARAM wparam, LPARAM lparam)
{
    return SendMessageW(m_window, WM_APP_NOTIFY_BASE + static_cast<UINT>(code), wparam, lparam);
}

LRESULT LWindow::NotifyGrandparent(int code, WPARAM wparam, LPARAM lparam)
{
    return SendMessageW(GetParent(GetParent(m_window)), WM_APP_NOTIFY_BASE + static_cast<UINT>(code), wparam, lparam);
}

bool LWindow::AddAppMessageHandler(int code, LMessageHandler handler, uintptr_t context)
{
    return m_messageMap.AddKeyed(WM_APP_NOTIFY_BASE + static_cast<UINT>(code), handler, static_cast<uintptr_t>(code),
                                 context);
}

// --- free operations --------------------------------------------------------------------------

bool ForceForegroundWindow(HWND window)
{
    BYTE keys[256] = {};
    if (GetKeyboardState(keys) && !(keys[VK_MENU] & 0x80))
        keybd_event(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY, 0);
    SetForegroundWindow(window);
    const bool read = GetKeyboardState(keys) != FALSE;
    if (read && !(keys[VK_MENU] & 0x80))
        keybd_event(VK_MENU, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    return read;
}

void MakeWindowTopmost(HWND window)
{
    const UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags);
    HWND foreground = GetForegroundWindow();
    if (!foreground || foreground == window)
        return;
    const DWORD foregroundThread = GetWindowThreadProcessId(foreground, nullptr);
    const DWORD thisThread = GetCurrentThreadId();
    if (foregroundThread == thisThread)
        return;
    AttachThreadInput(thisThread, foregroundThread, TRUE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags);
    AttachThreadInput(thisThread, foregroundThread, FALSE);
}

void RemoveSystemMenu(HWND window)
{
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & ~WS_SYSMENU);
}

int MeasureWrappedTextHeight(HWND window, int width, const wchar_t* text)
{
    const RECT rect = MeasureInWindowFont(window, text, width, 32768, DT_WORDBREAK);
    return rect.bottom - rect.top;
}
