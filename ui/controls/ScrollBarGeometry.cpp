#include "ui/controls/ScrollBarGeometry.h"

RECT BarRect(HWND window, LONG object)
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    if (!window || !GetScrollBarInfo(window, object, &info))
        return RECT{};
    return info.rcScrollBar;
}

bool BarShown(HWND window, LONG object)
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    if (!window || !GetScrollBarInfo(window, object, &info))
        return false;
    return !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_OFFSCREEN));
}
