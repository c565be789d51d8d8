#include "ui/window/LWindow.h"

#include "foundation/memory/LMemory.h"
#include "foundation/memory/LObjectChain.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"
#include "graphics/AlignedText.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/HelpTopics.h"
#include "ui/window/LMouseHandler.h"
#include "ui/window/SkinHooks.h"
#include "ui/window/ThemeApiLoader.h"

#include <commctrl.h>

namespace {

// The message StaticDialogProc is handling; the library's windows live on one user-interface thread.
UINT g_currentMessage = 0;

void FreeMenuHelp(LMenuHelp& help)
{
    while (LMenuHelpNode* node = help.head) {
        help.head = node->next;
        LFree(node->text);
        LFree(node);
    }
    if (help.tooltip) {
        DestroyWindow(help.tooltip);
        help.tooltip = nullptr;
    }
}

} // namespace

LWindow::LWindow() = default;

LWindow::~LWindow()
{
    m_messageHook = nullptr;
    if (m_mouseHandler)
        m_mouseHandler->ForgetWindow(); // its records go with the map
    m_mouseHandler = nullptr;
    m_window = nullptr;
    DeleteDeferredObjects();
    DeleteOwnedNodeList(m_ownedObjects);
    m_messageMap.Clear();
    FreeMenuHelp(m_menuHelp);
    if (m_balloon.tip) {
        DestroyWindow(m_balloon.tip);
        m_balloon.tip = nullptr;
    }
}

UINT LWindow::CurrentMessage()
{
    return g_currentMessage;
}

LWindow* LWindow::FromHandle(HWND handle)
{
    return handle ? reinterpret_cast<LWindow*>(GetWindowLongPtrW(handle, DWLP_USER)) : nullptr;
}

INT_PTR CALLBACK LWindow::StaticDialogProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG && lparam) {
        auto* object = reinterpret_cast<LWindow*>(lparam);
        SetWindowLongPtrW(handle, DWLP_USER, lparam);
        object->m_window = handle;
    }
    LWindow* object = FromHandle(handle);
    if (!object || object->m_window != handle)
        return 0;
    const UINT previous = g_currentMessage;
    g_currentMessage = message;
    const INT_PTR result = object->HandleMessage(message, wparam, lparam);
    // Back to the message of the outer call (0 outside any), so nested sends keep it right.
    g_currentMessage = previous;
    return result;
}

void LWindow::ShowHelp()
{
    OpenHelpTopic(L"index");
}

void LWindow::OnCommand(WPARAM, int)
{}

bool LWindow::OnImeMessage(UINT, WPARAM, LPARAM)
{
    return false;
}

void LWindow::End(INT_PTR)
{}

void LWindow::SavePlacement(const wchar_t* section)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!m_window || !GetWindowPlacement(m_window, &placement))
        return;
    const RECT& normal = placement.rcNormalPosition;
    WriteSettingBool(section, L"Maximized", placement.showCmd == SW_SHOWMAXIMIZED);
    WriteSettingInt(section, L"X", normal.left);
    WriteSettingInt(section, L"Y", normal.top);
    WriteSettingInt(section, L"Width", normal.right - normal.left);
    WriteSettingInt(section, L"Height", normal.bottom - normal.top);
}

HMENU LWindow::GetMenu()
{
    return ::GetMenu(m_window);
}

HMENU LWindow::GetMenuOf(HWND handle)
{
    return ::GetMenu(handle);
}

void LWindow::DeferDeletion(LDeferredDeletion* object)
{
    if (object)
        AppendLinkedNode(m_deferredDeletions, object, &LDeferredDeletion::nextDeferred);
}

void LWindow::DeleteDeferredObjects()
{
    DeleteObjectChain(m_deferredDeletions, &LDeferredDeletion::nextDeferred);
}

INT_PTR LWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    const INT_PTR handled = m_messageMap.Dispatch(this, message, wparam, lparam);
    if (handled != 0)
        return handled;

    switch (message) {
    case WM_DESTROY:
        if (m_darkSkin) {
            m_messageMap.Remove(WM_ERASEBKGND, EraseDialogBackground, 0);
            m_messageMap.Remove(WM_CTLCOLORSTATIC, DialogControlColour, 0);
            m_messageMap.Remove(WM_CTLCOLORDLG, DialogControlColour, 0);
            m_messageMap.Remove(WM_CTLCOLORBTN, DialogControlColour, 0);
        }
        OnDestroy();
        m_window = nullptr;
        return 0;
    case WM_WINDOWPOSCHANGING:
    case WM_SIZING:
    case WM_MOVING:
        RepositionBalloonTip();
        return 0;
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lparam);
        if (!info || info->iContextType == HELPINFO_MENUITEM)
            EndMenu();
        ShowHelp();
        return 1;
    }
    case WM_INITDIALOG:
        return InitialiseDialog();
    case WM_COMMAND:
        return HandleCommand(wparam);
    case WM_INITMENUPOPUP:
        PostMessageW(m_window, WM_APP_SQUARE_MENU, 0, 0);
        return 0;
    case WM_MENUSELECT:
        ShowMenuHelp(wparam);
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        // Colours come from the parent, except for owned popups, which keep the system's.
        if (GetWindow(m_window, GW_OWNER))
            return 0;
        HWND parent = GetParent(m_window);
        return parent ? static_cast<INT_PTR>(SendMessageW(parent, message, wparam, lparam)) : 0;
    }
    case WM_PRINTCLIENT:
        return (lparam & PRF_CLIENT) ? 1 : 0;
    case WM_APP_DEFERRED_INIT:
        PostMessageW(m_window, WM_APP_AFTER_SHOW, 0, 0);
        return 0;
    case WM_APP_AFTER_SHOW:
        OnAfterShow();
        return 0;
    case WM_APP_SQUARE_MENU:
        SquarePopupMenuCorners();
        return 0;
    default:
        return 0;
    }
}

INT_PTR LWindow::InitialiseDialog()
{
    m_initialising = 1;
    {
        ThemeApiLoader loader;
        ApplyDarkCaption(loader, m_window);
        if (!m_darkSkin) {
            m_darkSkin = 1;
            SkinChildControls(this);
        }
        m_messageMap.AddSimple(WM_ERASEBKGND, EraseDialogBackground);
        m_messageMap.AddSimple(WM_CTLCOLORSTATIC, DialogControlColour);
        m_messageMap.AddSimple(WM_CTLCOLORDLG, DialogControlColour);
        m_messageMap.AddSimple(WM_CTLCOLORBTN, DialogControlColour);
    }
    OnInitDialog();
    if (m_window)
        SendMessageW(m_window, WM_THEMECHANGED, 0, 0);
    UpdateControls();
    m_initialising = 0;
    return 1;
}

INT_PTR LWindow::HandleCommand(WPARAM wparam)
{
    switch (LOWORD(wparam)) {
    case IDOK:
        if (OnOK()) {
            End(1);
            return 1;
        }
        break;
    case IDCANCEL:
        if (OnCancel()) {
            End(2);
            return 1;
        }
        break;
    case IDC_DIALOG_HELP:
        ShowHelp();
        return 1;
    default:
        OnCommand(wparam, HIWORD(wparam));
        break;
    }
    UpdateControls();
    return 0;
}

void LWindow::RemoveThemeColours()
{
    const struct {
        UINT message;
        LMessageHandler handler;
    } themeRecords[] = {{WM_ERASEBKGND, EraseDialogBackground},
                        {WM_CTLCOLORSTATIC, DialogControlColour},
                        {WM_CTLCOLORDLG, DialogControlColour},
                        {WM_CTLCOLORBTN, DialogControlColour}};
    for (const auto& record : themeRecords)
        if (m_messageMap.Contains(record.message, record.handler, 0))
            m_messageMap.Remove(record.message, record.handler, 0);
    m_darkSkin = 0;
    if (m_window) {
        ThemeApiLoader loader;
        RestoreDefaultCaption(loader, m_window);
    }
}

void LWindow::RepositionBalloonTip()
{
    if (!m_balloon.tip)
        return;
    if (!IsInSight()) {
        // Out of sight the balloon has nothing to point at.
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = m_window;
        tool.uId = reinterpret_cast<UINT_PTR>(m_balloon.item);
        SendMessageW(m_balloon.tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        CloseBalloon();
        return;
    }
    if (!m_balloon.item)
        return; // placed at a screen point
    RECT target = m_balloon.target;
    if (target.right <= 0)
        GetClientRect(m_balloon.item, &target);
    POINT point = {(target.left + target.right) / 2, (target.top + target.bottom) / 2 + 2};
    ClientToScreen(m_balloon.item, &point);
    SendMessageW(m_balloon.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(point.x, point.y));
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_window;
    tool.uId = reinterpret_cast<UINT_PTR>(m_balloon.item);
    SendMessageW(m_balloon.tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

bool LWindow::IsInSight() const
{
    HWND root = GetAncestor(m_window, GA_ROOT);
    return IsWindowVisible(m_window) && !IsIconic(root ? root : m_window);
}

bool LWindow::AddMenuHelp(UINT command, const wchar_t* text)
{
    auto* node = static_cast<LMenuHelpNode*>(LMalloc(sizeof(LMenuHelpNode)));
    const size_t length = text ? static_cast<size_t>(lstrlenW(text)) : 0;
    auto* copy = static_cast<wchar_t*>(LMalloc((length + 1) * sizeof(wchar_t)));
    if (!node || !copy) {
        LFree(node);
        LFree(copy);
        return false;
    }
    CopyToBufferW(copy, text ? text : L"", static_cast<uint32_t>(length + 1));
    node->next = nullptr;
    node->command = command;
    node->text = copy;
    AppendLinkedNode(m_menuHelp.head, node, &LMenuHelpNode::next);
    return true;
}

void LWindow::ShowMenuHelp(WPARAM wparam)
{
    if (!m_menuHelp.head)
        return;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_window;
    tool.uId = 1;
    if (m_menuHelp.tooltip)
        SendMessageW(m_menuHelp.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    const UINT flags = HIWORD(wparam);
    if (!(flags & MF_MOUSESELECT) || (flags & MF_POPUP) || flags == 0xFFFF)
        return;
    const LMenuHelpNode* node = m_menuHelp.head;
    while (node && node->command != LOWORD(wparam))
        node = node->next;
    if (!node)
        return;
    if (!m_menuHelp.tooltip) {
        m_menuHelp.tooltip =
                CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                0, 0, m_window, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_menuHelp.tooltip)
            return;
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_menuHelp.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    tool.lpszText = node->text;
    SendMessageW(m_menuHelp.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT cursor = {};
    GetCursorPos(&cursor);
    SendMessageW(m_menuHelp.tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(cursor.x + 16, cursor.y + 16));
    SendMessageW(m_menuHelp.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

bool LWindow::InsertMenuCommand(const wchar_t* text, int position, int command)
{
    wchar_t buffer[260];
    return InsertMenuW(GetMenuOf(m_window), static_cast<UINT>(position), MF_BYPOSITION | MF_STRING,
                       static_cast<UINT_PTR>(command), AlignedText(text, buffer)) != FALSE;
}

void LWindow::EnableMenuCommand(int command, bool enabled)
{
    EnableMenuItem(GetMenuOf(m_window), static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void LWindow::CheckMenuCommand(int command, bool checked)
{
    CheckMenuItem(GetMenuOf(m_window), static_cast<UINT>(command),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void LWindow::TrackPopupMenuAtCursor(HMENU menu)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, m_window, nullptr);
}

void LWindow::TrackPopupMenuBelowItem(HMENU menu, int id)
{
    RECT item = {};
    if (!GetWindowRect(Item(id), &item))
        return;
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, item.left, item.bottom, 0, m_window, nullptr);
}
