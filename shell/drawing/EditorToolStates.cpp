// EditorWindow: the tool states the option panels follow. A press the canvas reports for a stroke
// edit tool or the pixel brush tool reaches the tool's panel.
#include "shell/EditorWindow.h"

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
