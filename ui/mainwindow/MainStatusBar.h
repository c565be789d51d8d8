// The main window's status bar: a common-controls status bar subclassed by the object, which it
// finds through the bar's GWLP_USERDATA; the previous procedure is kept in the property
// "OldWndProc". The application shell overrides the message and item-drawing operations.
#pragma once

#include <windows.h>

#include <cstdint>

class LWindow;

class MainStatusBar {
public:
    MainStatusBar() = default;
    virtual ~MainStatusBar();
    MainStatusBar(const MainStatusBar&) = delete;
    MainStatusBar& operator=(const MainStatusBar&) = delete;

    // Creates the bar as a child of the owner, subclasses it and registers the owner's WM_DRAWITEM
    // handler for the object. False when the window cannot be made.
    bool Create(LWindow* owner);

    HWND Handle() const { return m_window; }
    LWindow* Owner() const { return m_owner; }
    // Set at creation on Windows Vista and later when the bar had no "OldWndProc" property yet.
    uint8_t Flag() const { return m_flag; }

    // The bar's messages; the plain bar passes them to the previous procedure.
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The owner's WM_DRAWITEM; true when the object drew the item.
    virtual bool DrawItem(const DRAWITEMSTRUCT*) { return false; }

    static LRESULT CALLBACK StatusBarProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    LRESULT CallPrevious(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND m_window = nullptr;
    LWindow* m_owner = nullptr;
    uint8_t m_flag = 0;
};
