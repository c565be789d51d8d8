#include "elements/images/ImageElementKinds.h"

#include "document/bases/ElementFactory.h"
#include "document/project/CanvasSizeRefit.h"
#include "elements/images/ImageKinds.h"

#include <new>

namespace {

template <typename Kind>
Element* Make()
{
    return new (std::nothrow) Kind(ImageProperties());
}

} // namespace

void RefitImageKindToCanvas(Element& element, float width, float height)
{
    if (auto* frame = dynamic_cast<FrameElement*>(&element)) {
        frame->SetDisplaySize(width, height);
        return;
    }
    auto* watermark = dynamic_cast<WatermarkElement*>(&element);
    if (!watermark)
        return;
    const ImageProperties record = watermark->GetProperties();
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    if (record.canvasWidth == w && record.canvasHeight == h)
        return;
    watermark->SetCanvasSizeFrom(w, h);
    watermark->SetWatermarkScale(record.scale);
    watermark->AlignWatermark(record.alignment);
}

void InstallImageElementKinds()
{
    InstallElementKind(kImageTypeKey, Make<ImageElement>);
    InstallElementKind(kFrameTypeKey, Make<FrameElement>);
    InstallElementKind(kWatermarkTypeKey, Make<WatermarkElement>);
    InstallElementKind(kSketchImageTypeKey, Make<SketchImageElement>);
    InstallElementKind(kEffectsImageTypeKey, Make<EffectsImageElement>);
    SetCanvasSizeRefit(RefitImageKindToCanvas);
}
