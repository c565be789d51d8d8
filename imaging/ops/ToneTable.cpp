#include "imaging/ops/ToneTable.h"

#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cfloat>
#include <cmath>

void ToneStop::Init(int32_t stopColour, float stopPosition)
{
    colour = stopColour;
    position = stopPosition < 0.0f ? 0.0f : stopPosition > 1.0f ? 1.0f : stopPosition;
}

ToneTable::ToneTable() : k(NAN), table{}
{}

void ToneTable::Update(double newK)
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

void InsertToneStop(ToneStop*& head, ToneStop& stop)
{
    ToneStop** link = &head;
    while (*link && !ToneStop::IsAfter(**link, stop))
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

namespace {

int ApplyToneTableRows(LImage& image, const ToneTable& table, LTaskContext& context, int32_t bytesPerPixel)
{
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return kTaskFailed;
    CurveRowsJob job;
    job.m_pixels = pixels;
    job.m_stride = intptr_t(image.rowStride0);
    job.m_width = image.format.width;
    job.m_bytesPerPixel = bytesPerPixel;
    job.m_table = table.table;
    const int result = RunParallelFor(context, job, image.format.height);
    if (result == kTaskDone)
        context.SetProgress(1.0);
    return result;
}

} // namespace

int ApplyToneTable32(LImage& image, const ToneTable& table, LTaskContext& context)
{
    if (!image.IsValid() || !Is32BitFormat(image.format.format))
        return kTaskFailed;
    return ApplyToneTableRows(image, table, context, 4);
}

int ApplyToneTable24(LImage& image, const ToneTable& table, LTaskContext& context)
{
    const int32_t format = image.format.format;
    if (!image.IsValid() || (format != kPixelFormatBGR24 && format != kPixelFormatRGB24))
        return kTaskFailed;
    return ApplyToneTableRows(image, table, context, 3);
}
