#include "elements/images/ImageKinds.h"

#include "elements/images/FramePictures.h"

#include <new>

namespace {

constexpr int32_t kNewWatermarkOpacity = 127;
constexpr float kNewWatermarkScale = 75.0f;

} // namespace

FrameElement::FrameElement(LImage& picture) : ImageElement(picture)
{
    m_record.framePicture = 1;
    m_record.framePictureIndex = 0;
}

FrameElement::FrameElement(const ImageProperties& record) : ImageElement(record)
{}

Element* FrameElement::Clone() const
{
    return CloneAs<FrameElement>();
}

const wchar_t* FrameElement::GetTypeKey() const
{
    return kFrameTypeKey;
}

FrameElement* MakeCanvasFrame(int32_t canvasWidth, int32_t canvasHeight)
{
    LImage picture;
    if (!LoadFramePictureResource(0, picture))
        return nullptr;
    auto* frame = new (std::nothrow) FrameElement(picture);
    if (frame)
        frame->SetDisplaySize(static_cast<float>(canvasWidth), static_cast<float>(canvasHeight));
    return frame;
}

WatermarkElement::WatermarkElement(LImage& picture, int32_t canvasWidth, int32_t canvasHeight) : ImageElement(picture)
{
    Place(canvasWidth, canvasHeight, kNewWatermarkOpacity, false, kAlignCentre, kNewWatermarkScale);
}

WatermarkElement::WatermarkElement(const ImageProperties& record) : ImageElement(record)
{
    Place(record.canvasWidth, record.canvasHeight, record.opacity, record.manualPositioning != 0, record.alignment,
          record.scale);
}

void WatermarkElement::Place(int32_t canvasWidth, int32_t canvasHeight, int32_t opacity, bool manual, int32_t alignment,
                             float scale)
{
    SetCanvasSizeFrom(canvasWidth, canvasHeight);
    SetWatermarkOpacity(opacity);
    SetManualPositioning(manual);
    AlignWatermark(alignment);
    SetWatermarkScale(scale);
}

Element* WatermarkElement::Clone() const
{
    return CloneAs<WatermarkElement>();
}

const wchar_t* WatermarkElement::GetTypeKey() const
{
    return kWatermarkTypeKey;
}

SketchImageElement::SketchImageElement(LImage& picture) : ImageElement(picture)
{
    m_record.sketchLock = 1;
}

SketchImageElement::SketchImageElement(const ImageProperties& record) : ImageElement(record)
{
    m_record.sketchLock = 1;
}

Element* SketchImageElement::Clone() const
{
    return CloneAs<SketchImageElement>();
}

const wchar_t* SketchImageElement::GetTypeKey() const
{
    return kSketchImageTypeKey;
}

EffectsImageElement::EffectsImageElement(LImage& picture) : ImageElement(picture)
{
    m_record.effectsImage = 1;
    m_record.blendMode = kEffectsBlendMode;
}

EffectsImageElement::EffectsImageElement(const ImageProperties& record) : ImageElement(record)
{
    m_record.effectsImage = 1;
    m_record.blendMode = kEffectsBlendMode;
}

Element* EffectsImageElement::Clone() const
{
    return CloneAs<EffectsImageElement>();
}

const wchar_t* EffectsImageElement::GetTypeKey() const
{
    return kEffectsImageTypeKey;
}
