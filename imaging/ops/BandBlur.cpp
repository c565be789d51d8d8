#include "imaging/ops/BandBlur.h"

#include "foundation/memory/LMemory.h"
#include "foundation/threads/MicrosecondClock.h"
#include "foundation/system/CpuFeatures.h"
#include "imaging/LImage.h"
#include "imaging/ops/BoxBlurRows.h"
#include "imaging/PixelFormat.h"

#include <cstring>

namespace {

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

namespace {

// Bytes of a strip of columns blurred together down the image, for a window of 2 x radius + 1 rows:
// the strip's last radius + 1 original rows are kept while it is blurred in place, and that ring
// stays within about 192 KB so it sits in the worker's own cache. A multiple of 64 bytes (16 pixels),
// from 64 to 1024 bytes: each row of the strip is then whole cache lines read in one run.
int32_t StripBytes(int32_t radius)
{
    int32_t bytes = (192 * 1024 / (radius + 1)) & ~63;
    return bytes < 64 ? 64 : bytes > 1024 ? 1024 : bytes;
}

// Blurs the columns from firstColumn to endColumn down the whole image, in place, row after row: each
// row of the strip is read once, its original kept in the ring until it leaves the window.
void BlurColumnStrip(uint8_t* pixels, intptr_t stride, int32_t height, int32_t radius, int32_t firstColumn,
                     int32_t endColumn, uint8_t* ring, int32_t ringRowBytes, uint32_t* sums,
                     const uint32_t* shortReciprocals)
{
    const int32_t bytes = (endColumn - firstColumn) * 4;
    uint8_t* column = pixels + intptr_t(firstColumn) * 4;
    std::memset(sums, 0, size_t(bytes) * sizeof(uint32_t));
    for (int32_t y = 0; y <= radius; ++y)
        AddRowToSums(sums, column + y * stride, bytes);
    ColumnStep step;
    step.sums = sums;
    step.bytes = bytes;
    int32_t savedSlot = 0, leavingSlot = 0; // ring rows of y and of y - radius
    for (int32_t y = 0; y < height; ++y) {
        if (shortReciprocals && y >= radius && y + radius + 2 < height) {
            // Two rows inside the image's edges in one sweep: the sums are read and written once.
            const int32_t nextSlot = savedSlot == radius ? 0 : savedSlot + 1;
            const int32_t nextLeaving = leavingSlot == radius ? 0 : leavingSlot + 1;
            ColumnStep second = step;
            step.count = second.count = uint32_t(2 * radius + 1);
            step.row = column + y * stride;
            step.saved = ring + intptr_t(savedSlot) * ringRowBytes;
            step.entering = column + (y + radius + 1) * stride;
            step.leaving = ring + intptr_t(leavingSlot) * ringRowBytes;
            second.row = step.row + stride;
            second.saved = ring + intptr_t(nextSlot) * ringRowBytes;
            second.entering = step.entering + stride;
            second.leaving = ring + intptr_t(nextLeaving) * ringRowBytes;
            StepTwoColumnRowsShortWindows(step, second, shortReciprocals[step.count]);
            savedSlot = nextSlot == radius ? 0 : nextSlot + 1;
            leavingSlot = nextLeaving == radius ? 0 : nextLeaving + 1;
            ++y;
            continue;
        }
        const int32_t top = y - radius < 0 ? 0 : y - radius;
        const int32_t bottom = y + radius < height ? y + radius : height - 1;
        step.count = uint32_t(bottom - top + 1);
        step.row = column + y * stride;
        step.saved = y + radius < height ? ring + intptr_t(savedSlot) * ringRowBytes : nullptr;
        step.entering = y + radius + 1 < height ? column + (y + radius + 1) * stride : nullptr;
        step.leaving = y >= radius ? ring + intptr_t(leavingSlot) * ringRowBytes : nullptr;
        if (shortReciprocals)
            StepColumnsShortWindows(step, shortReciprocals[step.count]);
        else
            StepColumnsPlain(step);
        if (++savedSlot > radius)
            savedSlot = 0;
        if (y >= radius && ++leavingSlot > radius)
            leavingSlot = 0;
    }
}

} // namespace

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

    // Means by a multiplication: 32-bit reciprocals for the SSE2 kernels where they are exact, else
    // the 64-bit ones of the plain row kernel (the plain column kernel makes its own).
    const uint32_t windowMax = uint32_t(2 * cut + 1);
    const bool shortWindows = windowMax <= kShortReciprocalWindowLimit && QueryCpuFeatures().sse2;
    uint32_t* shortReciprocals = nullptr;
    uint64_t* reciprocals = nullptr;
    if (shortWindows) {
        shortReciprocals = static_cast<uint32_t*>(LMalloc(size_t(windowMax + 1) * sizeof(uint32_t)));
        if (!shortReciprocals)
            return kTaskFailed;
        shortReciprocals[0] = shortReciprocals[1] = 0;
        for (uint32_t d = 2; d <= windowMax; ++d)
            shortReciprocals[d] = ShortReciprocal(d);
    } else if (alongRows && windowMax <= kReciprocalLimit) {
        reciprocals = static_cast<uint64_t*>(LMalloc(size_t(windowMax + 1) * sizeof(uint64_t)));
        if (reciprocals) {
            reciprocals[0] = 0;
            for (uint64_t d = 1; d <= windowMax; ++d)
                reciprocals[d] = ((uint64_t(1) << 40) + d - 1) / d;
        }
    }
    const intptr_t stride = intptr_t(image.rowStride0);
    // Rows: one copy of the row, blurred back into the image. Columns: strips of stripBytes / 4
    // columns, with the ring of original rows and the running sums of one strip.
    const int32_t stripBytes = StripBytes(cut);
    const int32_t stripColumns = alongRows ? 1 : stripBytes / 4;
    const size_t workBytes =
            alongRows ? size_t(width) * 4 : size_t(cut + 1) * stripBytes + size_t(stripBytes) * sizeof(uint32_t);
    uint8_t* work = static_cast<uint8_t*>(AllocateChecked(workBytes));
    if (!work) {
        LFree(shortReciprocals);
        LFree(reciprocals);
        return kTaskFailed;
    }
    uint32_t* sums = reinterpret_cast<uint32_t*>(work + size_t(cut + 1) * stripBytes);

    // A stop check is a system call (a round trip to the server under Wine): after the check before the
    // first line (or strip), the band times it and then asks about every 0.1 s, as the program's
    // stoppable pixel loops do.
    int result = kTaskDone;
    int32_t checkEvery = 1, sinceCheck = 0;
    const uint32_t started = MicrosecondClock();
    if (context.IsStopRequested())
        result = kTaskStopped;
    const int32_t endLine = firstLine + lineCount;
    for (int32_t line = firstLine; result == kTaskDone && line < endLine;) {
        int32_t next = line + 1;
        if (alongRows) {
            uint8_t* row = pixels + line * stride;
            std::memcpy(work, row, size_t(width) * 4);
            if (shortReciprocals)
                BlurRowShortWindows(work, row, width, cut, shortReciprocals);
            else
                BlurLine(work, row, width, cut, reciprocals);
        } else {
            // Strips start on multiples of stripColumns in the image, so that they cover whole cache
            // lines wherever the band allows.
            next = (line / stripColumns + 1) * stripColumns;
            if (next > endLine)
                next = endLine;
            BlurColumnStrip(pixels, stride, height, cut, line, next, work, stripBytes, sums, shortReciprocals);
        }
        if (line == firstLine) {
            const uint32_t micros = MicrosecondClock() - started;
            checkEvery = micros ? int32_t(100000 / micros) : 100000;
            if (checkEvery < 1)
                checkEvery = 1;
        }
        line = next;
        if (++sinceCheck >= checkEvery) {
            sinceCheck = 0;
            if (context.IsStopRequested())
                result = kTaskStopped;
        }
    }
    LFree(work);
    LFree(shortReciprocals);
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
