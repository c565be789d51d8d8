#include "document/bases/ToolImageCursor.h"

namespace {

ToolImageCursorHooks g_hooks;

} // namespace

ToolImageCursorHooks SetToolImageCursorHooks(const ToolImageCursorHooks& hooks)
{
    const ToolImageCursorHooks previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

bool ShowToolImageCursor(const LImage& image, int hotX, int hotY)
{
    return g_hooks.show && g_hooks.show(image, hotX, hotY);
}

void ReleaseToolImageCursor()
{
    if (g_hooks.release)
        g_hooks.release();
}

bool IsToolImageCursorShown()
{
    return g_hooks.isShown && g_hooks.isShown();
}
