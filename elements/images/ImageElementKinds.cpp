#include "elements/images/ImageElementKinds.h"

#include "document/elements/ElementFactory.h"
#include "elements/images/ImageKinds.h"

#include <new>

namespace {

template <typename Kind>
Element* Make()
{
    return new (std::nothrow) Kind(ImageProperties());
}

} // namespace

void InstallImageElementKinds()
{
    InstallElementKind(kImageTypeKey, Make<ImageElement>);
    InstallElementKind(kFrameTypeKey, Make<FrameElement>);
    InstallElementKind(kWatermarkTypeKey, Make<WatermarkElement>);
    InstallElementKind(kSketchImageTypeKey, Make<SketchImageElement>);
    InstallElementKind(kEffectsImageTypeKey, Make<EffectsImageElement>);
}
