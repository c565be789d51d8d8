// LayerPanelLink: the editor's hand-off to the layers panel: it gives the selected-element set the
// project's layers, the current layer and that layer's elements, has the "Layer List" panel show them
// (when the host made it), and drops the edit tools of elements that left the current layer.
#pragma once

#include <cstdint>

class Element;
class Layer;
class LayersPanel;
class SelectedElementSet;
class ToolPanelHost;
class ToolRegistry;

class LayerPanelLink {
public:
    LayerPanelLink(SelectedElementSet& selection, ToolRegistry& registry, ToolPanelHost* host = nullptr)
            : m_selection(selection), m_registry(registry), m_host(host)
    {}

    // The panel of the host's "Layer List", null while there is none.
    LayersPanel* Panel() const;

    // The project's layers (first: the bottom one) with the current one; the set takes the layers, the
    // current layer and its elements, and the panel shows them.
    void ShowLayer(Layer* firstLayer, Layer* currentLayer);
    // The layer's elements changed: when it is the current layer the set takes its elements again; the
    // layer's element list is filled again.
    void Refresh(Layer* layer);
    // No project: the panel shows no layers.
    void Clear();
    // The background row's colour (COLORREF) and alpha.
    void SetBackground(uint32_t colour, uint8_t alpha);
    void SetPasteAvailable(bool available);
    // The tools whose elements are no longer selectable in the current layer go.
    void RefreshSelectionState();

private:
    SelectedElementSet& m_selection;
    ToolRegistry& m_registry;
    ToolPanelHost* m_host;
};
