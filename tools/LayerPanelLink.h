// LayerPanelLink: the editor's hand-off to the layers panel: it gives the selected-element set the
// project's layers, the current layer and that layer's elements, has the "Layer List" panel show them
// (when the host made it), and gives the canvas the edit tools of the current layer's elements.
#pragma once

#include <cstdint>

class Element;
class Layer;
class LayersPanel;
class ProjectDocument;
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
    // The set takes the current layer's elements again, and the canvas's element tools become the
    // edit tools of that layer's visible elements, made by the document (none while the layer is
    // hidden, or without a document).
    void RefreshSelectionState(ProjectDocument* document);

private:
    SelectedElementSet& m_selection;
    ToolRegistry& m_registry;
    ToolPanelHost* m_host;
};
