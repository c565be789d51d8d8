// EditorWindow: what the canvas's notifications do to the one selected element: one place forward or
// back in its layer, hidden, or duplicated beside itself. A multiple selection is left alone.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"

#include <memory>

namespace {

// The element the active tool edits on the layer; null for none, a multiple selection or no layer.
Element* SelectedElementOf(const CanvasView* canvas, const Layer* layer)
{
    const Tool* tool = canvas ? canvas->GetActiveTool() : nullptr;
    if (!tool || !layer || tool->GetKind() == kMultiElementToolTypeId)
        return nullptr;
    for (Element* element = layer->elements; element; element = element->next)
        if (tool->IsForElement(element))
            return element;
    return nullptr;
}

} // namespace

void EditorWindow::MoveSelectedElementOnePlace(bool forward)
{
    Layer* layer = m_selection.CurrentLayer();
    Element* element = m_current ? SelectedElementOf(m_canvas.get(), layer) : nullptr;
    if (!element)
        return;
    // Places count from the front: the list runs from the back-most element.
    const auto count = static_cast<int32_t>(layer->CountElements());
    const int32_t place = count - 1 - layer->IndexOf(element);
    const int32_t target = forward ? place - 1 : place + 1;
    if (target < 0 || target >= count)
        return;
    PlaceElementInLayer(element, layer, target, L"Element Reordering");
}

void EditorWindow::HideSelectedElement()
{
    Element* element = m_current ? SelectedElementOf(m_canvas.get(), m_selection.CurrentLayer()) : nullptr;
    if (element && element->visible)
        ToggleElementVisibility(element);
}

void EditorWindow::DuplicateSelectedElement()
{
    Layer* layer = m_selection.CurrentLayer();
    if (!m_current || !m_current->currentProject || !layer || !CheckLayerUnlocked(nullptr))
        return;
    Element* element = SelectedElementOf(m_canvas.get(), layer);
    Element* copy = element ? element->Clone() : nullptr;
    if (!copy)
        return;
    const float offset = static_cast<float>(MulDiv(4, GetDpiX(), 96));
    copy->SetPosition(offset, offset, true, true);
    Tool* tool = nullptr;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        tool = m_current->AddElement(copy, layer, true, true, nullptr);
    }
    // The copy keeps its layer's opacity, and its tool drags it at that opacity.
    copy->layerOpacity = layer->opacity;
    if (tool)
        tool->opacity = copy->layerOpacity;
    if (EditorTools* tools = Tools())
        tools->Layers().Refresh(layer);
    SelectCreatedElement(tool);
    RefreshSelectionState();
    CommitEdit();
}
