#include "elements/sketch/SketchEffectJob.h"

#include "elements/sketch/SketchSteps.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/BlurImage.h"
#include "imaging/ops/GreyImage.h"
#include "imaging/ops/ToneTable.h"

namespace {

// The line drawing's blur: the negative is blurred this much whatever the picture's size (negative:
// the GPU would be welcome).
constexpr float kLineBlurRadius = -15.0f;

// The tones of the shading: grey 64 at 0, 128 at 0.3 and 250 at 0.7.
constexpr int32_t kToneStopCount = 3;
constexpr int32_t kToneGreys[kToneStopCount] = {64, 128, 250};
constexpr float kTonePositions[kToneStopCount] = {0.0f, 0.3f, 0.7f};

// A 32-bit copy of the source; false when it cannot be made.
bool CopyAs32Bit(LImage& source, LImage& copy)
{
    if (source.format.format == kPixelFormatBGRA32)
        return copy.CopyFrom(source) && copy.IsValid();
    copy.Create(kPixelFormatBGRA32, source.format.width, source.format.height);
    return copy.IsValid() &&
           LImage::CopyRect(source, copy, 0, 0, 0, 0, source.format.width, source.format.height) == kTaskDone;
}

} // namespace

int SketchEffectJob::Run(LTaskContext& context, LImage& source, LImage& destination)
{
    if (&source == &destination)
        return kTaskFailed;
    destination.Free();
    if (!source.IsValid())
        return kTaskFailed;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    context.SetProgress(0.1);
    if (!CopyAs32Bit(source, destination))
        return kTaskFailed;
    if (context.IsStopRequested())
        return kTaskStopped;

    context.SetProgress(0.2);
    LImage texture;
    MakePencilTexture(texture, width, height);
    if (!texture.IsValid())
        return kTaskFailed;

    LImage lines; // G: the grey copy, then the line drawing
    if (!lines.CopyFrom(destination) || ConvertToGreyscale(lines) != kTaskDone)
        return kTaskFailed;
    if (context.IsStopRequested())
        return kTaskStopped;

    BlurSetting blur;
    blur.SetRadius(SketchShadingBlurRadius(width, height));
    {
        LProgressRange range(&context, 0.2, 0.1);
        if (const int result = BlurImage(blur, range, destination, destination); result != kTaskDone)
            return result;
    }
    if (context.IsStopRequested())
        return kTaskStopped;

    context.SetProgress(0.3);
    ToneStop stops[kToneStopCount];
    ToneStop* list = nullptr;
    for (int32_t i = 0; i < kToneStopCount; ++i) {
        const uint32_t grey = uint32_t(kToneGreys[i]);
        stops[i].Init(int32_t(0xFF000000u | grey << 16 | grey << 8 | grey), kTonePositions[i]);
        InsertToneStop(list, stops[i]);
    }
    if (const int result = ApplyToneMap(context, list, destination); result != kTaskDone)
        return result;

    context.SetProgress(0.45);
    if (const int result = ApplySketchBrightness(strength, context, destination); result != kTaskDone)
        return result;

    context.SetProgress(0.7);
    LImage negative;
    negative.Create(kPixelFormatBGRA32, width, height);
    if (!negative.IsValid() || InvertColours32(negative, lines) != kTaskDone)
        return kTaskFailed;
    if (context.IsStopRequested())
        return kTaskStopped;

    context.SetProgress(0.8);
    blur.SetRadius(kLineBlurRadius);
    {
        LProgressRange range(&context, 0.8, 0.1);
        if (const int result = BlurImage(blur, range, negative, negative); result != kTaskDone)
            return result;
    }
    if (context.IsStopRequested())
        return kTaskStopped;

    context.SetProgress(0.9);
    const bool dodged = ComposeWithBlendMode(negative, lines, kBlendDodge);
    negative.Free();
    if (!dodged || !ComposeWithBlendMode(texture, destination, kBlendOverlay) || !destination.IsValid())
        return kTaskFailed;
    texture.Free();
    if (context.IsStopRequested())
        return kTaskStopped;
    if (!ComposeWithBlendMode(lines, destination, kBlendMultiply) || !destination.IsValid())
        return kTaskFailed;
    return context.IsStopRequested() ? kTaskStopped : kTaskDone;
}
