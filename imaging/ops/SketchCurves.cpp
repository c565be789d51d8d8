#include "imaging/ops/SketchCurves.h"

#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cfloat>
#include <cmath>

void ColourStop::Init(int32_t stopColour, float stopPosition)
{
    colour = stopColour;
    position = stopPosition < 0.0f ? 0.0f : stopPosition > 1.0f ? 1.0f : stopPosition;
}

ResponseCurve::ResponseCurve() : k(NAN), table{}
{}

void ResponseCurve::Update(double newK)
{
    // A NaN cached value compares unequal to every k, so the first update always builds the table.
    if (std::fabs(newK - k) <= DBL_EPSILON)
        return;
    k = newK;
    for (int i = 0; i < 256; ++i) {
        double value = std::floor((1.0 - std::pow(1.0 - i / 256.0, newK)) * 256.0 + 0.5);
        table[i] = uint8_t(value > 255.0 ? 255.0 : value > 0.0 ? value : 0.0); // NaN gives 0
    }
}

void InsertGradientStopSorted(ColourStop*& head, ColourStop& stop)
{
    ColourStop** link = &head;
    while (*link && !ColourStop::IsAfter(**link, stop))
        link = &(*link)->next;
    stop.next = *link;
    *link = &stop;
}

namespace {

constexpr int32_t kCurveRowsPerCheck = 512;

void MapRowThroughTable(uint8_t* pixels, int32_t count, int32_t bytesPerPixel, const uint8_t* table)
{
    for (int32_t x = 0; x < count; ++x, pixels += bytesPerPixel) {
        pixels[0] = table[pixels[0]];
        pixels[1] = table[pixels[1]];
        pixels[2] = table[pixels[2]];
    }
}

class CurveRowsJob : public LParallelJob {
public:
    uint8_t* m_pixels;
    intptr_t m_stride;
    int32_t m_width;
    int32_t m_bytesPerPixel;
    const uint8_t* m_table;

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        for (int32_t y = first; y < end; ++y) {
            if ((y - first) % kCurveRowsPerCheck == 0 && context.IsStopRequested())
                return LWaitStopped;
            MapRowThroughTable(m_pixels + y * m_stride, m_width, m_bytesPerPixel, m_table);
        }
        return LWaitDone;
    }
};

} // namespace

int ApplyCurveTable(LImage& image, const ResponseCurve& curve, LTaskContext& context)
{
    if (!image.IsValid())
        return kTaskFailed;
    const int32_t format = image.format.format;
    if (Is32BitFormat(format) || format == kPixelFormatBGR24 || format == kPixelFormatRGB24) {
        uint8_t* pixels = image.GetPixels();
        if (!pixels)
            return kTaskFailed;
        CurveRowsJob job;
        job.m_pixels = pixels;
        job.m_stride = intptr_t(image.rowStride0);
        job.m_width = image.format.width;
        job.m_bytesPerPixel = Is32BitFormat(format) ? 4 : 3;
        job.m_table = curve.table;
        const int result = RunParallelFor(context, job, image.format.height);
        if (result == kTaskDone)
            context.SetProgress(1.0);
        return result;
    }
    ImagePixelIterator walk;
    if (!image.BeginPixelReadWrite(0, walk))
        return kTaskFailed;
    const int64_t width = image.format.width;
    for (int64_t i = 0; !walk.AtEnd(); walk.Next(), ++i) {
        if (i % (width * kCurveRowsPerCheck) == 0 && context.IsStopRequested())
            return kTaskStopped;
        uint8_t bgra[4];
        walk.Read(bgra);
        MapRowThroughTable(bgra, 1, 4, curve.table);
        walk.Write(bgra);
    }
    context.SetProgress(1.0);
    return kTaskDone;
}
