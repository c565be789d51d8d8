#include "imaging/ops/GreyImage.h"

#include "foundation/memory/LMemory.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PackedPixels.h"
#include "imaging/PixelFormat.h"
#include "imaging/gpu/GpuColourPasses.h"

void GreyPixelRow(uint8_t* pixels, int32_t count, int32_t bytesPerPixel)
{
    for (int32_t x = 0; x < count; ++x, pixels += bytesPerPixel) {
        const uint8_t grey = GreyOfRgb(pixels[2], pixels[1], pixels[0]);
        pixels[0] = pixels[1] = pixels[2] = grey;
    }
}

namespace {

// Byte rows: the red byte at redIndex, blue at 2 - redIndex.
void GreyByteRows(LImage& image, int32_t bytesPerPixel, int32_t redIndex)
{
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return;
    for (int32_t y = 0; y < image.format.height; ++y) {
        uint8_t* p = pixels + intptr_t(y) * image.rowStride0;
        if (redIndex == 2) {
            GreyPixelRow(p, image.format.width, bytesPerPixel);
            continue;
        }
        for (int32_t x = 0; x < image.format.width; ++x, p += bytesPerPixel)
            p[0] = p[1] = p[2] = GreyOfRgb(p[0], p[1], p[2]);
    }
}

// 16-bit words: unpack to B, G, R, convert, pack (Pack keeps what the layout keeps of the old word).
template <class Unpack, class Pack>
void GreyWordRows(LImage& image, Unpack unpack, Pack pack)
{
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return;
    for (int32_t y = 0; y < image.format.height; ++y) {
        uint8_t* p = pixels + intptr_t(y) * image.rowStride0;
        for (int32_t x = 0; x < image.format.width; ++x, p += 2) {
            const uint16_t word = LoadWord16(p);
            uint8_t bgra[4];
            unpack(word, bgra);
            const uint8_t grey = GreyOfRgb(bgra[2], bgra[1], bgra[0]);
            bgra[0] = bgra[1] = bgra[2] = grey;
            StoreWord16(p, pack(bgra, word));
        }
    }
}

} // namespace

void GreyscaleBgra32(LImage& image)
{
    GreyByteRows(image, 4, 2);
}

void GreyscaleBgr24(LImage& image)
{
    GreyByteRows(image, 3, 2);
}

void GreyscaleRgba32(LImage& image)
{
    GreyByteRows(image, 4, 0);
}

void GreyscaleRgb565(LImage& image)
{
    GreyWordRows(image, Unpack565ToBGRA, [](const uint8_t* bgr, uint16_t) { return PackBGRTo565(bgr); });
}

void GreyscaleArgb1555(LImage& image)
{
    GreyWordRows(image, Unpack1555ToBGRA, [](const uint8_t* bgra, uint16_t) { return PackBGRATo1555(bgra); });
}

void GreyscaleRgb555(LImage& image)
{
    GreyWordRows(image, Unpack555ToBGRA, [](const uint8_t* bgr, uint16_t old) { return PackBGRTo555(bgr, old); });
}

int ConvertToGreyscale(LImage& image)
{
    if (!image.IsValid())
        return kTaskFailed;
    const int32_t format = image.format.format;
    if (format < kPixelFormatBGRA32 || format > kPixelFormatRGBA32)
        return kTaskDone; // other formats stay as they are
    // A GPU-held image stays there when the engine takes it.
    if (format == kPixelFormatBGRA32 && image.IsGpuHeld() && GreyImageOnGpu(image))
        return kTaskDone;
    if (!image.GetPixels())
        return kTaskFailed;
    switch (format) {
    case kPixelFormatBGRA32:
        GreyscaleBgra32(image);
        break;
    case kPixelFormatBGR24:
        GreyscaleBgr24(image);
        break;
    case kPixelFormat565:
        GreyscaleRgb565(image);
        break;
    case kPixelFormat1555:
        GreyscaleArgb1555(image);
        break;
    case kPixelFormat555:
        GreyscaleRgb555(image);
        break;
    default:
        GreyscaleRgba32(image);
        break;
    }
    return kTaskDone;
}

uint32_t* NewOpaqueBlackRow(int32_t count)
{
    if (count <= 0)
        return nullptr;
    uint32_t* row = static_cast<uint32_t*>(LMalloc(size_t(count) * 4));
    if (row)
        for (int32_t i = 0; i < count; ++i)
            row[i] = 0xFF000000u;
    return row;
}
