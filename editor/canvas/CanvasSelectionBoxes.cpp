// CanvasView: the selection-box records, one per listed element tool, kept in step with the tools (made
// when a tool is attached or returns from a multiple selection, updated after a tool's change, hidden
// when it leaves the list). A transform drag snaps to them.
#include "editor/canvas/CanvasView.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"

#include <new>

namespace {

bool IsHidden(const SelectionBox& record)
{
    return !record.element && !record.usable;
}

} // namespace

SelectionBox* CanvasView::FindElementBox(const Element* element) const
{
    if (!element)
        return nullptr;
    for (const auto& record : m_selectionBoxes)
        if (record->element == element)
            return record.get();
    return nullptr;
}

SelectionBox* CanvasView::TakeFreeBox()
{
    for (const auto& record : m_selectionBoxes)
        if (IsHidden(*record))
            return record.get();
    std::unique_ptr<SelectionBox> made(new (std::nothrow) SelectionBox());
    if (!made)
        return nullptr;
    SelectionBox* record = made.get();
    if (!m_selectionBoxes.empty())
        m_selectionBoxes.back()->next = record;
    m_selectionBoxes.push_back(std::move(made));
    return record;
}

void CanvasView::UpdateElementBox(Tool* tool)
{
    if (!tool || !tool->element)
        return;
    SelectionBox* record = FindElementBox(tool->element);
    if (!record)
        record = TakeFreeBox();
    if (!record)
        return;
    record->box = tool->GetBounds();
    record->element = tool->element;
    record->ownElement = 0;
    // A hidden element's box is no snap candidate.
    record->usable = tool->elementVisible ? 1 : 0;
}

void CanvasView::RemoveElementBox(Tool* tool)
{
    SelectionBox* record = tool ? FindElementBox(tool->element) : nullptr;
    if (!record)
        return;
    record->box = LRectF{0, 0, 0, 0};
    record->element = nullptr;
    record->ownElement = 0;
    record->usable = 0;
}

void CanvasView::UpdateToolBox(Tool* tool)
{
    if (!tool)
        return;
    std::vector<Tool*> tools{tool};
    if (tool->GetKind() == kMultiElementToolTypeId) {
        if (auto* multi = dynamic_cast<ElementMultiSelectTool*>(tool))
            tools = multi->GetTools();
    }
    for (Tool* each : tools)
        if (each && FindElementBox(each->element))
            UpdateElementBox(each);
}

void CanvasView::AddElementBoxes(Tool* multiTool)
{
    auto* multi = multiTool && multiTool->GetKind() == kMultiElementToolTypeId
                          ? dynamic_cast<ElementMultiSelectTool*>(multiTool)
                          : nullptr;
    if (!multi)
        return;
    for (Tool* member : multi->GetTools())
        UpdateElementBox(member);
}

void CanvasView::RefreshSelectionBoxes()
{
    for (Tool* tool = m_elementTools; tool; tool = tool->next)
        UpdateElementBox(tool);
    // The members of a multiple selection are off the list while it is current.
    if (m_currentTool && m_currentTool->GetKind() == kMultiElementToolTypeId)
        AddElementBoxes(m_currentTool);
}

void CanvasView::RebuildElementBoxes()
{
    size_t count = 0;
    for (Tool* tool = m_elementTools; tool; tool = tool->next) {
        if (!tool->element)
            continue;
        if (count == m_selectionBoxes.size()) {
            std::unique_ptr<SelectionBox> made(new (std::nothrow) SelectionBox());
            if (!made)
                break;
            m_selectionBoxes.push_back(std::move(made));
        }
        SelectionBox& record = *m_selectionBoxes[count];
        record.box = tool->GetBounds();
        record.element = tool->element;
        record.ownElement = 0;
        // A hidden element's box is no snap candidate.
        record.usable = tool->elementVisible ? 1 : 0;
        record.next = nullptr;
        if (count > 0)
            m_selectionBoxes[count - 1]->next = &record;
        ++count;
    }
    m_selectionBoxes.resize(count);
}

void CanvasView::PlacePointBox(float x, float y, bool reset)
{
    if (reset)
        m_selectionBoxes.clear();
    SelectionBox* record = TakeFreeBox();
    if (!record)
        return;
    record->box = LRectF{x, y, x, y};
    record->element = nullptr;
    record->ownElement = 0;
    record->usable = 1;
}
