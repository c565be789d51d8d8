#include "imaging/interop/VirtualScreen.h"

#include "imaging/interop/ImageInterop.h"

#include <atomic>

namespace {

RECT ReadSystemVirtualScreen()
{
    RECT rect;
    rect.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    rect.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    rect.right = rect.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    rect.bottom = rect.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return rect;
}

std::atomic<VirtualScreenReader> g_reader{nullptr};

} // namespace

VirtualScreenReader SetVirtualScreenReaderForTesting(VirtualScreenReader reader)
{
    return g_reader.exchange(reader);
}

RECT GetVirtualScreenRect()
{
    VirtualScreenReader reader = g_reader.load();
    return reader ? reader() : ReadSystemVirtualScreen();
}

void CaptureVirtualScreen(LImage& image)
{
    CaptureScreenRect(GetVirtualScreenRect(), image, SRCCOPY | CAPTUREBLT);
}

POINT ScreenPointToCapturePixel(const RECT& virtualScreen, POINT screenPoint)
{
    return POINT{screenPoint.x - virtualScreen.left, screenPoint.y - virtualScreen.top};
}
