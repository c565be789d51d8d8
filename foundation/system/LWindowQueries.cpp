#include "foundation/system/LWindowQueries.h"

#include <cwchar>

bool IsWindowClass(HWND window, const wchar_t* name)
{
    wchar_t className[260];
    if (GetClassNameW(window, className, 260) <= 0)
        return false;
    return _wcsicmp(className, name ? name : L"") == 0;
}

bool GetCursorScreenPos(POINT& point)
{
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetCursorInfo(&info))
        return false;
    point = info.ptScreenPos;
    return true;
}
