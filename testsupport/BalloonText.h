#pragma once
// The text of the balloon tip a window shows at one of its items (LWindow::ShowItemBalloon); empty
// when it shows none.
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <string>

inline std::wstring ItemBalloonText(const LWindow& window)
{
    wchar_t text[260] = {};
    HWND tip = window.BalloonWindow();
    if (!tip)
        return L"";
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(window.Balloon().item);
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
    return text;
}
