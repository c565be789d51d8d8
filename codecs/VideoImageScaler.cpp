#include "codecs/VideoImageScaler.h"

#include <cstdint>

#include "codecs/FfmpegPixelFormats.h"
#include "codecs/FfmpegScaler.h"
#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

// FFmpeg reads and writes (width + 1) / 2 x (height + 1) / 2 chroma samples, whatever the descriptor says.
bool HasFullChromaPlanes(const LImageFormat& format)
{
    const int32_t width = LImageFormat::HalfUp(format.width);
    const int32_t height = LImageFormat::HalfUp(format.height);
    const int32_t plane2Height = format.plane2Height ? format.plane2Height : height;
    return format.GetPlane1Width() >= width && format.GetPlane2Width() >= width && format.GetPlaneHeight() >= height &&
           plane2Height >= height;
}

bool IsScalable(const LImage& image, int32_t format)
{
    return image.IsValid() && image.format.format == format && !image.IsGpuHeld() && HasFullChromaPlanes(image.format);
}

// The three planes and strides of a planar image in FFmpeg's four-entry form; false without pixels.
bool GetPlanes(LImage& image, uint8_t* planes[4], int32_t strides[4])
{
    planes[0] = image.GetPixels();
    planes[1] = image.GetPlane1();
    planes[2] = image.GetPlane2();
    planes[3] = nullptr;
    strides[0] = static_cast<int32_t>(image.rowStride0);
    strides[1] = static_cast<int32_t>(image.rowStride1);
    strides[2] = static_cast<int32_t>(image.rowStride2);
    strides[3] = 0;
    return planes[0] && planes[1] && planes[2] && strides[0] > 0 && strides[1] > 0 && strides[2] > 0;
}

} // namespace

bool ScalePlanarImageWithVideoComponent(LImage& destination, LImage& source)
{
    const int32_t format = source.format.format;
    if ((format != kPixelFormatI420 && format != kPixelFormatI420Full) || !IsScalable(source, format) ||
        !IsScalable(destination, format))
        return false;
    uint8_t* sourcePlanes[4];
    int32_t sourceStrides[4];
    uint8_t* destinationPlanes[4];
    int32_t destinationStrides[4];
    if (!GetPlanes(source, sourcePlanes, sourceStrides) ||
        !GetPlanes(destination, destinationPlanes, destinationStrides))
        return false;

    const int32_t avFormat = LImageFormatToAvPixelFormat(format);
    SwsContext* scaler = FfmpegCreateScaler(source.format.width, source.format.height, avFormat,
                                            destination.format.width, destination.format.height, avFormat);
    if (!scaler)
        return false;
    const int32_t rows = FfmpegScale(destinationPlanes, scaler, sourcePlanes, sourceStrides, source.format.height,
                                     destinationStrides);
    FfmpegFreeScaler(scaler);
    return rows > 0;
}

void InstallVideoImageScaler()
{
    InstallPlanarImageScaler(&ScalePlanarImageWithVideoComponent);
}
