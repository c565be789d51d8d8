// CanvasView: characters typed on the canvas. A text tool takes them one by one; what it typed is
// painted at once and handed to the element once the typing rests.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasNotify.h"

#include "document/bases/Tool.h"

void CanvasView::OnChar(int character)
{
    Tool* tool = m_currentTool;
    if (!tool || !tool->OnChar(character))
        return;
    InvalidateToolOverlay(tool);
    DeferToolChange(tool);
}

void CanvasView::DeferToolChange(Tool* tool)
{
    if (m_lastChangedTool && m_lastChangedTool != tool && Handle())
        NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(m_lastChangedTool), 1);
    m_lastChangedTool = tool;
    Clock().Start(Handle(), kToolKeyTimer, kToolKeyDelay);
}
