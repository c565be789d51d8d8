#include "tools/creation/ConvertStyleToPen.h"

#include "document/bases/Element.h"
#include "elements/EllipseElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/commands/PropertyPanels.h"
#include "elements/freehand/PenStroke.h"
#include "elements/paths/FilledPathElement.h"
#include "ui/dialogs/ScopedProgressDialog.h"

#include <memory>
#include <new>

namespace {

// The pen values of one pen record put into another; the paths stay the target's.
void CopyPenStyle(const PenProperties& from, PenProperties& to)
{
    to.blendMode = from.blendMode;
    to.penType = from.penType;
    to.width = from.width;
    to.stroke = from.stroke;
    to.lineJoin = from.lineJoin;
    to.lineStyle = from.lineStyle;
    to.lineCaps = from.lineCaps;
    to.SetFillPaint(from.fill);
    to.fillClip = from.fillClip;
    to.ShadowHolder::operator=(from);
    to.LOptionalValue::operator=(from);
    to.EraseMaskList::CopyFrom(from);
}

// A closed outline: mitred and square, or round for a rounded rectangle.
void MarkClosedOutline(PenProperties& pen, bool round)
{
    pen.penType = kPenShapeOutline;
    pen.lineJoin = round ? 2 : 0;
    pen.lineCaps = round ? 2 : 1;
}

template <typename Record, typename Kind>
bool ConvertBoxShape(const Element& source, PenProperties& pen)
{
    const auto* element = dynamic_cast<const Kind*>(&source);
    if (!element)
        return false;
    const Record record = element->GetProperties();
    PenRecordFromShape(record, pen);
    MarkClosedOutline(pen, false);
    return true;
}

} // namespace

void ConvertStyleToPen(const Element& source, PenProperties& pen, HWND owner)
{
    switch (source.GetTypeId()) {
    case ElementTypeId::Star:
    case ElementTypeId::Bubble:
    case ElementTypeId::PenStroke:
    case ElementTypeId::Polyline:
        if (const auto* stroke = dynamic_cast<const PenStroke*>(&source))
            CopyPenStyle(stroke->GetProperties(), pen);
        break;
    case ElementTypeId::Rectangle:
        if (const auto* rectangle = dynamic_cast<const RectangleElement*>(&source)) {
            const RectangleProperties record = rectangle->GetProperties();
            PenRecordFromShape(record, pen);
            MarkClosedOutline(pen, record.cornerRadius > 0.0f);
        }
        break;
    case ElementTypeId::Ellipse:
    case ElementTypeId::Circle:
        ConvertBoxShape<EllipseProperties, EllipseElement>(source, pen);
        break;
    case ElementTypeId::Polygon:
        ConvertBoxShape<PolygonProperties, PolygonElement>(source, pen);
        break;
    case ElementTypeId::Triangle:
        ConvertBoxShape<TriangleProperties, TriangleElement>(source, pen);
        break;
    case ElementTypeId::SimplePath:
        if (const auto* path = dynamic_cast<const FilledPathElement*>(&source)) {
            std::unique_ptr<ScopedProgressDialog> progress;
            if (owner)
                progress.reset(new (std::nothrow) ScopedProgressDialog(owner, L"Converting fill to a path"));
            PenRecordFromFilledPath(path->GetProperties(), pen);
        }
        break;
    default:
        break;
    }
}
