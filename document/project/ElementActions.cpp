#include "document/project/ElementActions.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "foundation/text/TextHelpers.h"

namespace {

void FormatElementName(wchar_t* buffer, const Element* element, const wchar_t* suffix)
{
    const uint32_t length = CopyToBufferW(buffer, element->GetDisplayName(), kUndoNameSize);
    CopyToBufferW(buffer + length, suffix, kUndoNameSize - length);
}

} // namespace

ElementCreationAction::ElementCreationAction(Element* element, Layer* layer, Element* predecessor)
        : m_element(element), m_predecessor(predecessor), m_layer(layer)
{}

ElementCreationAction::~ElementCreationAction()
{
    delete m_held;
}

void ElementCreationAction::TakeOut()
{
    if (!m_held && m_layer->RemoveElement(m_element, nullptr)) {
        m_held = m_element;
        m_layer->cacheHandle.Invalidate();
    }
}

void ElementCreationAction::PutBack()
{
    if (!m_held)
        return;
    m_layer->InsertElementAfter(m_held, m_predecessor);
    m_held = nullptr;
    m_element->cacheHandle.Invalidate();
    m_layer->cacheHandle.Invalidate();
}

void ElementCreationAction::Undo()
{
    TakeOut();
}

void ElementCreationAction::Redo()
{
    PutBack();
}

void ElementCreationAction::GetName(wchar_t* buffer) const
{
    FormatElementName(buffer, m_element, L" Creation");
}

ElementDeletionAction::ElementDeletionAction(Element* element, Layer* layer, Element* predecessor)
        : ElementCreationAction(element, layer, predecessor)
{
    m_held = element;
}

void ElementDeletionAction::Undo()
{
    PutBack();
}

void ElementDeletionAction::Redo()
{
    TakeOut();
}

void ElementDeletionAction::GetName(wchar_t* buffer) const
{
    FormatElementName(buffer, m_element, L" Deletion");
}
