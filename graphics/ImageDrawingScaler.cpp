#include "graphics/ImageDrawingScaler.h"

#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "graphics/ImageBitmaps.h"
#include "graphics/LImageGraphics.h"

namespace {

// Clears the target to transparent and draws the whole source over all of it; the edges are
// sampled with tile-flip wrapping, so they do not fade towards transparent.
bool DrawScaled(LImage& target, const LImage& source)
{
    target.Clear();
    LImageGraphics context(target);
    if (!context.graphics)
        return false;
    context.DrawImage(source, 0.0f, 0.0f, float(target.format.width), float(target.format.height), 1.0f,
                      LGraphics::QualityHighBicubic);
    return context.graphicsStatus == 0;
}

// Formats 0 to 4 have GDI+ equivalents; the R,G,B byte orders 5 and 6 do not.
bool GdiplusReads(int32_t format)
{
    return GdipPixelFormatOf(format) != 0;
}

} // namespace

bool ScaleImageByDrawing(LImage& destination, LImage& source)
{
    if (!source.IsValid() || !destination.IsValid() || !IsRgbFormat(source.format.format))
        return false;
    LImage readable;
    LImage* from = &source;
    if (!GdiplusReads(source.format.format)) {
        readable.Create(kPixelFormatBGRA32, source.format.width, source.format.height);
        if (!readable.IsValid() || !LImage::CopyConvert(readable, source))
            return false;
        from = &readable;
    }
    if (GdiplusReads(destination.format.format) && DrawScaled(destination, *from))
        return true;
    LImage drawn;
    drawn.Create(kPixelFormatBGRA32, destination.format.width, destination.format.height);
    return drawn.IsValid() && DrawScaled(drawn, *from) && LImage::CopyConvert(destination, drawn);
}

void InstallImageDrawingScaler()
{
    InstallDrawingImageScaler(&ScaleImageByDrawing);
}
