#include "elements/ShapeElementKinds.h"

#include "document/bases/ElementFactory.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushElement.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/pixelart/PixelArtBrushElement.h"
#include "elements/paths/FilledPathElement.h"

#include <new>

namespace {

template <typename Kind, typename Record>
Element* Make()
{
    return new (std::nothrow) Kind(Record());
}

} // namespace

void InstallShapeElementKinds()
{
    InstallElementKind(kRectangleTypeKey, Make<RectangleElement, RectangleProperties>);
    InstallElementKind(kRoundedRectangleTypeKey, Make<RoundedRectangleElement, RoundedRectangleProperties>);
    InstallElementKind(kLineTypeKey, Make<LineElement, LineProperties>);
    InstallElementKind(kEllipseTypeKey, Make<EllipseElement, EllipseProperties>);
    InstallElementKind(kCircleTypeKey, Make<CircleElement, EllipseProperties>);
    InstallElementKind(kTriangleTypeKey, Make<TriangleElement, TriangleProperties>);
    InstallElementKind(kPolygonTypeKey, Make<PolygonElement, PolygonProperties>);
    InstallElementKind(kPenStrokeTypeKey, Make<PenStroke, PenProperties>);
    InstallElementKind(kStarTypeKey, Make<StarElement, PenProperties>);
    InstallElementKind(kBubbleTypeKey, Make<BubbleElement, PenProperties>);
    InstallElementKind(kPolylineTypeKey, Make<PolylineElement, PenProperties>);
    InstallElementKind(kBrushStrokeTypeKey, Make<BrushStroke, BrushProperties>);
    InstallElementKind(kCrayonStrokeTypeKey, Make<CrayonStroke, CrayonProperties>);
    InstallElementKind(kPencilStrokeTypeKey, Make<PencilStroke, PencilProperties>);
    InstallElementKind(kMarkerStrokeTypeKey, Make<MarkerStroke, MarkerProperties>);
    InstallElementKind(kSprayPaintStrokeTypeKey, Make<SprayPaintStroke, SprayProperties>);
    InstallPixelArtElementKind();
    InstallElementKind(kSimplePathTypeKey, Make<FilledPathElement, FilledPathProperties>);
    InstallCustomBrushElementKind();
}
