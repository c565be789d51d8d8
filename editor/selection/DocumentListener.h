// DocumentListener: an observer of the selected-element set: the canvas view, the tool panel host and
// the layers panel register themselves and hear of every announced selection and current layer.
#pragma once

struct SelectedNode;

class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // The selection was announced: the head of the selected list; changed when it differs from the
    // previous announcement.
    virtual void OnSelectionChanged(SelectedNode* selected, bool changed) = 0;
    // The current layer was announced.
    virtual void OnCurrentLayerChanged() = 0;
};
