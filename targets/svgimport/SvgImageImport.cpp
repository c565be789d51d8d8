#include "targets/svgimport/SvgImageImport.h"

#include "elements/images/ImageElement.h"
#include "imaging/LImage.h"

#include <new>

Element* MakeSvgImageElement(LImage& picture, const LRectF& box)
{
    ImageProperties record;
    record.picture.TakeFrom(picture);
    // The element takes the decoded picture; the picture is drawn as it is (a sketch only on request).
    record.imageSupplied = 1;
    record.SetRect(box);
    return new (std::nothrow) ImageElement(record);
}
