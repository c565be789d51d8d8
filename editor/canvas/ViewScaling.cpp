#include "editor/canvas/ViewScaling.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Two channels of a pixel at once: (p & 0x00FF00FF) holds blue and red, (p >> 8) & 0x00FF00FF green
// and alpha, each with room for a weight of up to 256 above it.
inline uint32_t MixTwo(uint32_t a, uint32_t b, uint32_t wb)
{
    return ((a * (256 - wb) + b * wb) >> 8) & 0x00FF00FFu;
}

// Bilinear mix of four pixels with weights (of the right and of the lower pixels) in 1/256.
inline uint32_t MixFour(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight, uint32_t wx,
                        uint32_t wy)
{
    const uint32_t mask = 0x00FF00FFu;
    const uint32_t topEven = MixTwo(topLeft & mask, topRight & mask, wx);
    const uint32_t topOdd = MixTwo((topLeft >> 8) & mask, (topRight >> 8) & mask, wx);
    const uint32_t bottomEven = MixTwo(bottomLeft & mask, bottomRight & mask, wx);
    const uint32_t bottomOdd = MixTwo((bottomLeft >> 8) & mask, (bottomRight >> 8) & mask, wx);
    // Rounded in the second step: equal pixels keep their value exactly.
    const uint32_t even = ((topEven * (256 - wy) + bottomEven * wy + 0x00800080u) >> 8) & mask;
    const uint32_t odd = ((topOdd * (256 - wy) + bottomOdd * wy + 0x00800080u) >> 8) & mask;
    return even | (odd << 8);
}

inline void LayPixel(const uint8_t* from, uint8_t* to)
{
    if (from[3] == 255)
        memcpy(to, from, 4);
    else if (from[3] != 0)
        LImage::BlendPixelOverStraight(from, to);
}

class LayJob final : public LParallelJob {
public:
    LImage* source = nullptr;
    LImage* view = nullptr;
    double sourceX = 0, sourceY = 0, step = 1;
    int x = 0, y = 0, w = 0;
    bool nearest = true;
    std::vector<int> columns; // nearest: the source column of each view column (-1 outside)
    std::vector<int> left;    // bilinear: the left source column and its weight in 1/256
    std::vector<int> leftWeight;

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        const int sourceWidth = source->format.width;
        const int sourceHeight = source->format.height;
        const uint8_t* pixels = source->GetPixels();
        uint8_t* target = view->GetPixels();
        // Nearest from zoom 1 up: view rows of the same source line are alike when the line was
        // opaque and whole, and are copied from the row above.
        int previousLine = -1;
        bool previousWhole = false;
        for (int32_t row = first; row < end; ++row) {
            uint8_t* out = target + static_cast<size_t>(y + row) * view->rowStride0 + static_cast<size_t>(x) * 4;
            const double sy = sourceY + (row + 0.5) * step;
            if (nearest) {
                const int line = static_cast<int>(std::floor(sy));
                if (line < 0 || line >= sourceHeight) {
                    previousLine = -1;
                    continue;
                }
                if (line == previousLine && previousWhole) {
                    memcpy(out, out - view->rowStride0, static_cast<size_t>(w) * 4);
                    continue;
                }
                const uint8_t* in = pixels + static_cast<size_t>(line) * source->rowStride0;
                bool whole = true;
                for (int column = 0; column < w; ++column) {
                    const int c = columns[column];
                    if (c < 0) {
                        whole = false;
                        continue;
                    }
                    const uint8_t* from = in + c * 4;
                    whole = whole && from[3] == 255;
                    LayPixel(from, out + column * 4);
                }
                previousLine = line;
                previousWhole = whole;
                continue;
            }
            const double fy = sy - 0.5;
            if (fy < -0.5 || fy > sourceHeight - 0.5)
                continue;
            const int top = std::clamp(static_cast<int>(std::floor(fy)), 0, sourceHeight - 1);
            const int bottom = std::min(top + 1, sourceHeight - 1);
            const int wy = std::clamp(static_cast<int>((fy - std::floor(fy)) * 256.0), 0, 256);
            const uint8_t* upper = pixels + static_cast<size_t>(top) * source->rowStride0;
            const uint8_t* lower = pixels + static_cast<size_t>(bottom) * source->rowStride0;
            const auto* upperRow = reinterpret_cast<const uint32_t*>(upper);
            const auto* lowerRow = reinterpret_cast<const uint32_t*>(lower);
            auto* outRow = reinterpret_cast<uint32_t*>(out);
            for (int column = 0; column < w; ++column) {
                const int l = left[column];
                if (l < 0)
                    continue;
                const int r = std::min(l + 1, sourceWidth - 1);
                const uint32_t mixed = MixFour(upperRow[l], upperRow[r], lowerRow[l], lowerRow[r],
                                               static_cast<uint32_t>(leftWeight[column]), static_cast<uint32_t>(wy));
                // Opaque pixels (the whole page of a render) are set; others are laid over.
                if ((mixed >> 24) == 255)
                    outRow[column] = mixed;
                else
                    LayPixel(reinterpret_cast<const uint8_t*>(&mixed), out + column * 4);
            }
        }
        return LWaitDone;
    }
};

} // namespace

bool LayImageIntoView(LImage& source, double sourceX, double sourceY, double zoom, LImage& view, int x, int y, int w,
                      int h)
{
    if (!source.IsValid() || !view.IsValid() || source.format.format != 0 || view.format.format != 0 || zoom <= 0 ||
        !source.GetPixels() || !view.GetPixels())
        return false;
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = std::min(w, view.format.width - x);
    h = std::min(h, view.format.height - y);
    if (w <= 0 || h <= 0)
        return true;
    LayJob job;
    job.source = &source;
    job.view = &view;
    job.sourceX = sourceX;
    job.sourceY = sourceY;
    job.step = 1.0 / zoom;
    job.x = x;
    job.y = y;
    job.w = w;
    job.nearest = zoom >= 1.0;
    const int sourceWidth = source.format.width;
    if (job.nearest) {
        job.columns.resize(static_cast<size_t>(w));
        for (int column = 0; column < w; ++column) {
            const int c = static_cast<int>(std::floor(sourceX + (column + 0.5) * job.step));
            job.columns[column] = c >= 0 && c < sourceWidth ? c : -1;
        }
    } else {
        job.left.resize(static_cast<size_t>(w));
        job.leftWeight.resize(static_cast<size_t>(w));
        for (int column = 0; column < w; ++column) {
            const double fx = sourceX + (column + 0.5) * job.step - 0.5;
            if (fx < -0.5 || fx > sourceWidth - 0.5) {
                job.left[column] = -1;
                continue;
            }
            job.left[column] = std::clamp(static_cast<int>(std::floor(fx)), 0, sourceWidth - 1);
            job.leftWeight[column] = std::clamp(static_cast<int>((fx - std::floor(fx)) * 256.0), 0, 256);
        }
    }
    LNullTaskContext task;
    RunParallelFor(task, job, h);
    return true;
}
