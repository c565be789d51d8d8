#pragma once
// Property records of the first element of a layer that a caller's predicate accepts: the import of
// the program's own SVG, the property commands and tracing read the style of an existing element so.
#include "elements/EllipseProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/TriangleElement.h"
#include "elements/images/ImageProperties.h"
#include "text/elements/CurvedTextProperties.h"

class Element;
class Layer;

// Decides whether an element is the one wanted. A predicate handed to a lookup accepts only elements
// of the kind that lookup copies; an accepted element of another kind is passed over.
class ElementPredicate {
public:
    virtual bool Test(const Element& element) const = 0;

protected:
    ~ElementPredicate() = default;
};

// Each walks the layer's elements from the backmost and answers a copy (taken under the element's
// lock) of the record of the first accepted element; without one, a record of the kind's defaults.
// A null layer counts as empty.
// The image record's copy carries no picture (ImageProperties copies never do).
ImageProperties FindFirstMatchingImageProperties(const Layer* layer, const ElementPredicate& predicate);
RectangleProperties FindFirstMatchingRectangleProperties(const Layer* layer, const ElementPredicate& predicate);
EllipseProperties FindFirstMatchingEllipseProperties(const Layer* layer, const ElementPredicate& predicate);
PolygonProperties FindFirstMatchingPolygonProperties(const Layer* layer, const ElementPredicate& predicate);
TriangleProperties FindFirstMatchingTriangleProperties(const Layer* layer, const ElementPredicate& predicate);
CurvedTextProperties FindFirstMatchingCurvedTextProperties(const Layer* layer, const ElementPredicate& predicate);
