#include "elements/sketch/SketchSteps.h"

#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/GreyImage.h"
#include "imaging/ops/ToneTable.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int64_t kPixelsPerStopCheck = 1000000;

class ToneRowsJob : public LParallelJob {
public:
    uint8_t* m_pixels;
    intptr_t m_stride;
    int32_t m_width;
    int32_t m_rowsPerCheck;
    const uint32_t* m_table;

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        for (int32_t y = first; y < end; ++y) {
            if ((y - first) % m_rowsPerCheck == 0 && context.IsStopRequested())
                return LWaitStopped;
            uint32_t* row = reinterpret_cast<uint32_t*>(m_pixels + y * m_stride);
            for (int32_t x = 0; x < m_width; ++x) {
                const uint32_t p = row[x];
                const uint8_t grey = GreyOfRgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                row[x] = (m_table[grey] & 0x00FFFFFFu) | (p & 0xFF000000u);
            }
        }
        return LWaitDone;
    }
};

} // namespace

float SketchShadingBlurRadius(int32_t width, int32_t height)
{
    return float(width < height ? width : height) * 0.00625f;
}

void BuildToneTable(uint32_t table[256], const ToneStop* stops)
{
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u;
    if (!stops)
        return;
    const ToneStop* from = stops;
    const ToneStop* to = stops->next ? stops->next : stops;
    for (int i = 0; i < 256; ++i) {
        const double t = i / 256.0;
        if (t > to->position) {
            from = to;
            to = to->next ? to->next : to;
        }
        const double length = double(to->position) - double(from->position);
        double f = length > 0.0 ? (t - from->position) / length : 0.0;
        if (f < 0.0)
            f = 0.0;
        const double scaled = std::floor(f * 255.0 + 0.5);
        const uint32_t weight = scaled > 255.0 ? 255u : uint32_t(scaled);
        uint8_t first[4], second[4], mixed[4];
        std::memcpy(first, &from->colour, 4);
        std::memcpy(second, &to->colour, 4);
        MixKeepAlpha(mixed, first, second, weight);
        std::memcpy(&table[i], mixed, 4);
    }
}

int ApplyToneMap(LTaskContext& context, const ToneStop* stops, LImage& image)
{
    if (!image.IsValid() || image.format.format != kPixelFormatBGRA32)
        return kTaskFailed;
    uint32_t table[256];
    BuildToneTable(table, stops);
    if (context.IsStopRequested())
        return kTaskStopped;
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return kTaskFailed;
    ToneRowsJob job;
    job.m_pixels = pixels;
    job.m_stride = intptr_t(image.rowStride0);
    job.m_width = image.format.width;
    const int64_t rows = kPixelsPerStopCheck / job.m_width;
    job.m_rowsPerCheck = rows < 1 ? 1 : int32_t(rows);
    job.m_table = table;
    return RunParallelFor(context, job, image.format.height);
}

int ApplySketchBrightness(int32_t strength, LTaskContext& context, LImage& image)
{
    if (!image.IsValid()) {
        context.ReportError(L"Out of memory");
        return kTaskFailed;
    }
    if (strength == 0)
        return kTaskDone; // the curve of g = 1 is the identity
    ToneTable curve;
    curve.Update(std::pow(10.0, strength * 0.01));
    return ApplyToneTable32(image, curve, context);
}
