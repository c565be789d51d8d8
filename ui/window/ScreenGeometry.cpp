// Monitor geometry, tablet mode and DIB painting.
#include "ui/window/ScreenGeometry.h"

#include "foundation/system/WindowsVersion.h"
#include "graphics/DibPixels.h"
#include "ui/window/WindowsRuntime.h"

namespace {

struct MonitorSearch {
    int wanted;
    int seen;
    RECT found;
};

BOOL CALLBACK FindMonitor(HMONITOR, HDC, LPRECT rectangle, LPARAM data)
{
    auto* search = reinterpret_cast<MonitorSearch*>(data);
    if (++search->seen != search->wanted)
        return TRUE;
    search->found = *rectangle;
    return FALSE;
}

bool MonitorInfoOf(HMONITOR monitor, bool workArea, RECT& rectangle)
{
    rectangle = {};
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return false;
    rectangle = workArea ? info.rcWork : info.rcMonitor;
    return true;
}

// Asks the window's view settings; false when the system cannot say.
class RuntimeTabletMode final : public LTabletModeSource {
public:
    bool IsTabletMode(HWND window) override { return QueryViewInteractionMode(window) == 1; }
};

RuntimeTabletMode g_runtimeTabletMode;
LTabletModeSource* g_tabletMode = &g_runtimeTabletMode;

} // namespace

bool GetMonitorRect(int index, RECT& rectangle)
{
    rectangle = {};
    if (index == 0) {
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        rectangle = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        return true;
    }
    if (index < 0 || index > GetSystemMetrics(SM_CMONITORS))
        return false;
    MonitorSearch search = {index, 0, {}};
    EnumDisplayMonitors(nullptr, nullptr, FindMonitor, reinterpret_cast<LPARAM>(&search));
    rectangle = search.found;
    return search.seen >= index;
}

bool GetAllMonitorsBounds(RECT& rectangle)
{
    rectangle = {};
    const int count = GetSystemMetrics(SM_CMONITORS);
    for (int index = 1; index <= count; ++index) {
        RECT monitor = {};
        if (GetMonitorRect(index, monitor))
            UnionRect(&rectangle, &rectangle, &monitor);
    }
    return !IsRectEmpty(&rectangle);
}

bool GetWorkAreaOfWindow(HWND window, RECT& rectangle)
{
    return MonitorInfoOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), true, rectangle);
}

bool GetMonitorRectOfWindow(HWND window, RECT& rectangle)
{
    return MonitorInfoOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), false, rectangle);
}

bool GetWorkAreaAtPoint(POINT point, RECT& rectangle)
{
    return MonitorInfoOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), true, rectangle);
}

void SetTabletModeSourceForTesting(LTabletModeSource* source)
{
    g_tabletMode = source ? source : &g_runtimeTabletMode;
}

bool IsTabletMode(HWND window)
{
    return IsWindows10OrLater() && g_tabletMode->IsTabletMode(window);
}

int QueryUserInteractionMode(HWND window)
{
    return IsWindows10OrLater() ? QueryViewInteractionMode(window) : -1;
}

COLORREF GetPanelBackgroundColour()
{
    static const COLORREF colour = RGB(0x4B, 0x4B, 0x4B);
    return colour;
}

bool BeginDibPaint(HDC target, LDibPaint& holder, int x, int y, int width, int height)
{
    holder = {target, nullptr, nullptr, nullptr, nullptr, x, y, width, height};
    holder.memory = CreateCompatibleDC(target);
    if (!holder.memory || width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = DibHeader(width, -height, 32);
    void* bits = nullptr;
    holder.dib = CreateDIBSection(holder.memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!holder.dib)
        return false;
    holder.bits = static_cast<uint32_t*>(bits);
    holder.previous = SelectObject(holder.memory, holder.dib);
    return true;
}

void EndDibPaint(LDibPaint& holder)
{
    if (holder.dib) {
        BitBlt(holder.target, holder.x, holder.y, holder.width, holder.height, holder.memory, 0, 0, SRCCOPY);
        SelectObject(holder.memory, holder.previous);
        DeleteObject(holder.dib);
    }
    if (holder.memory)
        DeleteDC(holder.memory);
    holder = {};
}

void MakeDibOpaque(LDibPaint& holder)
{
    if (!holder.bits)
        return;
    GdiFlush();
    const size_t count = static_cast<size_t>(holder.width) * static_cast<size_t>(holder.height);
    for (size_t i = 0; i < count; ++i)
        holder.bits[i] = holder.bits[i] | 0xFF000000u;
}

bool GradientFillRect(const RECT& rectangle, HDC context, bool vertical, COLORREF from, COLORREF to)
{
    TRIVERTEX corners[2] = {};
    corners[0] = {rectangle.left,
                  rectangle.top,
                  static_cast<COLOR16>(GetRValue(from) << 8),
                  static_cast<COLOR16>(GetGValue(from) << 8),
                  static_cast<COLOR16>(GetBValue(from) << 8),
                  0};
    corners[1] = {rectangle.right,
                  rectangle.bottom,
                  static_cast<COLOR16>(GetRValue(to) << 8),
                  static_cast<COLOR16>(GetGValue(to) << 8),
                  static_cast<COLOR16>(GetBValue(to) << 8),
                  0};
    GRADIENT_RECT mesh = {0, 1};
    return GradientFill(context, corners, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H) != FALSE;
}
