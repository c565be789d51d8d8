// The cursor hook through which tools show their cursors on the canvas without knowing the canvas.
#include "document/bases/Tool.h"

namespace {

void (*g_toolCursorHook)(ToolCursor) = nullptr;

} // namespace

void (*SetToolCursorHook(void (*hook)(ToolCursor)))(ToolCursor)
{
    void (*previous)(ToolCursor) = g_toolCursorHook;
    g_toolCursorHook = hook;
    return previous;
}

void ShowToolCursor(ToolCursor cursor)
{
    if (g_toolCursorHook)
        g_toolCursorHook(cursor);
}
