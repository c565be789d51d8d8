// Subclassing of skinned controls: the previous window procedure is kept in a window property of the
// control and restored when the control is destroyed.
#pragma once

#include <windows.h>

class LWindow;

// Replaces the control's procedure, keeping the previous one under the property name; nothing when
// the control already has that property (it is subclassed already).
bool SubclassControl(HWND control, WNDPROC procedure, const wchar_t* property = L"OldWndProc");
// The previous procedure kept under the property name, or null.
inline WNDPROC PreviousProc(HWND control, const wchar_t* property = L"OldWndProc")
{
    return reinterpret_cast<WNDPROC>(GetPropW(control, property));
}
// Calls the previous procedure kept under the property name (DefWindowProcW when none).
LRESULT CallPreviousProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                         const wchar_t* property = L"OldWndProc");
// Puts the previous procedure back and removes the property; the caller then passes the message on.
WNDPROC RestorePreviousProc(HWND control, const wchar_t* property = L"OldWndProc");

// An integer or pointer kept in a window property.
inline void SetPropValue(HWND control, const wchar_t* name, INT_PTR value)
{
    SetPropW(control, name, reinterpret_cast<HANDLE>(value));
}
inline INT_PTR GetPropValue(HWND control, const wchar_t* name)
{
    return reinterpret_cast<INT_PTR>(GetPropW(control, name));
}

// The window's class name compared case-insensitively.
bool HasWindowClass(HWND control, const wchar_t* className);
