#include "editor/selection/AreaSelectionAccess.h"

#include "document/bases/Tool.h"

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

bool AreaSelectionAccess::SelectionContains(float x, float y) const
{
    LRectF bounds{};
    if (!GetSelectionBounds(bounds))
        return false;
    const bool inBox = x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
    return inBox != IsSelectionInverted();
}

bool SelectedAreaContains(Tool* tool, float x, float y)
{
    const AreaSelectionAccess* area = FindAnyAreaSelection(tool);
    return area && HasSelectedArea(tool) && area->SelectionContains(x, y);
}
