#include "foundation/system/MessageWindows.h"

namespace {

CommandApiHandler g_commandHandler = nullptr;

LRESULT CALLBACK ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        HWND target = reinterpret_cast<HWND>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return SendMessageW(target, WM_COPYDATA, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

bool CreateMessageWindow(HWND& out, HWND target, const wchar_t* className)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ForwardingWindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass); // fails harmlessly when the class already exists
    out = CreateWindowExW(0, className, L"Quorvel", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (out == nullptr)
        return false;
    SetWindowLongPtrW(out, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
    return true;
}

void SetCommandApiHandler(CommandApiHandler handler)
{
    g_commandHandler = handler;
}

LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (g_commandHandler != nullptr && copy != nullptr) {
            g_commandHandler(reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_USERDATA)),
                             reinterpret_cast<HWND>(wParam), copy->lpData, copy->cbData);
        }
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
