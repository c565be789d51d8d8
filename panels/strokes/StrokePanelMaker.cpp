#include "panels/strokes/StrokePanelMaker.h"

#include "panels/strokes/PaintedStrokePanels.h"
#include "panels/strokes/PenOptionsPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

OptionPanel* MakeStrokePanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    // The panels tell the host of their changes; the colour panel, made before them, gives the stroke.
    HWND notify = host.Handle() ? host.Handle() : host.EditorWindow();
    ColourPanelAccess* colour = host.ColourPanel();
    switch (row.panelId) {
    case kPencilPanelId:
        return new (std::nothrow) PencilOptionsPanel(notify, colour);
    case kBrushPanelId:
        return new (std::nothrow) BrushOptionsPanel(notify, colour);
    case kSprayPanelId:
        return new (std::nothrow) SprayOptionsPanel(notify, colour);
    case kMarkerPanelId:
        return new (std::nothrow) MarkerOptionsPanel(notify, colour);
    case kPenPanelId:
        return new (std::nothrow) PenOptionsPanel(notify, colour);
    case kCrayonPanelId:
        return new (std::nothrow) CrayonOptionsPanel(notify, colour);
    default:
        return nullptr;
    }
}
