#include "imaging/ops/GreyImage.h"

#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"

void GreyPixelRow(uint8_t* pixels, int32_t count, int32_t bytesPerPixel)
{
    for (int32_t x = 0; x < count; ++x, pixels += bytesPerPixel) {
        const uint8_t grey = GreyOfRgb(pixels[2], pixels[1], pixels[0]);
        pixels[0] = pixels[1] = pixels[2] = grey;
    }
}

bool ConvertImageToGrey(LImage& image)
{
    if (!image.IsValid())
        return false;
    const int32_t format = image.format.format;
    if (format == 0 || format == 1) {
        uint8_t* pixels = image.GetPixels();
        if (!pixels)
            return false;
        for (int32_t y = 0; y < image.format.height; ++y)
            GreyPixelRow(pixels + int64_t(y) * image.rowStride0, image.format.width, format == 0 ? 4 : 3);
        return true;
    }
    ImagePixelIterator walk;
    if (!image.BeginPixelReadWrite(0, walk))
        return false;
    for (; !walk.AtEnd(); walk.Next()) {
        uint8_t bgra[4];
        walk.Read(bgra);
        GreyPixelRow(bgra, 1, 4);
        walk.Write(bgra);
    }
    return true;
}
