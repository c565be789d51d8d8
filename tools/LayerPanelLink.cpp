#include "tools/LayerPanelLink.h"

#include "document/project/Layer.h"
#include "document/project/ProjectDocument.h"
#include "editor/layers/LayerListPanel.h"
#include "editor/selection/SelectedElementSet.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"

#include <vector>

LayersPanel* LayerPanelLink::Panel() const
{
    auto* panel = m_host ? dynamic_cast<LayerListPanel*>(m_host->GetPanel(ToolPanel::LayerList)) : nullptr;
    return panel ? &panel->Layers() : nullptr;
}

void LayerPanelLink::ShowLayer(Layer* firstLayer, Layer* currentLayer)
{
    LayersPanel* panel = Panel();
    if (panel && panel->Selection() == &m_selection) {
        panel->ShowLayer(firstLayer, currentLayer);
        return;
    }
    m_selection.SetLayers(currentLayer, firstLayer);
    if (Layer* layer = m_selection.CurrentLayer())
        m_selection.SetLayerElements(layer, layer->elements);
    if (panel)
        panel->UpdateLayers(firstLayer, m_selection.CurrentLayer());
}

void LayerPanelLink::Refresh(Layer* layer)
{
    if (layer && layer == m_selection.CurrentLayer())
        m_selection.SetLayerElements(layer, layer->elements);
    if (LayersPanel* panel = Panel(); panel && layer)
        panel->RefillElementLists(layer, layer->elements);
}

void LayerPanelLink::Clear()
{
    if (LayersPanel* panel = Panel())
        panel->Clear();
}

void LayerPanelLink::SetBackground(uint32_t colour, uint8_t alpha)
{
    m_registry.SetBackgroundColour(colour, alpha);
    if (LayersPanel* panel = Panel())
        panel->SetBackground(colour, alpha);
}

void LayerPanelLink::SetPasteAvailable(bool available)
{
    if (LayersPanel* panel = Panel())
        panel->SetPasteAvailable(available);
}

void LayerPanelLink::RefreshSelectionState(ProjectDocument* document)
{
    Layer* layer = m_selection.CurrentLayer();
    if (layer)
        m_selection.SetLayerElements(layer, layer->elements);
    std::vector<Tool*> tools;
    if (document && layer && layer->visible)
        document->CreateLayerEditTools(layer, tools);
    m_registry.ReattachTextTools(tools);
}
