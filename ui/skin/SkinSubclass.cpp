#include "ui/skin/SkinSubclass.h"

bool SubclassControl(HWND control, WNDPROC procedure, const wchar_t* property)
{
    if (!control || GetPropW(control, property))
        return false;
    const LONG_PTR previous = SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (!previous)
        return false;
    SetPropW(control, property, reinterpret_cast<HANDLE>(previous));
    return true;
}

LRESULT CallPreviousProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, const wchar_t* property)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(control, property));
    if (!previous)
        return DefWindowProcW(control, message, wparam, lparam);
    return CallWindowProcW(previous, control, message, wparam, lparam);
}

WNDPROC RestorePreviousProc(HWND control, const wchar_t* property)
{
    auto previous = reinterpret_cast<WNDPROC>(RemovePropW(control, property));
    if (previous)
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    return previous;
}

bool HasWindowClass(HWND control, const wchar_t* className)
{
    wchar_t name[64];
    if (!GetClassNameW(control, name, 64))
        return false;
    return lstrcmpiW(name, className) == 0;
}
