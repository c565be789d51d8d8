#include "shell/commands/ToolAvailability.h"

#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "elements/freehand/StrokeEditTool.h"

bool IsClosedPenTool(const Tool* tool)
{
    if (!tool || tool->GetKind() != static_cast<int32_t>(ElementTypeId::PenStroke))
        return false;
    const auto* pen = dynamic_cast<const StrokeEditTool*>(tool);
    return pen && pen->IsPathClosed();
}

bool CanFlipTool(const Tool* tool)
{
    return tool && (tool->editsPath || tool->GetKind() == static_cast<int32_t>(ElementTypeId::Image)) &&
           !tool->dragging;
}
