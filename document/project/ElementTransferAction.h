#pragma once
// "<name> Transfer and Reordering": an element moved within a layer or from one layer to another,
// undone by putting it back after its old predecessor. The action owns nothing.
#include "document/history/UndoAction.h"

class Element;
class Layer;

class ElementTransferAction : public UndoAction {
public:
    // Null predecessors stand for the back of the layer.
    ElementTransferAction(Element* element, Element* predecessorBefore, Element* predecessorAfter, Layer* layerBefore,
                          Layer* layerAfter);

    // Out of the layer after, back after the predecessor before in the layer before.
    void Undo() override;
    // Out of the layer before, after the predecessor after in the layer after.
    void Redo() override;
    // Formatted from the element's display name at the time of the call.
    void GetName(wchar_t* buffer) const override;

private:
    Element* m_element;
    Element* m_predecessorBefore;
    Element* m_predecessorAfter;
    Layer* m_layerBefore;
    Layer* m_layerAfter;
};
