#include "targets/svgimport/ElementLookup.h"

#include "document/bases/PropertyElement.h"
#include "document/project/Layer.h"

namespace {

// The record of the first accepted element that keeps a record of kind P, or P's defaults.
template <typename P>
P FindFirstMatchingElementRecord(const Layer* layer, const ElementPredicate& predicate)
{
    for (const Element* element = layer ? layer->elements : nullptr; element; element = element->next) {
        if (!predicate.Test(*element))
            continue;
        if (const auto* holder = dynamic_cast<const PropertyElement<P>*>(element))
            return holder->GetProperties();
    }
    return P();
}

} // namespace

ImageProperties FindFirstMatchingImageProperties(const Layer* layer, const ElementPredicate& predicate)
{
    return FindFirstMatchingElementRecord<ImageProperties>(layer, predicate);
}

RectangleProperties FindFirstMatchingRectangleProperties(const Layer* layer, const ElementPredicate& predicate)
{
    return FindFirstMatchingElementRecord<RectangleProperties>(layer, predicate);
}

EllipseProperties FindFirstMatchingEllipseProperties(const Layer* layer, const ElementPredicate& predicate)
{
    return FindFirstMatchingElementRecord<EllipseProperties>(layer, predicate);
}

PolygonProperties FindFirstMatchingPolygonProperties(const Layer* layer, const ElementPredicate& predicate)
{
    return FindFirstMatchingElementRecord<PolygonProperties>(layer, predicate);
}

TriangleProperties FindFirstMatchingTriangleProperties(const Layer* layer, const ElementPredicate& predicate)
{
    return FindFirstMatchingElementRecord<TriangleProperties>(layer, predicate);
}

CurvedTextProperties FindFirstMatchingCurvedTextProperties(const Layer* layer, const ElementPredicate& predicate)
{
    return FindFirstMatchingElementRecord<CurvedTextProperties>(layer, predicate);
}
