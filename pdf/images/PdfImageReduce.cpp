#include "pdf/images/PdfImageReduce.h"

#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels under each output column: the first one, then a weight per pixel (summing to 1).
struct Spans {
    std::vector<int32_t> first;
    std::vector<int32_t> count;
    std::vector<int32_t> start; // into weights
    std::vector<float> weights;

    Spans(int32_t from, int32_t to)
    {
        const double scale = double(from) / to;
        for (int32_t i = 0; i < to; ++i) {
            const double low = i * scale;
            const double high = std::min(double(from), (i + 1) * scale);
            const auto a = static_cast<int32_t>(low);
            const auto b = std::min(from, static_cast<int32_t>(std::ceil(high)));
            first.push_back(a);
            count.push_back(b - a);
            start.push_back(static_cast<int32_t>(weights.size()));
            for (int32_t k = a; k < b; ++k)
                weights.push_back(static_cast<float>((std::min(high, k + 1.0) - std::max(low, double(k))) / scale));
        }
    }
};

} // namespace

bool ReduceImageArea(const LImage& source, int32_t width, int32_t height, LImage& out)
{
    const int32_t format = source.format.format;
    const int32_t sw = source.format.width;
    const int32_t sh = source.format.height;
    if ((format != kPixelFormatBGRA32 && format != kPixelFormatBGR24) || width < 1 || height < 1 || width > sw ||
        height > sh || !source.IsValid())
        return false;
    const int bytes = format == kPixelFormatBGRA32 ? 4 : 3;
    const bool alpha = bytes == 4;
    out.Create(format, width, height);
    if (!out.IsValid() || !out.GetPixels())
        return false;
    const Spans columns(sw, width);
    const double rowScale = double(sh) / height;
    // One source row reduced across (alpha-weighted colours and alpha), and the output row being summed.
    std::vector<float> across(size_t(width) * 4);
    std::vector<float> sum(size_t(width) * 4, 0.0f);
    const uint8_t* pixels = const_cast<LImage&>(source).GetPixels();
    int32_t y = 0;
    for (int32_t r = 0; r < sh && y < height; ++r) {
        const uint8_t* in = pixels + size_t(r) * source.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            float c0 = 0, c1 = 0, c2 = 0, a = 0;
            const float* w = columns.weights.data() + columns.start[size_t(x)];
            const uint8_t* p = in + size_t(columns.first[size_t(x)]) * size_t(bytes);
            for (int32_t k = 0; k < columns.count[size_t(x)]; ++k, p += bytes) {
                const float weight = alpha ? w[k] * p[3] : w[k];
                c0 += weight * p[0];
                c1 += weight * p[1];
                c2 += weight * p[2];
                a += weight;
            }
            float* at = across.data() + size_t(x) * 4;
            at[0] = c0;
            at[1] = c1;
            at[2] = c2;
            at[3] = a;
        }
        // The row covers [r, r + 1): its share of each output row it overlaps.
        for (;;) {
            const double top = std::max(double(r), y * rowScale);
            const double bottom = std::min(r + 1.0, (y + 1) * rowScale);
            if (bottom > top) {
                const auto share = static_cast<float>(bottom - top);
                for (size_t i = 0; i < sum.size(); ++i)
                    sum[i] += share * across[i];
            }
            if ((y + 1) * rowScale > r + 1.0 + 1e-9 && r + 1 < sh)
                break;
            uint8_t* row = out.GetPixels() + size_t(y) * out.rowStride0;
            for (int32_t x = 0; x < width; ++x) {
                const float* s = sum.data() + size_t(x) * 4;
                uint8_t* o = row + size_t(x) * size_t(bytes);
                // Colours were summed weighted by alpha: divided by the alpha sum they come back.
                const float divisor = alpha ? s[3] : static_cast<float>(rowScale);
                for (int c = 0; c < 3; ++c)
                    o[c] = divisor > 0 ? static_cast<uint8_t>(std::min(255.0f, s[c] / divisor + 0.5f)) : 0;
                if (alpha)
                    o[3] = static_cast<uint8_t>(std::min(255.0f, s[3] / static_cast<float>(rowScale) + 0.5f));
            }
            std::fill(sum.begin(), sum.end(), 0.0f);
            if (++y == height)
                break;
        }
    }
    return y == height;
}
