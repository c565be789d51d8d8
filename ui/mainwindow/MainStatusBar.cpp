// Creating and subclassing the main window's status bar.
#include "ui/mainwindow/MainStatusBar.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

namespace {

constexpr const wchar_t* kOldProcProperty = L"OldWndProc";

INT_PTR StatusBarDrawItem(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* bar = reinterpret_cast<MainStatusBar*>(data->key);
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || item->hwndItem != bar->Handle())
        return 0;
    return bar->DrawItem(item) ? 1 : 0;
}

} // namespace

MainStatusBar::~MainStatusBar()
{
    if (m_owner)
        m_owner->Messages().Remove(WM_DRAWITEM, StatusBarDrawItem, reinterpret_cast<uintptr_t>(this));
    if (m_window && IsWindow(m_window)) {
        // Give the bar its own procedure back before the object goes.
        if (auto old = reinterpret_cast<WNDPROC>(RemovePropW(m_window, kOldProcProperty)))
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    }
}

bool MainStatusBar::Create(LWindow* owner)
{
    if (!owner)
        return false;
    HWND bar = CreateWindowExW(
            0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_TOOLTIPS | SBARS_SIZEGRIP | CCS_NOMOVEY, 0, 0, 0, 0,
            owner->Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), GetModuleHandleW(nullptr), nullptr);
    if (!bar)
        return false;
    m_window = bar;
    if (IsWindowsVistaOrLater() && !GetPropW(bar, kOldProcProperty))
        m_flag = 1;
    const LONG_PTR old = SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StatusBarProc));
    SetPropW(bar, kOldProcProperty, reinterpret_cast<HANDLE>(old));
    SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_owner = owner;
    owner->Messages().AddForObject(WM_DRAWITEM, StatusBarDrawItem, this);
    return true;
}

LRESULT MainStatusBar::CallPrevious(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcProperty));
    return old ? CallWindowProcW(old, window, message, wparam, lparam)
               : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT MainStatusBar::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return CallPrevious(window, message, wparam, lparam);
}

LRESULT CALLBACK MainStatusBar::StatusBarProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* bar = reinterpret_cast<MainStatusBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!bar) {
        auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcProperty));
        return old ? CallWindowProcW(old, window, message, wparam, lparam)
                   : DefWindowProcW(window, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        // The window goes first: restore the procedure so the bar's own clean-up runs.
        const LRESULT result = bar->CallPrevious(window, message, wparam, lparam);
        RemovePropW(window, kOldProcProperty);
        bar->m_window = nullptr;
        return result;
    }
    return bar->WindowProc(window, message, wparam, lparam);
}
