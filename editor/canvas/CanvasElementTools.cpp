// CanvasView: the element tools of the current layer taken in anew. After every change of the layer the
// editor hands the canvas one new edit tool per visible element; they replace the listed ones, so that
// hovering, clicks, stacking and snapping follow the layer as it is now. The pictures the old tools
// held pass to their successors, so nothing is drawn again for elements that stayed.
#include "editor/canvas/CanvasView.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "editor/canvas/CanvasImeInput.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "foundation/memory/ObjectChainOps.h"
#include "graphics/LGdipPath.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Unlinks and answers the first tool of the chain that edits the same element as the given one.
Tool* TakeToolForSameElement(Tool*& chain, const Tool& model)
{
    for (Tool** slot = &chain; *slot; slot = &(*slot)->next) {
        Tool* tool = *slot;
        if (!tool->IsSameElement(model))
            continue;
        *slot = tool->next;
        tool->next = nullptr;
        return tool;
    }
    return nullptr;
}

// A current pixel brush paints inside the widget's selected area, when there is one.
void TakePixelBrushArea(Tool& tool, Tool* widget)
{
    auto* brush = dynamic_cast<PixelBrushTool*>(&tool);
    const AreaSelectionAccess* area = brush ? FindAnyAreaSelection(widget) : nullptr;
    const LGdipPath* outline = area ? area->SelectionOutline() : nullptr;
    if (outline && outline->HasPoints())
        brush->SetArea(*outline);
}

} // namespace

void CanvasView::RebuildElementTools(std::vector<Tool*>& tools)
{
    tools.erase(std::remove(tools.begin(), tools.end(), nullptr), tools.end());
    std::stable_sort(tools.begin(), tools.end(),
                     [](const Tool* a, const Tool* b) { return a->stackIndex < b->stackIndex; });
    Tool* fresh = nullptr;
    for (auto tool = tools.rbegin(); tool != tools.rend(); ++tool) {
        (*tool)->next = fresh;
        fresh = *tool;
    }
    tools.clear();

    // The old tools, apart from their links (a kept one is linked into the new list).
    std::vector<Tool*> old;
    for (Tool* tool = m_elementTools; tool; tool = tool->next)
        old.push_back(tool);
    m_elementTools = nullptr;
    Tool* kept = nullptr;  // the current tool, when it stays
    bool followed = false; // the kept tool took a new box from its element
    Tool* current = m_currentTool;
    if (current && current == m_ownTool.get() && current->GetKind() == kMultiElementToolTypeId) {
        // The multiple selection takes the new tools of its members' elements; members whose
        // elements left the layer go.
        auto* multi = static_cast<ElementMultiSelectTool*>(current);
        Tool* members = nullptr;
        multi->HandBackMembers(members);
        while (Tool* member = members) {
            members = member->next;
            member->next = nullptr;
            if (Tool* successor = TakeToolForSameElement(fresh, *member)) {
                successor->TakeStateFrom(*member);
                if (m_zoom > 0.0f)
                    successor->SetScale(1.0f / m_zoom);
                multi->AddMember(successor);
            }
            delete member;
        }
        if (!multi->FirstMember())
            EndCurrentTool();
    } else if (current && current != m_ownTool.get()) {
        Tool* successor = nullptr;
        for (Tool* tool = fresh; tool && !successor; tool = tool->next)
            if (tool->IsSameElement(*current))
                successor = tool;
        if (!successor) {
            // Its element left the layer.
            EndCurrentTool();
        } else {
            // The current tool stays itself, in its successor's place: what it holds (a drag, a change
            // not yet announced) and the callers that hold it go on. When it holds nothing, it takes the
            // geometry of the successor, made from its element as it is now (after an undo or a redo,
            // say), so that what it shows and writes back is the element's; a tool that is typing or
            // editing points keeps its caret and its chosen anchor.
            Tool* unlinked = TakeToolForSameElement(fresh, *current);
            current->stackIndex = unlinked->stackIndex;
            if (!current->dragging && !current->HasPendingChange() && m_lastChangedTool != current) {
                const LRectF before = current->GetBounds();
                const float turnedBefore = current->GetRotation();
                if (current->FollowElementTool(*unlinked))
                    followed = !before.Equals(current->GetBounds()) || turnedBefore != current->GetRotation();
            }
            delete unlinked;
            kept = current;
            TakePixelBrushArea(*current, m_toolWidget);
        }
    }

    // Each new tool takes what the old tool of its element kept (its pictures and preview).
    std::unordered_map<const Element*, Tool*> previous;
    for (Tool* tool : old)
        if (tool->element && tool != kept)
            previous.emplace(tool->element, tool);
    m_textToolOwner.SetHandle(Handle());
    for (Tool* tool = fresh; tool; tool = tool->next) {
        if (m_zoom > 0.0f)
            tool->SetScale(1.0f / m_zoom);
        AdoptTextTool(tool, &m_textToolOwner);
        const auto found = previous.find(tool->element);
        if (found != previous.end() && found->second->IsSameElement(*tool))
            tool->TakeStateFrom(*found->second);
    }
    if (kept) {
        kept->next = nullptr;
        InsertObjectSorted(kept, fresh, &Tool::next, &Tool::stackIndex);
    }
    m_elementTools = fresh;

    // References to the old tools move to their successors, or go.
    auto successorOf = [&](const Tool* tool) -> Tool* {
        if (!tool || tool == kept || !tool->element || previous.find(tool->element) == previous.end())
            return nullptr;
        for (Tool* listed = m_elementTools; listed; listed = listed->next)
            if (listed->IsSameElement(*tool))
                return listed;
        return nullptr;
    };
    Tool* hovered = m_hoverTool && m_hoverTool != kept ? successorOf(m_hoverTool) : m_hoverTool;
    if (m_lastChangedTool != kept)
        m_lastChangedTool = nullptr;
    for (Tool* tool : old) {
        if (tool == kept)
            continue;
        if (m_hoverTool == tool)
            m_hoverTool = nullptr;
        delete tool;
    }
    if (hovered != m_hoverTool)
        SetHoverTool(hovered);
    RebuildElementBoxes();
    if (followed && m_currentTool == kept)
        AnnounceToolBounds(kept, 0);

    if (m_burstOpen) {
        // The strokes of the burst show from the compositor until their render arrives.
        m_repaintDeferred = true;
        return;
    }
    UpdateScrollRange();
}
