#include "elements/ShapeEditTools.h"

#include "document/elements/Element.h"

void BoxShapeEditTool::AttachToElement(Element* element)
{
    m_element = element;
    m_typeId = element ? static_cast<int32_t>(element->GetTypeId()) : 0;
}

void BoxShapeEditTool::SetBox(float left, float top, float right, float bottom, bool remember)
{
    m_box = {left, top, right, bottom};
    if (remember)
        m_remembered = {left, top, right, bottom};
    // The base keeps the same box, where the document reads the boxes of every kind of tool.
    Tool::SetBox(left, top, right, bottom, remember);
}

void TriangleEditTool::SetOutlineMargin(float effectMargin, float width)
{
    strokeWidth = width;
    outlineMargin = effectMargin + width * 0.5f;
}
