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
    InstallElementKind(L"rectangle", MakeRectangle);
    InstallElementKind(L"rounded rectangle", MakeRoundedRectangle);
    InstallElementKind(L"line", MakeLine);
}
