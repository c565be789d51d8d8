#include "elements/commands/EditedRecordLookups.h"

RoundedRectangleProperties GetRoundedRectangleProperties(const ProjectDocument* document, const Tool* tool,
                                                         const Layer* layer)
{
    RoundedRectangleProperties record;
    if (auto* element = dynamic_cast<PropertyElement<RectangleProperties>*>(FindEditedElement(document, tool, layer)))
        static_cast<RectangleProperties&>(record) = element->GetProperties();
    return record;
}

bool CopyEditedProperties(const ProjectDocument* document, const Tool* tool, const Layer* layer,
                          MarkerProperties& record)
{
    Element* element = FindEditedElement(document, tool, layer);
    if (auto* marker = dynamic_cast<PropertyElement<MarkerProperties>*>(element)) {
        record = marker->GetProperties();
        return true;
    }
    if (auto* spray = dynamic_cast<PropertyElement<SprayProperties>*>(element)) {
        record = spray->GetProperties();
        return true;
    }
    return false;
}
