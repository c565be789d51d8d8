#include "editor/canvas/StrokeBlend.h"

#include "imaging/PixelFormat.h"

#include <algorithm>
#include <cmath>

void BlendStrokeOver(LImage& stroke, LImage& picture, int originX, int originY, float zoom)
{
    if (!stroke.IsValid() || !picture.IsValid() || zoom <= 0.0f || stroke.format.format != kPixelFormatBGRA32 ||
        picture.format.format != kPixelFormatBGRA32)
        return;
    const int32_t strokeWidth = stroke.format.width;
    const int32_t strokeHeight = stroke.format.height;
    // Only the picture pixels whose centres can fall on the stroke image are visited.
    const int32_t firstX = std::max(0, static_cast<int32_t>(std::floor(-originX / zoom)));
    const int32_t firstY = std::max(0, static_cast<int32_t>(std::floor(-originY / zoom)));
    const int32_t endX =
            std::min(picture.format.width, static_cast<int32_t>(std::ceil((strokeWidth - originX) / zoom)));
    const int32_t endY =
            std::min(picture.format.height, static_cast<int32_t>(std::ceil((strokeHeight - originY) / zoom)));
    const uint8_t* source = stroke.GetPixels();
    uint8_t* target = picture.GetPixels();
    for (int32_t y = firstY; y < endY; ++y) {
        const auto sy = static_cast<int32_t>(std::floor(originY + (y + 0.5f) * zoom));
        if (sy < 0 || sy >= strokeHeight)
            continue;
        const uint8_t* sourceRow = source + static_cast<size_t>(sy) * stroke.rowStride0;
        uint8_t* row = target + static_cast<size_t>(y) * picture.rowStride0;
        for (int32_t x = firstX; x < endX; ++x) {
            const auto sx = static_cast<int32_t>(std::floor(originX + (x + 0.5f) * zoom));
            if (sx < 0 || sx >= strokeWidth)
                continue;
            const uint8_t* from = sourceRow + static_cast<size_t>(sx) * 4;
            const uint32_t alpha = from[3];
            if (alpha == 0)
                continue;
            uint8_t* to = row + static_cast<size_t>(x) * 4;
            // Straight-alpha source over: the picture keeps its own alpha beneath the stroke's.
            const uint32_t below = to[3] * (255 - alpha) / 255;
            const uint32_t total = alpha + below;
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<uint8_t>((from[c] * alpha + to[c] * below) / total);
            to[3] = static_cast<uint8_t>(total);
        }
    }
}
