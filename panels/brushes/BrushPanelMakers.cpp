#include "panels/brushes/BrushPanelMakers.h"

#include "panels/brushes/ColorizeBrushPanel.h"
#include "panels/brushes/CustomBrushOptionsPanel.h"
#include "panels/brushes/EraserOptionsPanel.h"
#include "panels/brushes/PixelBrushOptionsPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

OptionPanel* MakeBrushPanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    // The panels' notifications go to the host, which forwards them to the editor.
    HWND notify = host.Handle() ? host.Handle() : host.EditorWindow();
    switch (row.panelId) {
    case kCustomBrushPanelId:
        return new (std::nothrow) CustomBrushOptionsPanel(host.ColourPanel(), notify);
    case kPixelBrushPanelId:
        return new (std::nothrow) PixelBrushOptionsPanel(host.ColourPanel(), notify);
    case kColorizePanelId:
        return new (std::nothrow) ColorizeBrushPanel(notify);
    case kEraserPanelId:
        return new (std::nothrow) EraserOptionsPanel(notify);
    default:
        return nullptr;
    }
}
