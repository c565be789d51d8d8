#include "targets/svgimport/SvgImageImport.h"

#include "elements/images/ImageElement.h"
#include "imaging/LImage.h"

#include <new>

Element* MakeSvgImageElement(LImage& picture, const LRectF& box)
{
    ImageProperties record;
    record.picture.TakeFrom(picture);
    record.imageSupplied = 1;
    record.SetRect(box);
    record.sketchEffect = 1;
    return new (std::nothrow) ImageElement(record);
}
