// Ctrl+A in edit boxes: the system's single-line edit box does not select all on it under every host.
#include "ui/window/EditSelectAll.h"

#include <cwchar>

namespace {

HHOOK g_hook = nullptr;

bool IsEditClass(HWND window)
{
    wchar_t name[16] = {};
    return window && GetClassNameW(window, name, 16) > 0 && _wcsicmp(name, L"Edit") == 0;
}

LRESULT CALLBACK SelectAllHookProc(int code, WPARAM wparam, LPARAM lparam)
{
    if (code >= 0 && wparam == PM_REMOVE && lparam)
        SelectAllInEditBox(*reinterpret_cast<MSG*>(lparam));
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

} // namespace

bool SelectAllInEditBox(MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != 'A')
        return false;
    if ((GetKeyState(VK_CONTROL) & 0x8000) == 0 || (GetKeyState(VK_MENU) & 0x8000) != 0)
        return false;
    if (!IsEditClass(message.hwnd))
        return false;
    SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
    message.message = WM_NULL;
    return true;
}

bool InstallEditSelectAllHook()
{
    if (!g_hook)
        g_hook = SetWindowsHookExW(WH_GETMESSAGE, SelectAllHookProc, nullptr, GetCurrentThreadId());
    return g_hook != nullptr;
}

void RemoveEditSelectAllHook()
{
    if (g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}
