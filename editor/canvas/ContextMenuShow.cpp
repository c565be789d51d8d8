#include "editor/canvas/ContextMenuShow.h"

namespace {

ContextMenuRecorder g_recorder = nullptr;
void* g_recorderContext = nullptr;

} // namespace

ContextMenuRecorder SetContextMenuRecorderForTesting(ContextMenuRecorder recorder, void* context)
{
    const ContextMenuRecorder previous = g_recorder;
    g_recorder = recorder;
    g_recorderContext = context;
    return previous;
}

int ShowContextMenu(HWND owner, HMENU menu, bool returnCommand)
{
    if (!menu)
        return 0;
    if (g_recorder) {
        const int chosen = g_recorder(menu, g_recorderContext);
        if (!returnCommand && chosen && owner)
            SendMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return returnCommand ? chosen : 0;
    }
    POINT at = {0, 0};
    GetCursorPos(&at);
    // The owner must be the foreground window for the menu to close when the user clicks elsewhere.
    if (owner)
        SetForegroundWindow(owner);
    const UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | (returnCommand ? TPM_RETURNCMD : 0u);
    const BOOL chosen = TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr);
    if (owner)
        PostMessageW(owner, WM_NULL, 0, 0);
    return returnCommand ? static_cast<int>(chosen) : 0;
}
