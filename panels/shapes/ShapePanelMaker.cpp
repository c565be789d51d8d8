#include "panels/shapes/ShapePanelMaker.h"

#include "panels/shapes/BubbleOptionsPanel.h"
#include "panels/shapes/EllipseOptionsPanel.h"
#include "panels/shapes/LineOptionsPanel.h"
#include "panels/shapes/PolygonOptionsPanel.h"
#include "panels/shapes/RectangleOptionsPanel.h"
#include "panels/shapes/StarOptionsPanel.h"
#include "panels/shapes/TriangleOptionsPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

OptionPanel* MakeShapePanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    // The colour panel comes first in the rows, so it exists by now.
    ColourPanelAccess* colour = host.ColourPanel();
    HWND notify = host.Handle() ? host.Handle() : host.EditorWindow();
    switch (row.slot) {
    case ToolPanel::Rectangle:
    case ToolPanel::RoundedRectangle:
        return new (std::nothrow) RectangleOptionsPanel(row.panelId, colour, notify);
    case ToolPanel::Ellipse:
        return new (std::nothrow) EllipseOptionsPanel(colour, notify);
    case ToolPanel::Polygon:
        return new (std::nothrow) PolygonOptionsPanel(colour, notify);
    case ToolPanel::Triangle:
        return new (std::nothrow) TriangleOptionsPanel(colour, notify);
    case ToolPanel::Line:
        return new (std::nothrow) LineOptionsPanel(colour, notify);
    case ToolPanel::Star:
        return new (std::nothrow) StarOptionsPanel(colour, notify);
    case ToolPanel::Bubble:
        return new (std::nothrow) BubbleOptionsPanel(colour, notify);
    default:
        return nullptr;
    }
}
