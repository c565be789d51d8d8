// ToolPanelHost: a selected freehand stroke's record shown in the panel of its kind.
#include "tools/ToolPanelHost.h"

#include "tools/ToolPanelAccess.h"

void ToolPanelHost::LoadPenPanel(const PenProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Pen))
        panel->LoadStrokeRecord(record);
}

void ToolPanelHost::LoadFreehandPanel(const FreehandProperties& record)
{
    // Each panel takes only the records of its own kind.
    for (ToolPanel slot : {ToolPanel::Pencil, ToolPanel::Brush, ToolPanel::Spray, ToolPanel::Marker, ToolPanel::Crayon})
        if (ToolPanelAccess* panel = Access(slot); panel && panel->LoadStrokeRecord(record))
            return;
}
