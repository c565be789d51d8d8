#include "editor/canvas/PreviewStrokePaint.h"

#include "document/bases/PropertyElement.h"
#include "elements/EllipseProperties.h"
#include "elements/LineProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/TriangleElement.h"

namespace {

template <typename P>
bool ReadStrokeOf(const Element& element, PaintValue& out)
{
    const auto* typed = dynamic_cast<const PropertyElement<P>*>(&element);
    if (!typed)
        return false;
    out = typed->GetProperties().stroke;
    return true;
}

template <typename P>
bool WriteStrokeOf(Element& element, const PaintValue& paint)
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(&element);
    if (!typed)
        return false;
    P record = typed->GetProperties();
    record.stroke = paint;
    typed->SetProperties(record, false, nullptr);
    return true;
}

} // namespace

bool ReadPreviewStrokePaint(const Element& element, PaintValue& out)
{
    return ReadStrokeOf<LineProperties>(element, out) || ReadStrokeOf<RectangleProperties>(element, out) ||
           ReadStrokeOf<EllipseProperties>(element, out) || ReadStrokeOf<PolygonProperties>(element, out) ||
           ReadStrokeOf<TriangleProperties>(element, out);
}

bool WritePreviewStrokePaint(Element& element, const PaintValue& paint)
{
    return WriteStrokeOf<LineProperties>(element, paint) || WriteStrokeOf<RectangleProperties>(element, paint) ||
           WriteStrokeOf<EllipseProperties>(element, paint) || WriteStrokeOf<PolygonProperties>(element, paint) ||
           WriteStrokeOf<TriangleProperties>(element, paint);
}
