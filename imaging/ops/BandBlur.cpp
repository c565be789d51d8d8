#include "imaging/ops/BandBlur.h"

#include "foundation/memory/LMemory.h"
#include "foundation/threads/MicrosecondClock.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cstring>

namespace {

// Columns blurred together: a strip of this many columns is one 64-byte cache line per row.
constexpr int32_t kStripColumns = 16;
// Exact division by multiplication: floor(s / d) = (s x ceil(2^40 / d)) >> 40 for every s <= 255 x d
// while d stays below 65,664.
constexpr uint32_t kReciprocalLimit = 65535;

// Blurs one line of length pixels (radius already cut to the line) from source into destination.
// reciprocals[d] is ceil(2^40 / d) for the window counts 1 to 2 x radius + 1, or null to divide.
void BlurLine(const uint8_t* source, uint8_t* destination, int32_t length, int32_t radius, const uint64_t* reciprocals)
{
    uint32_t b = 0, g = 0, r = 0, a = 0, count = 0;
    for (int32_t i = 0; i <= radius; ++i, ++count) {
        const uint8_t* p = source + 4 * i;
        b += p[0], g += p[1], r += p[2], a += p[3];
    }
    for (int32_t i = 0; i < length; ++i) {
        uint8_t* out = destination + 4 * i;
        if (reciprocals) {
            const uint64_t m = reciprocals[count];
            out[0] = uint8_t((b * m) >> 40), out[1] = uint8_t((g * m) >> 40);
            out[2] = uint8_t((r * m) >> 40), out[3] = uint8_t((a * m) >> 40);
        } else {
            out[0] = uint8_t(b / count), out[1] = uint8_t(g / count);
            out[2] = uint8_t(r / count), out[3] = uint8_t(a / count);
        }
        const int32_t entering = i + radius + 1, leaving = i - radius;
        if (entering < length) {
            const uint8_t* p = source + 4 * entering;
            b += p[0], g += p[1], r += p[2], a += p[3];
            ++count;
        }
        if (leaving >= 0) {
            const uint8_t* p = source + 4 * leaving;
            b -= p[0], g -= p[1], r -= p[2], a -= p[3];
            --count;
        }
    }
}

} // namespace

void GetBand(int32_t extent, uint32_t workerCount, uint32_t index, int32_t& firstLine, int32_t& lineCount)
{
    if (workerCount == 0)
        workerCount = 1;
    const int32_t band = extent / int32_t(workerCount);
    firstLine = int32_t(index) * band;
    lineCount = index + 1 == workerCount ? extent - int32_t(workerCount - 1) * band : band;
}

int BoxBlurBand(LImage& image, LTaskContext& context, bool alongRows, int32_t firstLine, int32_t lineCount,
                uint32_t radius)
{
    if (radius == 0)
        return kTaskDone;
    if (!image.IsValid() || !Is32BitFormat(image.format.format))
        return kTaskFailed;
    const int32_t width = image.format.width, height = image.format.height;
    const int32_t length = alongRows ? width : height;
    const uint32_t longest = uint32_t(length - 1) / 2;
    const int32_t cut = int32_t(radius < longest ? radius : longest);
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return kTaskFailed;
    const int32_t lines = alongRows ? height : width;
    if (firstLine < 0 || lineCount <= 0 || firstLine >= lines)
        return kTaskDone;
    if (lineCount > lines - firstLine)
        lineCount = lines - firstLine;
    if (cut == 0)
        return kTaskDone;

    const uint32_t windowMax = uint32_t(2 * cut + 1);
    uint64_t* reciprocals = nullptr;
    if (windowMax <= kReciprocalLimit) {
        reciprocals = static_cast<uint64_t*>(LMalloc(size_t(windowMax + 1) * sizeof(uint64_t)));
        if (reciprocals) {
            reciprocals[0] = 0;
            for (uint64_t d = 1; d <= windowMax; ++d)
                reciprocals[d] = ((uint64_t(1) << 40) + d - 1) / d;
        }
    }
    const intptr_t stride = intptr_t(image.rowStride0);
    const int32_t stripLines = alongRows ? 1 : kStripColumns;
    // Rows: one copy of the line. Columns: a strip of columns, gathered one after the other, and
    // the blurred strip before it goes back.
    uint8_t* work = static_cast<uint8_t*>(AllocateChecked(size_t(length) * 4 * stripLines * 2));
    if (!work) {
        LFree(reciprocals);
        return kTaskFailed;
    }
    uint8_t* blurred = work + size_t(length) * 4 * stripLines;

    // A stop check is a system call (a round trip to the server under Wine): after the check before the
    // first line, the band times its first line and then asks about every 0.1 s, as the program's
    // stoppable pixel loops do.
    int result = kTaskDone;
    int32_t checkEvery = 1, sinceCheck = 0;
    const uint32_t started = MicrosecondClock();
    if (context.IsStopRequested())
        result = kTaskStopped;
    for (int32_t line = firstLine; result == kTaskDone && line < firstLine + lineCount; line += stripLines) {
        if (alongRows) {
            uint8_t* row = pixels + line * stride;
            std::memcpy(work, row, size_t(width) * 4);
            BlurLine(work, row, width, cut, reciprocals);
        } else {
            const int32_t columns =
                    firstLine + lineCount - line < kStripColumns ? firstLine + lineCount - line : kStripColumns;
            for (int32_t y = 0; y < height; ++y) {
                const uint32_t* from = reinterpret_cast<const uint32_t*>(pixels + y * stride) + line;
                for (int32_t c = 0; c < columns; ++c)
                    reinterpret_cast<uint32_t*>(work)[size_t(c) * height + y] = from[c];
            }
            for (int32_t c = 0; c < columns; ++c)
                BlurLine(work + size_t(c) * height * 4, blurred + size_t(c) * height * 4, height, cut, reciprocals);
            for (int32_t y = 0; y < height; ++y) {
                uint32_t* to = reinterpret_cast<uint32_t*>(pixels + y * stride) + line;
                for (int32_t c = 0; c < columns; ++c)
                    to[c] = reinterpret_cast<const uint32_t*>(blurred)[size_t(c) * height + y];
            }
        }
        if (line == firstLine) {
            const uint32_t micros = MicrosecondClock() - started;
            checkEvery = micros ? int32_t(100000 / micros) : 100000;
            if (checkEvery < 1)
                checkEvery = 1;
        }
        if (++sinceCheck >= checkEvery) {
            sinceCheck = 0;
            if (context.IsStopRequested())
                result = kTaskStopped;
        }
    }
    LFree(work);
    LFree(reciprocals);
    return result;
}

LBandWorker::LBandWorker(LImage& image, bool alongRows, int32_t firstLine, int32_t lineCount, uint32_t radius)
        : LThread("BandBlur"), m_direction(alongRows ? 1 : 0), m_firstLine(firstLine), m_lineCount(lineCount),
          m_radius(radius), m_doneEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_image(&image)
{}

LBandWorker::~LBandWorker()
{
    Stop();
    if (m_doneEvent)
        CloseHandle(m_doneEvent);
}

void LBandWorker::Run()
{
    m_result = BoxBlurBand(*m_image, *this, m_direction != 0, m_firstLine, m_lineCount, m_radius);
    SetEvent(m_doneEvent);
}

namespace {

void StopAndDeleteWorkers(LBandWorker** workers, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (workers[i])
            workers[i]->Stop();
    }
    for (uint32_t i = 0; i < count; ++i)
        delete workers[i];
    LFree(workers);
}

} // namespace

int RunBandWorkers(LTaskContext& context, const BandBlurParams& params)
{
    const uint32_t total = 2 * params.passes;
    if (total == 0)
        return kTaskDone;
    LImage* image = params.image;
    // Checked once here: the workers then find the pixels in CPU memory and never allocate them.
    if (!image || !image->IsValid() || !Is32BitFormat(image->format.format) || !image->GetPixels())
        return kTaskFailed;
    const uint32_t count = params.workerCount ? params.workerCount : 1;
    auto** workers = static_cast<LBandWorker**>(LMalloc(size_t(count) * sizeof(LBandWorker*)));
    if (!workers)
        return kTaskFailed;
    std::memset(workers, 0, size_t(count) * sizeof(LBandWorker*));

    for (uint32_t step = 0; step < total; ++step) {
        const bool alongRows = step < params.passes;
        const int32_t extent = alongRows ? image->format.height : image->format.width;
        for (uint32_t i = 0; i < count; ++i) {
            delete workers[i]; // the previous pass's worker in this slot has finished
            int32_t first, lines;
            GetBand(extent, count, i, first, lines);
            workers[i] = new LBandWorker(*image, alongRows, first, lines, params.radius);
            if (workers[i] && workers[i]->m_doneEvent && workers[i]->Start(0))
                continue;
            // A worker that cannot run leaves its band to the calling thread, after the others started.
            delete workers[i];
            workers[i] = nullptr;
        }
        LWaitResult waited = LWaitDone;
        for (uint32_t i = 0; i < count && waited == LWaitDone; ++i) {
            if (!workers[i]) {
                int32_t first, lines;
                GetBand(extent, count, i, first, lines);
                if (BoxBlurBand(*image, context, alongRows, first, lines, params.radius) == kTaskStopped)
                    waited = LWaitStopped;
            }
        }
        for (uint32_t i = 0; i < count && waited == LWaitDone; ++i) {
            if (workers[i])
                waited = context.Wait(workers[i]->m_doneEvent);
        }
        context.SetProgress(double(step + 1) / total);
        if (context.IsStopRequested() || waited != LWaitDone) {
            StopAndDeleteWorkers(workers, count);
            return waited == LWaitTimedOut && !context.IsStopRequested() ? kTaskFailed : kTaskStopped;
        }
    }
    StopAndDeleteWorkers(workers, count);
    return kTaskDone;
}
