// CanvasView: the current tool's transform drag. The move reaches the tool with the rulers' guides and
// the boxes of the other elements to snap to; while a box is dragged (and until its element has taken
// the change) the element is left out of the live layer and the tool paints its preview over the view
// instead, so the element is not rendered again for every move.
#include "editor/canvas/CanvasView.h"

#include "document/elements/Element.h"
#include "document/elements/ElementMultiSelectTool.h"
#include "document/elements/Tool.h"
#include "editor/selection/SelectedElementSet.h"
#include "graphics/LGraphics.h"

#include <vector>

namespace {

// The guides as the chain a transform drag takes.
std::vector<GuideNode> GuideChain(const std::vector<float>& positions)
{
    std::vector<GuideNode> chain(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        chain[i].position = positions[i];
        chain[i].next = i + 1 < positions.size() ? &chain[i + 1] : nullptr;
    }
    return chain;
}

} // namespace

std::vector<Tool*> CanvasView::PreviewTools() const
{
    std::vector<Tool*> tools;
    if (!m_currentTool)
        return tools;
    if (m_currentTool->GetKind() == kMultiElementToolTypeId) {
        // While the group box is dragged every member shows its preview: the members never drag
        // themselves.
        const bool groupDragged = m_currentTool->dragging != 0;
        if (auto* multi = dynamic_cast<ElementMultiSelectTool*>(m_currentTool))
            for (Tool* member : multi->GetTools())
                if (member->ShowsTransformPreview() || (groupDragged && member->element))
                    tools.push_back(member);
    } else if (m_currentTool->ShowsTransformPreview()) {
        tools.push_back(m_currentTool);
    }
    return tools;
}

bool CanvasView::MoveCurrentTool(float x, float y, bool& redraw, bool& changed)
{
    Tool* tool = m_currentTool;
    const std::vector<GuideNode> horizontal = GuideChain(m_horizontalGuides);
    const std::vector<GuideNode> vertical = GuideChain(m_verticalGuides);
    // The selection boxes of the other elements (and placed points) are the snap candidates.
    std::vector<SelectionBox> boxes;
    for (const SelectionBox* record = SelectionBoxes(); record; record = record->next) {
        if (!record->usable || (record->element && tool->IsForElement(record->element)))
            continue;
        boxes.emplace_back();
        boxes.back().CopyFrom(*record);
    }
    for (size_t i = 0; i + 1 < boxes.size(); ++i)
        boxes[i].next = &boxes[i + 1];
    const bool wasDragging = tool->dragging != 0;
    if (wasDragging)
        InvalidateToolOverlay(tool);
    const bool taken =
            tool->OnMouseMove(x, y, redraw, changed, horizontal.empty() ? nullptr : horizontal.data(),
                              vertical.empty() ? nullptr : vertical.data(), boxes.empty() ? nullptr : boxes.data());
    // A transform drag changes only the tool's box until the release: the first move that takes the box
    // away from its start is the one that lays the preview out.
    const bool moved = changed || (redraw && tool->dragging && tool->BoxChangedSinceStart());
    if (taken && moved && wasDragging && !m_previewLaidOut) {
        // The dragged elements leave the view; their preview takes their place. The view can only
        // leave them out when the canvas draws their layer (the current one) itself: without that
        // split the render is asked for it, and the elements go once it arrives.
        m_previewLaidOut = true;
        if (m_liveLayer)
            RefreshLiveLayer(nullptr);
        else if (m_splitRenderRequest)
            m_splitRenderRequest();
    }
    return taken;
}

Layer* CanvasView::WantedLiveLayer() const
{
    return m_previewLaidOut && m_selection ? m_selection->CurrentLayer() : nullptr;
}

void CanvasView::PaintToolPreviews(LGraphics& graphics)
{
    const float x = static_cast<float>(PageOriginX());
    const float y = static_cast<float>(PageOriginY());
    for (Tool* tool : PreviewTools()) {
        tool->SetScale(1.0f / m_zoom);
        tool->PaintPreview(graphics, x, y, m_zoom);
    }
}

CanvasView::HiddenPreviewElements::HiddenPreviewElements(const CanvasView& canvas)
{
    for (Tool* tool : canvas.PreviewTools()) {
        if (tool->element && tool->element->visible) {
            tool->element->visible = false;
            m_hidden.push_back(tool->element);
        }
    }
}

CanvasView::HiddenPreviewElements::~HiddenPreviewElements()
{
    for (Element* element : m_hidden)
        element->visible = true;
}
