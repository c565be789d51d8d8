// TOOLINFO records of window tools, sized by the record the headers define.
#pragma once

#include <windows.h>

#include <commctrl.h>

inline TOOLINFOW WindowTool(HWND owner, HWND item, UINT flags, const wchar_t* text)
{
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = flags;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(item);
    tool.lpszText = const_cast<wchar_t*>(text);
    return tool;
}
