// Helpers for the skinned-control tests: a shown demo dialog in the dark skin, controls added to it,
// and window pictures taken with PrintWindow.
#pragma once

#include "ui/skin/SkinPaint.h"

#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"

#include <windows.h>

#include <chrono>

namespace skintest {

// A shown demo dialog whose window object carries the dark-skin flag.
struct DarkDemo : uitest::Demo<> {
    DarkDemo()
    {
        object.SetSkinned(true);
        SetWindowPos(handle, HWND_TOP, 20, 20, 640, 480, SWP_SHOWWINDOW);
        uitest::Pump();
    }
    HWND Add(const wchar_t* className, DWORD style, int id, int x, int y, int width, int height, DWORD exStyle = 0,
             const wchar_t* text = L"")
    {
        HWND control =
                CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, handle,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, SendMessageW(handle, WM_GETFONT, 0, 0), FALSE);
        return control;
    }
};

// The window's picture (client area included, frame too) on a canvas of its size.
struct Picture : DibCanvas {
    explicit Picture(HWND window) : DibCanvas(Width(window), Height(window), 0xFF00FF)
    {
        PrintWindow(window, dc, 0);
        GdiFlush();
    }
    static int Width(HWND window)
    {
        RECT r = {};
        GetWindowRect(window, &r);
        return r.right - r.left > 0 ? r.right - r.left : 1;
    }
    static int Height(HWND window)
    {
        RECT r = {};
        GetWindowRect(window, &r);
        return r.bottom - r.top > 0 ? r.bottom - r.top : 1;
    }
};

// Handles the thread's messages for the time given.
inline void PumpFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        uitest::Pump();
        Sleep(5);
    }
}

inline int ClientWidth(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    return r.right;
}

} // namespace skintest
