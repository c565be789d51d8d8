#include "tools/LayersPanel.h"

#include "document/elements/Element.h"
#include "document/elements/Tool.h"
#include "document/project/Layer.h"
#include "editor/selection/SelectedElementSet.h"
#include "tools/ToolRegistry.h"

#include <vector>

void LayersPanel::ShowLayer(Layer* firstLayer, Layer* currentLayer)
{
    m_selection.SetLayers(currentLayer, firstLayer);
    if (Layer* layer = m_selection.CurrentLayer())
        m_selection.SetLayerElements(layer, layer->elements);
}

void LayersPanel::Refresh(Layer* layer)
{
    if (layer && layer == m_selection.CurrentLayer())
        m_selection.SetLayerElements(layer, layer->elements);
}

void LayersPanel::RefreshSelectionState()
{
    Layer* layer = m_selection.CurrentLayer();
    if (layer)
        m_selection.SetLayerElements(layer, layer->elements);
    // A tool stays while its element is in the current layer.
    std::vector<Tool*> stale;
    for (Tool* tool = m_registry.ElementTools(); tool; tool = tool->next) {
        bool found = false;
        for (Element* element = layer ? layer->elements : nullptr; element && !found; element = element->next)
            found = tool->IsForElement(element);
        if (!found)
            stale.push_back(tool);
    }
    for (Tool* tool : stale)
        m_registry.DeleteTool(tool);
}
