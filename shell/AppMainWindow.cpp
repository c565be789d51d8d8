#include "shell/AppMainWindow.h"

#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"

FrameStatusBar::~FrameStatusBar() = default;

AppMainWindow::AppMainWindow() = default;
AppMainWindow::~AppMainWindow() = default;

void AppMainWindow::SavePlacement(const wchar_t* section)
{
    LModelessWindow::SavePlacement(section);
}

HMENU AppMainWindow::GetMenu()
{
    return LModelessWindow::GetMenu();
}

HMENU AppMainWindow::GetMenuOf(HWND window)
{
    return LModelessWindow::GetMenuOf(window);
}

bool AppMainWindow::QueryOption()
{
    return false;
}

INT_PTR AppMainWindow::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    return LModelessWindow::HandleMessage(message, wparam, lparam);
}

int32_t AppMainWindow::HandleArguments(int, const wchar_t* const*, wchar_t* reply)
{
    if (reply)
        reply[0] = 0;
    return 0;
}
