#include "elements/RectangleToolLookup.h"

#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "elements/RectangleElement.h"

bool FindRectanglePropertiesForTool(const Layer* layer, const Tool* tool, RectangleProperties& out)
{
    if (!layer || !tool)
        return false;
    for (Element* element = layer->elements; element; element = element->next) {
        if (!tool->IsForElement(element))
            continue;
        auto* rectangle = dynamic_cast<RectangleElement*>(element);
        if (!rectangle)
            return false;
        RectangleProperties record = rectangle->GetProperties();
        out = record;
        return true;
    }
    return false;
}
