#include "editor/selection/AreaSelectionAccess.h"

#include "document/elements/Tool.h"

#include <cwchar>

AreaSelectionAccess* FindAnyAreaSelection(Tool* tool)
{
    if (!tool || (tool->GetKind() != kSelectionWidgetKind && tool->GetKind() != kCanvasSelectToolKind))
        return nullptr;
    return dynamic_cast<AreaSelectionAccess*>(tool);
}

AreaSelectionAccess* FindAreaSelection(Tool* tool)
{
    if (!tool || tool->GetKind() != kSelectionWidgetKind)
        return nullptr;
    const wchar_t* name = tool->GetName();
    if (!name || std::wcscmp(name, L"selectionwidget") != 0)
        return nullptr;
    return dynamic_cast<AreaSelectionAccess*>(tool);
}

bool HasSelectedArea(Tool* tool)
{
    LRectF bounds{};
    const AreaSelectionAccess* area = FindAnyAreaSelection(tool);
    return area && area->GetSelectionBounds(bounds);
}
