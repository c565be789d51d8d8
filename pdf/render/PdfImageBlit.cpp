#include "pdf/render/PdfImageBlit.h"

#include <algorithm>
#include <vector>

void BlitNearest(const PdfPixelSurface& surface, const int32_t clip[4], const PdfPicturePixels& picture,
                 const int32_t box[4], bool flipX, bool flipY)
{
    if (!surface.pixels || !picture.pixels || picture.width <= 0 || picture.height <= 0)
        return;
    const int64_t x0 = std::max<int64_t>({box[0], clip[0], 0});
    const int64_t y0 = std::max<int64_t>({box[1], clip[1], 0});
    const int64_t x1 = std::min<int64_t>({box[2], clip[2], surface.width});
    const int64_t y1 = std::min<int64_t>({box[3], clip[3], surface.height});
    if (x0 >= x1 || y0 >= y1)
        return;
    const double boxWidth = double(box[2]) - box[0];
    const double boxHeight = double(box[3]) - box[1];
    // The picture column of each device column, worked out once.
    std::vector<int32_t> columns(size_t(x1 - x0));
    for (int64_t x = x0; x < x1; ++x) {
        auto u = static_cast<int32_t>((double(x - box[0]) + 0.5) * picture.width / boxWidth);
        u = std::min(picture.width - 1, std::max(0, u));
        columns[size_t(x - x0)] = flipX ? picture.width - 1 - u : u;
    }
    const int32_t bytes = picture.hasAlpha ? 4 : 3;
    for (int64_t y = y0; y < y1; ++y) {
        auto v = static_cast<int32_t>((double(y - box[1]) + 0.5) * picture.height / boxHeight);
        v = std::min(picture.height - 1, std::max(0, v));
        if (flipY)
            v = picture.height - 1 - v;
        const uint8_t* row = picture.pixels + size_t(v) * size_t(picture.stride);
        uint8_t* out = surface.pixels + size_t(y) * size_t(surface.stride) + size_t(x0) * 4;
        for (size_t i = 0; i < columns.size(); ++i, out += 4) {
            const uint8_t* in = row + size_t(columns[i]) * size_t(bytes);
            if (!picture.hasAlpha || in[3] == 255) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 255;
            } else if (in[3]) {
                // The sample's colour at its alpha, as a one-pixel coverage mask.
                const int32_t one[4] = {int32_t(x0 + int64_t(i)), int32_t(y), int32_t(x0 + int64_t(i)) + 1,
                                        int32_t(y) + 1};
                const uint32_t colour = uint32_t(in[2]) | uint32_t(in[1]) << 8 | uint32_t(in[0]) << 16;
                BlendCoverage(surface, one, &in[3], 1, 1, one[0], one[1], colour, 255);
            }
        }
    }
}
