// LayersPanel: the layers panel as far as the canvas needs it today: it hands the project's layers, the
// current layer and that layer's elements to the selected-element set, and drops the edit tools of
// elements that left the layer. Its rows come later.
#pragma once

class Layer;
class SelectedElementSet;
class ToolRegistry;

class LayersPanel {
public:
    LayersPanel(SelectedElementSet& selection, ToolRegistry& registry) : m_selection(selection), m_registry(registry) {}

    // The project's layers (first: the bottom one) with the current one; the set takes the layers, the
    // current layer and its elements.
    void ShowLayer(Layer* firstLayer, Layer* currentLayer);
    // The layer's elements changed: when it is the current layer, the set takes its elements again.
    void Refresh(Layer* layer);
    // The tools whose elements are no longer selectable in the current layer go.
    void RefreshSelectionState();

private:
    SelectedElementSet& m_selection;
    ToolRegistry& m_registry;
};
