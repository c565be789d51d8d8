#pragma once
// "<name> Creation" and "<name> Deletion": an element put into a layer after a predecessor (null for
// the back of the layer), or taken out of it. While the element is out of its layer the action holds
// it and deletes it when destroyed.
#include "document/history/UndoAction.h"

class Element;
class Layer;

class ElementCreationAction : public UndoAction {
public:
    // The element is in the layer.
    ElementCreationAction(Element* element, Layer* layer, Element* predecessor);
    ~ElementCreationAction() override;

    // Takes the element out of the layer and holds it.
    void Undo() override;
    // Puts the held element back after the predecessor.
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

protected:
    void TakeOut();
    void PutBack();

    Element* m_element;
    Element* m_held = nullptr;
    Element* m_predecessor;
    Layer* m_layer;
};

class ElementDeletionAction : public ElementCreationAction {
public:
    // The element is already out of the layer; the action holds it from now on.
    ElementDeletionAction(Element* element, Layer* layer, Element* predecessor);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;
};
