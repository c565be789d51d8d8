#include "editor/canvas/ViewScaling.h"

#include "editor/canvas/ViewScalingRows.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class LayJob final : public LParallelJob {
public:
    LImage* source = nullptr;
    LImage* view = nullptr;
    double sourceX = 0, sourceY = 0, step = 1;
    int x = 0, y = 0, w = 0;
    bool nearest = true;
    std::vector<int> columns; // nearest: the source column of each view column (-1 outside)
    // Nearest at zoom 1: the view columns runFirst..runEnd read source columns one after another from
    // columns[runFirst], and no other column reads the source.
    bool oneToOne = false;
    int runFirst = 0, runEnd = 0;
    std::vector<int> left; // bilinear: the left source column and its weight in 1/256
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
                if (oneToOne) {
                    view_rows::LayRowOver(reinterpret_cast<const uint32_t*>(in) + columns[runFirst], runEnd - runFirst,
                                          reinterpret_cast<uint32_t*>(out) + runFirst);
                    continue;
                }
                const bool whole = view_rows::LayColumnsOver(reinterpret_cast<const uint32_t*>(in), columns.data(), w,
                                                             reinterpret_cast<uint32_t*>(out));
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
            view_rows::BilinearColumns columnsOfRow;
            columnsOfRow.left = left.data();
            columnsOfRow.weight = leftWeight.data();
            columnsOfRow.count = w;
            columnsOfRow.sourceWidth = sourceWidth;
            view_rows::MixBilinearRow(reinterpret_cast<const uint32_t*>(upper),
                                      reinterpret_cast<const uint32_t*>(lower), columnsOfRow, static_cast<uint32_t>(wy),
                                      reinterpret_cast<uint32_t*>(out));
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
        // At zoom 1 the valid columns are one run of consecutive source columns.
        if (job.step == 1.0) {
            int first = 0;
            while (first < w && job.columns[first] < 0)
                ++first;
            int end = first;
            while (end < w && job.columns[end] == job.columns[first] + (end - first))
                ++end;
            bool rest = true;
            for (int column = end; column < w && rest; ++column)
                rest = job.columns[column] < 0;
            job.oneToOne = first < end && rest;
            job.runFirst = first;
            job.runEnd = end;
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
