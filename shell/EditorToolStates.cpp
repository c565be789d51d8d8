// EditorWindow: the tool states the option panels follow. A press the canvas reports for a stroke
// edit tool or the pixel brush tool reaches the tool's panel; a freehand panel's Apply or Cancel ends
// the stroke edit tool's pending change.
#include "shell/EditorWindow.h"

#include "editor/canvas/CanvasView.h"
#include "elements/freehand/StrokeEditTool.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelHost.h"

void EditorWindow::OnToolStateNotice(Tool* tool)
{
    if (!tool || !Tools())
        return;
    if (auto* pixels = dynamic_cast<PixelBrushTool*>(tool)) {
        if (pixels->selectionChanged) {
            pixels->selectionChanged = false;
            OnPixelBrushSelectionChanged(pixels);
        }
        return;
    }
    Tools()->PanelHost()->ShowToolSettings(tool);
}

void EditorWindow::OnPixelBrushSelectionChanged(Tool* tool)
{
    if (EditorTools* tools = Tools())
        tools->PanelHost()->SyncPanelFromToolSelection(tool);
}

void EditorWindow::ApplyToolStateCommand(bool apply)
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tool)
        return;
    // A warp in progress is the stroke edit tool's pending change: its points become the anchors,
    // which the element takes as one step.
    auto* stroke = dynamic_cast<StrokeEditTool*>(tool);
    if (apply && stroke && stroke->TakeWarpedPoints()) {
        ApplyToolChange(tool, true);
        PlaceObjectToolbar();
    } else {
        tool->DiscardPendingChange();
    }
    m_canvas->Redraw();
    RefreshCommandStates();
}
