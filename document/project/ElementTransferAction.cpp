#include "document/project/ElementTransferAction.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "foundation/text/TextHelpers.h"

ElementTransferAction::ElementTransferAction(Element* element, Element* predecessorBefore, Element* predecessorAfter,
                                             Layer* layerBefore, Layer* layerAfter)
        : m_element(element), m_predecessorBefore(predecessorBefore), m_predecessorAfter(predecessorAfter),
          m_layerBefore(layerBefore), m_layerAfter(layerAfter)
{}

void ElementTransferAction::Undo()
{
    if (m_layerAfter->RemoveElement(m_element, nullptr))
        m_layerBefore->InsertElementAfter(m_element, m_predecessorBefore);
}

void ElementTransferAction::Redo()
{
    if (m_layerBefore->RemoveElement(m_element, nullptr))
        m_layerAfter->InsertElementAfter(m_element, m_predecessorAfter);
}

void ElementTransferAction::GetName(wchar_t* buffer) const
{
    uint32_t length = CopyToBufferW(buffer, m_element->GetDisplayName(), kUndoNameSize);
    CopyToBufferW(buffer + length, L" Transfer and Reordering", kUndoNameSize - length);
}
