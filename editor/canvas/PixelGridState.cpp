#include "editor/canvas/PixelGridState.h"

namespace {

bool g_pixelGrid = false;
PixelGridListener g_listener = nullptr;

} // namespace

bool SetPixelGridState(bool on)
{
    if (g_pixelGrid == on)
        return false;
    g_pixelGrid = on;
    if (g_listener)
        g_listener(on);
    return true;
}

bool GetPixelGridState()
{
    return g_pixelGrid;
}

PixelGridListener SetPixelGridListener(PixelGridListener listener)
{
    PixelGridListener previous = g_listener;
    g_listener = listener;
    return previous;
}
