// What the editor checks before it uses a pointer a canvas notification carries: the sender is this
// thread, and a tool is one the canvas holds.
#pragma once

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasView.h"

#include <windows.h>

// A sent notification from this thread (or a posted one): InSendMessageEx answers ISMEX_NOSEND.
inline bool SentByThisThread()
{
    return InSendMessageEx(nullptr) == ISMEX_NOSEND;
}

// A tool the notification names is used only when the canvas holds it: the active tool or a listed one.
inline bool IsCanvasTool(const CanvasView* canvas, const Tool* tool)
{
    if (!canvas || !tool)
        return false;
    if (tool == canvas->GetActiveTool())
        return true;
    for (const Tool* listed = canvas->ElementTools(); listed; listed = listed->next)
        if (listed == tool)
            return true;
    return false;
}
