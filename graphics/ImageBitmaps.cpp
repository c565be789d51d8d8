#include "graphics/ImageBitmaps.h"

#include "graphics/GdipFlat.h"

#include "imaging/LImage.h"

int32_t GdipPixelFormatOf(int32_t formatCode)
{
    switch (formatCode) {
    case 0:
        return PixelFormat32bppARGB;
    case 1:
        return PixelFormat24bppRGB;
    case 2:
        return PixelFormat16bppRGB565;
    case 3:
        return PixelFormat16bppARGB1555;
    case 4:
        return PixelFormat16bppRGB555;
    default:
        return 0;
    }
}

GpBitmap* WrapImagePixels(const LImage& image)
{
    return WrapImagePart(image, 0, 0, image.format.width, image.format.height);
}

GpBitmap* WrapImagePart(const LImage& image, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const int32_t pixelFormat = GdipPixelFormatOf(image.format.format);
    if (pixelFormat == 0 || !image.IsValid() || left < 0 || top < 0 || width <= 0 || height <= 0 ||
        width > image.format.width - left || height > image.format.height - top)
        return nullptr;
    // GetBuffer brings pixels held elsewhere back into memory; the view never copies them.
    auto& source = const_cast<LImage&>(image);
    uint8_t* pixels = source.GetBuffer();
    if (!pixels)
        return nullptr;
    const int32_t stride = image.rowStride0 ? static_cast<int32_t>(image.rowStride0) : image.format.stride0;
    const size_t pixelBytes = GetPixelFormatSize(pixelFormat) / 8;
    pixels += static_cast<size_t>(top) * static_cast<size_t>(stride) + static_cast<size_t>(left) * pixelBytes;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(width, height, stride, pixelFormat, pixels, &bitmap) != Ok)
        return nullptr;
    return bitmap;
}
