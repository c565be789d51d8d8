#include "panels/paths/PathPanelButtons.h"

#include "document/pathtools/BezierTool.h"

BezierTool* PathPanelButtons::Load(Tool* tool)
{
    auto* path = dynamic_cast<BezierTool*>(tool);
    if (!path)
        return nullptr;
    if (pendingRemove) {
        pendingRemove = false;
        path->ClearPoints();
    }
    const uint32_t anchors = path->path.GetPointCount();
    createEnabled = anchors >= 2;
    removeEnabled = anchors >= 1;
    return path;
}
