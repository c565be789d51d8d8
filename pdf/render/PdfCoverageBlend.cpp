#include "pdf/render/PdfCoverageBlend.h"

#include <algorithm>

void BlendCoverage(const PdfPixelSurface& surface, const int32_t clip[4], const uint8_t* coverage, uint32_t width,
                   uint32_t height, int32_t left, int32_t top, uint32_t colour, uint8_t alpha)
{
    if (!surface.pixels || !coverage || alpha == 0)
        return;
    const int64_t x0 = std::max<int64_t>({left, clip[0], 0});
    const int64_t y0 = std::max<int64_t>({top, clip[1], 0});
    const int64_t x1 = std::min<int64_t>({int64_t(left) + width, clip[2], surface.width});
    const int64_t y1 = std::min<int64_t>({int64_t(top) + height, clip[3], surface.height});
    if (x0 >= x1 || y0 >= y1)
        return;
    const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* in = coverage + size_t(y - top) * width + size_t(x0 - left);
        uint8_t* out = surface.pixels + size_t(y) * size_t(surface.stride) + size_t(x0) * 4;
        for (int64_t x = x0; x < x1; ++x, ++in, out += 4) {
            const uint32_t c = *in;
            if (c == 0)
                continue;
            const uint32_t a = alpha == 255 ? c : (c * alpha + 127) / 255;
            if (a == 0)
                continue;
            if (a == 255) {
                out[0] = static_cast<uint8_t>(blue);
                out[1] = static_cast<uint8_t>(green);
                out[2] = static_cast<uint8_t>(red);
                out[3] = 255;
                continue;
            }
            if (out[3] == 255) {
                // Over an opaque pixel (a page's usual backdrop) the division is by a constant.
                const uint32_t keep = 255 - a;
                out[0] = static_cast<uint8_t>((out[0] * keep + blue * a + 127) / 255);
                out[1] = static_cast<uint8_t>((out[1] * keep + green * a + 127) / 255);
                out[2] = static_cast<uint8_t>((out[2] * keep + red * a + 127) / 255);
                continue;
            }
            const uint32_t back = (out[3] * (255 - a) + 127) / 255;
            const uint32_t sum = a + back; // never 0: a is at least 1
            out[0] = static_cast<uint8_t>((out[0] * back + blue * a + sum / 2) / sum);
            out[1] = static_cast<uint8_t>((out[1] * back + green * a + sum / 2) / sum);
            out[2] = static_cast<uint8_t>((out[2] * back + red * a + sum / 2) / sum);
            out[3] = static_cast<uint8_t>(sum);
        }
    }
}
