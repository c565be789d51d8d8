#include "elements/ShapeElementKinds.h"

#include "document/elements/ElementFactory.h"
#include "elements/LineElement.h"
#include "elements/RectangleElement.h"

#include <new>

namespace {

Element* MakeRectangle()
{
    return new (std::nothrow) RectangleElement(RectangleProperties());
}

Element* MakeRoundedRectangle()
{
    return new (std::nothrow) RoundedRectangleElement(RoundedRectangleProperties());
}

Element* MakeLine()
{
    return new (std::nothrow) LineElement(LineProperties());
}

} // namespace

void InstallShapeElementKinds()
{
    InstallElementKind(kRectangleTypeKey, MakeRectangle);
    InstallElementKind(kRoundedRectangleTypeKey, MakeRoundedRectangle);
    InstallElementKind(kLineTypeKey, MakeLine);
}
