// Pictures, pixels and traced paths for the image element tests.
#pragma once

#include "elements/images/ImageElement.h"
#include "elements/images/VectorizationPathElement.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace image_tests {

// A format-0 picture filled with one 0xAARRGGBB pixel value.
inline void MakeSolidPicture(LImage& picture, int32_t width, int32_t height, uint32_t pixel)
{
    picture.Create(kPixelFormatBGRA32, width, height);
    picture.Fill(pixel);
}

// A format-0 picture whose pixel at (x, y) is opaque with red x * 16, green y * 16 and blue 7: every
// pixel tells where it came from.
inline void MakeCoordinatePicture(LImage& picture, int32_t width, int32_t height)
{
    picture.Create(kPixelFormatBGRA32, width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = 0xFF000000u | static_cast<uint32_t>(x * 16 & 0xFF) << 16 |
                                   static_cast<uint32_t>(y * 16 & 0xFF) << 8 | 7u;
            std::memcpy(picture.GetPixels() + y * picture.rowStride0 + x * 4, &value, 4);
        }
    }
}

// A vectorization path through the points, filled with the colour (COLORREF).
inline VectorizationPathElement* MakeTracedPath(const LPointF* points, uint32_t count, uint32_t colour)
{
    EditablePath path(0, 0);
    for (uint32_t i = 0; i < count; ++i)
        path.AddPoint(PathPoint::NewAt(points[i]), false, false);
    VectorizationPathProperties record;
    record.SetPath(path);
    record.colour = LColor{colour, 255};
    return new (std::nothrow) VectorizationPathElement(record);
}

} // namespace image_tests
