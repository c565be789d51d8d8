#include "document/drawing/CustomBrushStamp.h"

#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"

int32_t MakeFlipMode(bool horizontal, bool vertical)
{
    return (horizontal ? 1 : 0) | (vertical ? 2 : 0);
}

bool PrepareCustomBrushStamp(const CustomBrushStyle& style, LImage& out)
{
    out.Free();
    LImage* source = style.stampImage;
    if (!source || !source->IsValid())
        return false;
    if (!out.CopyFrom(*source)) {
        out.Free();
        return false;
    }
    const int32_t mode = MakeFlipMode(style.flipHorizontally, style.flipVertically);
    if (mode != 0) {
        LImage flipped;
        flipped.Create(source->format.format, source->format.width, source->format.height);
        if (!flipped.IsValid() || LImage::TransformTo(flipped, *source, mode) != 0) {
            out.Free();
            return false;
        }
        out.TakeFrom(flipped);
    }
    if (style.roundness == 1.0f || !(style.roundness > 0.0f))
        return out.IsValid();
    LImage squeezed;
    squeezed.Create(kPixelFormatBGRA32, out.format.width, out.format.height);
    if (!squeezed.IsValid()) {
        out.Free();
        return false;
    }
    {
        LImageGraphics graphics(squeezed);
        if (!graphics.graphics) {
            out.Free();
            return false;
        }
        graphics.ClearToColor(LColor{0xFFFFFF, 0});
        const float height = out.format.height * style.roundness;
        graphics.DrawImage(out, 0.0f, (out.format.height - height) / 2.0f, static_cast<float>(out.format.width), height,
                           1.0f, LGraphics::QualityHighBicubic);
    }
    out.TakeFrom(squeezed);
    return true;
}
