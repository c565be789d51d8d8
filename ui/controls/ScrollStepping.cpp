#include "ui/controls/ScrollStepping.h"

#include <algorithm>

bool StepScrollPosition(const SCROLLINFO& info, int code, int& position)
{
    const int line = std::max(1, static_cast<int>(info.nPage) / 20);
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP:
        position = info.nPos - line;
        return true;
    case SB_LINEDOWN:
        position = info.nPos + line;
        return true;
    case SB_PAGEUP:
        position = info.nPos - page;
        return true;
    case SB_PAGEDOWN:
        position = info.nPos + page;
        return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = info.nTrackPos;
        return true;
    case SB_TOP:
        position = info.nMin;
        return true;
    case SB_BOTTOM:
        position = info.nMax;
        return true;
    default:
        return false;
    }
}

int ClampScrollPosition(const SCROLLINFO& info, int position)
{
    const int last = info.nMax - static_cast<int>(info.nPage);
    return std::max(info.nMin, std::min(position, last));
}
