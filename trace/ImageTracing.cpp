#include "trace/ImageTracing.h"

#include "document/paths/EditablePath.h"
#include "document/paths/OwnedPaths.h"
#include "document/records/PaintValue.h"
#include "elements/freehand/PenProperties.h"
#include "elements/freehand/PenStroke.h"
#include "elements/images/ImagePictureLimits.h"
#include "elements/images/ImageTracer.h"
#include "elements/images/VectorizationPathElement.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LArray.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/ops/BandBlur.h"
#include "trace/ProgressSubRange.h"
#include "trace/TileTracer.h"
#include "trace/TraceDenoising.h"
#include "trace/TracedRegion.h"

#include <new>

namespace {

constexpr int32_t kLargestTracedSide = 1000;
constexpr uint32_t kRegionsPerWorker = 20;
constexpr uint32_t kMaxElementWorkers = 20;
constexpr uint32_t kRegionsPerMoveCheck = 26;
constexpr uint32_t kElementsPerMoveCheck = 50;
constexpr uint32_t kPixelsPerStopCheck = 500;
constexpr uint32_t kRegionsPerWorkerCheck = 16;
// Shape mode's outline reduction.
constexpr float kShapeTolerance = 5.0f;
constexpr double kShapeStraightAngle = 7.0;

bool IsOpaqueWhite(uint32_t colour)
{
    return colour == 0xFFFFFFFFu;
}

bool IsTransparent(uint32_t colour)
{
    return (colour >> 24) == 0;
}

uint32_t ColorRefOf(uint32_t colour)
{
    return ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
}

} // namespace

void DeleteTracedElements(Element* chain)
{
    while (chain) {
        Element* next = chain->next;
        delete chain;
        chain = next;
    }
}

void SplitAmongElementWorkers(uint32_t n, uint32_t& workers, uint32_t& each)
{
    workers = n / kRegionsPerWorker;
    workers = workers < 1 ? 1 : workers > kMaxElementWorkers ? kMaxElementWorkers : workers;
    each = n / workers;
}

bool FitTraceSize(const LImage& image, int32_t& width, int32_t& height)
{
    const int32_t w = image.format.width;
    const int32_t h = image.format.height;
    if (w <= kLargestTracedSide && h <= kLargestTracedSide)
        return false;
    const float factor = MinFloat(static_cast<float>(kLargestTracedSide) / static_cast<float>(w),
                                  static_cast<float>(kLargestTracedSide) / static_cast<float>(h));
    width = static_cast<int32_t>(RoundFloat(static_cast<float>(w) * factor));
    height = static_cast<int32_t>(RoundFloat(static_cast<float>(h) * factor));
    return true;
}

void GetDetailBlur(int32_t detail, uint32_t& radius, uint32_t& passes)
{
    const int32_t r = (110 - detail) / 20;
    radius = r > 0 ? static_cast<uint32_t>(r) : 0;
    passes = detail <= 30 ? 3 : detail <= 60 ? 2 : detail <= 90 ? 1 : 3;
}

int BlurForDetail(LTaskContext& task, LImage& image, int32_t detail)
{
    BandBlurParams params;
    GetDetailBlur(detail, params.radius, params.passes);
    if (params.radius == 0)
        return kTaskDone;
    params.image = &image;
    params.workerCount = GetProcessorCount();
    return RunBandWorkers(task, params);
}

int32_t GetPosteriseLevel(int32_t detail)
{
    return detail <= 20 ? 0 : detail <= 40 ? 1 : detail <= 60 ? 2 : detail <= 80 ? 3 : detail <= 90 ? 4 : 5;
}

uint8_t PosteriseByte(int32_t level, uint8_t value)
{
    // Upper bounds of each step and the value it gives.
    static const uint8_t kFiveBounds[] = {51, 102, 153, 204};
    static const uint8_t kFiveValues[] = {0, 51, 102, 153, 204};
    static const uint8_t kSixBounds[] = {42, 85, 127, 170, 212};
    static const uint8_t kSixValues[] = {0, 42, 75, 127, 170, 212};
    static const uint8_t kTenBounds[] = {25, 51, 76, 102, 127, 153, 178, 204, 229};
    static const uint8_t kTenValues[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229};
    auto step = [value](const uint8_t* bounds, const uint8_t* values, int count) {
        int i = 0;
        while (i < count && value > bounds[i])
            ++i;
        return values[i];
    };
    switch (level) {
    case 0:
        return value & 0xC0;
    case 1:
        return step(kFiveBounds, kFiveValues, 4);
    case 2:
        return step(kSixBounds, kSixValues, 5);
    case 3:
        return value & 0xE0;
    case 4:
        return step(kTenBounds, kTenValues, 9);
    default:
        return value & 0xF0;
    }
}

int PosteriseImage(LTaskContext& task, LImage& image, int32_t detail)
{
    uint8_t* pixels = image.IsValid() && image.format.format == 0 ? image.GetPixels() : nullptr;
    if (!pixels)
        return kTaskFailed;
    uint8_t table[256];
    const int32_t level = GetPosteriseLevel(detail);
    for (int v = 0; v < 256; ++v)
        table[v] = PosteriseByte(level, static_cast<uint8_t>(v));
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    const double total = static_cast<double>(width) * height;
    uint32_t sinceCheck = 0;
    int64_t index = 0;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * image.rowStride0;
        for (int32_t x = 0; x < width; ++x, ++index) {
            uint8_t* p = row + size_t(x) * 4;
            p[0] = table[p[0]];
            p[1] = table[p[1]];
            p[2] = table[p[2]];
            p[3] = table[p[3]];
            if (++sinceCheck == kPixelsPerStopCheck) {
                sinceCheck = 0;
                if (task.IsStopRequested())
                    return kTaskStopped;
                task.SetProgress(static_cast<double>(index) / total);
            }
        }
    }
    return kTaskDone;
}

TraceWorkerThread::TraceWorkerThread(TracedRegionList& regions, const TraceRequest& request) : m_request(request)
{
    m_regions.AppendAll(regions);
}

TraceWorkerThread::~TraceWorkerThread()
{
    DeleteTracedElements(output);
}

void TraceWorkerThread::BeginPhase(double share)
{
    m_progress.BeginPhase(share);
}

void TraceWorkerThread::SetProgress(double fraction)
{
    m_progress.Set(fraction);
}

uint32_t TraceWorkerThread::CountOutput() const
{
    uint32_t count = 0;
    for (const Element* element = output; element; element = element->next)
        ++count;
    return count;
}

int TraceWorkerThread::Run(LTaskContext& context)
{
    m_result = m_request.shapeMode ? RunShapes(context) : RunVectorization(context);
    return m_result;
}

int TraceWorkerThread::RunVectorization(LTaskContext& context)
{
    const uint32_t count = m_regions.Count();
    uint32_t index = 0;
    while (TracedRegion* region = m_regions.TakeFirst()) {
        const uint32_t colour = region->GetAverageColour();
        VectorizationPathProperties* record = new (std::nothrow) VectorizationPathProperties();
        if (!record) {
            delete region;
            return kTaskFailed;
        }
        {
            EditablePath path(0, 0, &region->points);
            record->SetPath(path);
        }
        record->colour = LColor{ColorRefOf(colour), static_cast<uint8_t>(colour >> 24)};
        Element* element = new (std::nothrow) VectorizationPathElement(*record);
        delete record;
        delete region;
        if (!element)
            return kTaskFailed;
        element->next = output;
        output = element;
        ++index;
        SetProgress(static_cast<double>(index) / count);
        if (index % kRegionsPerWorkerCheck == 0 && context.IsStopRequested())
            return kTaskStopped;
    }
    return kTaskDone;
}

int TraceWorkerThread::RunShapes(LTaskContext& context)
{
    // Phase 1: outlines reduced and smoothed; white and transparent areas inside a coloured outline
    // become its holes.
    BeginPhase(0.6);
    const uint32_t count = m_regions.Count();
    TracedRegionList produced; // most recent first
    // The produced regions that can hold holes (coloured ones), in the order made, with their bounds
    // kept as holes join them: the search asks the bounds first and reads an outline only for a region
    // whose bounds hold the candidate's.
    LArray<TracedRegion*> holders;
    LArray<LRectF> holderBounds;
    // Each holder's outline prepared for inside tests, made on first need; joining holes are added to it.
    LArray<OutlineHitTest*> holderOutlines;
    struct FreeOutlines {
        LArray<OutlineHitTest*>& outlines;
        ~FreeOutlines()
        {
            for (uint32_t i = 0; i < outlines.count; ++i)
                delete outlines[i];
        }
    } freeOutlines{holderOutlines};
    uint32_t index = 0;
    while (TracedRegion* region = m_regions.TakeFirst()) {
        const uint32_t colour = region->GetAverageColour();
        TracedRegion* container = nullptr;
        uint32_t containerIndex = 0;
        if (IsOpaqueWhite(colour) || IsTransparent(colour)) {
            const LRectF bounds = region->GetBounds();
            for (uint32_t i = holders.count; i-- > 0;) {
                if (!bounds.IsInside(holderBounds[i]))
                    continue;
                if (!holderOutlines[i]) {
                    holderOutlines[i] = new (std::nothrow) OutlineHitTest;
                    if (!holderOutlines[i] || !holderOutlines[i]->Build(*holders[i])) {
                        delete region;
                        return kTaskFailed;
                    }
                }
                if (region->IsInside(*holders[i], *holderOutlines[i])) {
                    container = holders[i];
                    containerIndex = i;
                    break;
                }
            }
        }
        if (IsTransparent(colour) && !container) {
            delete region;
        } else {
            TracedRegion* shape = new (std::nothrow) TracedRegion(region->startX, region->startY);
            if (!shape || !region->Simplify(*shape, kShapeTolerance, kShapeStraightAngle)) {
                delete shape;
                delete region;
                return kTaskFailed;
            }
            if (context.IsStopRequested()) {
                delete shape;
                delete region;
                return kTaskStopped;
            }
            shape->Smooth();
            if (container) {
                const LRectF hole = shape->GetBounds();
                OutlineHitTest*& outline = holderOutlines[containerIndex];
                if (outline && !outline->Add(*shape)) {
                    delete outline;
                    outline = nullptr;
                }
                shape->AppendAsSubpath(*container);
                delete shape;
                holderBounds[containerIndex].IncludeRect(hole.left, hole.top, hole.right, hole.bottom);
            } else {
                shape->AddColourSample(colour);
                produced.Prepend(shape);
                if (!IsOpaqueWhite(colour) && !IsTransparent(colour)) {
                    const uint32_t n = holders.count;
                    if (!holders.SetCount(n + 1) || !holderBounds.SetCount(n + 1) || !holderOutlines.SetCount(n + 1)) {
                        delete region;
                        return kTaskFailed;
                    }
                    holders[n] = shape;
                    holderOutlines[n] = nullptr;
                    holderBounds[n] = shape->GetBounds();
                }
            }
            delete region;
        }
        ++index;
        SetProgress(static_cast<double>(index) / count);
        if (context.IsStopRequested())
            return kTaskStopped;
    }

    // Phase 2: a filled pen stroke of every outline, in order.
    BeginPhase(0.4);
    const uint32_t shapes = produced.Count();
    Element* last = nullptr;
    index = 0;
    while (TracedRegion* region = produced.TakeFirst()) {
        const uint32_t colour = region->GetAverageColour();
        EditablePath* path = new (std::nothrow) EditablePath(0, 0, &region->points);
        delete region;
        if (!path)
            return kTaskFailed;
        PenProperties record;
        record.SetInputPath(*path);
        ReplaceOwnedBezierPath(record.smoothed, path);
        const PaintValue fill =
                PaintValue::FromRgba(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                     static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 24));
        record.SetFillPaint(&fill);
        record.SetStrokePaint(PaintValue::FromRgba(0, 0, 0, 0));
        record.width = 1.0f;
        record.smoothing = 0.0f;
        if (!record.input)
            return kTaskFailed;
        Element* stroke = new (std::nothrow) PenStroke(record);
        if (!stroke)
            return kTaskFailed;
        if (last)
            last->next = stroke;
        else
            output = stroke;
        last = stroke;
        ++index;
        SetProgress(static_cast<double>(index) / shapes);
        if (context.IsStopRequested())
            return kTaskStopped;
    }
    return kTaskDone;
}

namespace {

// The element workers of one call on the band pool; the caller reports their average progress from
// the workers it runs itself, and after each one.
class ElementJob : public LParallelJob {
public:
    ElementJob(TraceWorkerThread** workers, uint32_t count, LTaskContext& range, double step)
            : m_workers(workers), m_count(count), m_range(range), m_step(step), m_caller(GetCurrentThreadId())
    {}

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        for (int32_t i = first; i < end; ++i) {
            if (context.IsStopRequested())
                return LWaitStopped;
            m_workers[i]->Run(context);
            if (GetCurrentThreadId() == m_caller)
                Report();
        }
        return LWaitDone;
    }

    // False when a stop was requested.
    bool Report()
    {
        double sum = 0.0;
        for (uint32_t i = 0; i < m_count; ++i)
            sum += m_workers[i]->Progress();
        const double average = sum / m_count;
        if (average <= m_last + m_step)
            return true;
        m_last = average;
        if (m_range.IsStopRequested())
            return false;
        m_range.SetProgress(average);
        m_range.SetStatusTextF(0, L"Created elements : %d%%", static_cast<int>(RoundDouble(average * 100.0)));
        return true;
    }

private:
    TraceWorkerThread** m_workers;
    uint32_t m_count;
    LTaskContext& m_range;
    double m_step;
    double m_last = 0.0;
    DWORD m_caller;
};

void DeleteWorkers(TraceWorkerThread** workers, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        delete workers[i];
}

} // namespace

int CreateTracedElements(int* result, LTaskContext& task, TracedRegionList& regions, Element*& out,
                         TraceRequest& request)
{
    if (request.shapeMode) {
        TraceWorkerThread* worker = new (std::nothrow) TraceWorkerThread(regions, request);
        if (!worker)
            return FinishTraceStep(result, kTaskFailed);
        LProgressRange range(&task, 0.0, 0.1);
        ElementJob job(&worker, 1, range, 0.25);
        const int ran = RunParallelFor(task, job, 1);
        if (ran != 0 || task.IsStopRequested() || worker->Result() == kTaskStopped) {
            delete worker;
            return FinishTraceStep(result, kTaskStopped);
        }
        if (worker->Result() != kTaskDone || !worker->output) {
            delete worker;
            return FinishTraceStep(result, kTaskFailed);
        }
        while (Element* element = worker->output) {
            worker->output = element->next;
            element->next = out;
            out = element;
        }
        delete worker;
        return FinishTraceStep(result, kTaskDone);
    }

    const uint32_t n = regions.Count();
    uint32_t k = 1, q = 0;
    SplitAmongElementWorkers(n, k, q);
    TraceWorkerThread* workers[kMaxElementWorkers] = {};
    LProgressRange analysing(&task, 0.1, 0.2);
    analysing.SetStatusText(L"Analyzing elements", 0);
    uint32_t moved = 0;
    for (uint32_t w = 0; w < k; ++w) {
        const uint32_t take = w == k - 1 ? q + n % k : q;
        TracedRegionList part;
        for (uint32_t i = 0; i < take; ++i) {
            TracedRegion* region = regions.TakeFirst();
            if (!region)
                break;
            part.Prepend(region);
            if (++moved % kRegionsPerMoveCheck == 0 && task.IsStopRequested()) {
                DeleteWorkers(workers, k);
                return FinishTraceStep(result, kTaskStopped);
            }
        }
        workers[w] = new (std::nothrow) TraceWorkerThread(part, request);
        if (!workers[w]) {
            DeleteWorkers(workers, k);
            return FinishTraceStep(result, kTaskFailed);
        }
        analysing.SetProgress(static_cast<double>(w) / k);
    }
    if (task.IsStopRequested()) {
        DeleteWorkers(workers, k);
        return FinishTraceStep(result, kTaskStopped);
    }

    LProgressRange creating(&task, 0.3, 0.6);
    ElementJob job(workers, k, creating, 0.25 / (static_cast<double>(q) * k));
    const int ran = RunParallelFor(task, job, static_cast<int32_t>(k));
    if (ran != 0 || task.IsStopRequested()) {
        DeleteWorkers(workers, k);
        return FinishTraceStep(result, kTaskStopped);
    }
    uint32_t total = 0;
    for (uint32_t w = 0; w < k; ++w) {
        if (workers[w]->Result() != kTaskDone) {
            const int failed = workers[w]->Result();
            DeleteWorkers(workers, k);
            return FinishTraceStep(result, failed);
        }
        total += workers[w]->CountOutput();
    }

    LProgressRange adding(&task, 0.9, 0.1);
    uint32_t added = 0;
    for (uint32_t w = 0; w < k; ++w) {
        while (Element* element = workers[w]->output) {
            workers[w]->output = element->next;
            element->next = out;
            out = element;
            if (++added % kElementsPerMoveCheck == 0) {
                if (task.IsStopRequested()) {
                    DeleteWorkers(workers, k);
                    return FinishTraceStep(result, kTaskStopped);
                }
                adding.SetProgress(static_cast<double>(added) / total);
                adding.SetStatusTextF(0, L"Added elements : %d%%",
                                      static_cast<int>(RoundDouble(100.0 * added / total)));
            }
        }
    }
    DeleteWorkers(workers, k);
    task.SetProgress(1.0);
    return FinishTraceStep(result, kTaskDone);
}

int TracePaths(LTaskContext& task, TraceRequest& request, LImage& image, Element*& shapes)
{
    request.shapeMode = request.detail == -1 ? 1 : 0;
    if (!image.IsValid() || !IsPictureSizeAllowed(image.format.width, image.format.height))
        return kTaskFailed;
    task.SetStatusText(L"Tracing Paths", 0);
    TracedRegionList regions;
    int traced = kTaskDone;
    {
        ProgressSubRange tracing(&task, 0.0, 0.7);
        traced = request.shapeMode ? TraceImageWhole(image, nullptr, tracing, request, regions)
                                   : TraceImageInTiles(image, nullptr, tracing, request, regions);
    }
    if (traced != kTaskDone)
        return traced;
    if (!regions.head)
        return kTaskFailed;
    task.SetStatusText(L"Creating Path Elements", 0);
    ProgressSubRange creating(&task, 0.7, 0.3);
    const int made =
            CreateTracedElements(nullptr, creating, regions, request.shapeMode ? shapes : request.elements, request);
    if (made == kTaskDone)
        task.SetProgress(1.0);
    return made;
}

int TraceImage(LTaskContext& task, TraceRequest& request, int* result)
{
    LImage* source = request.image;
    if (!source || !source->IsValid() || !IsPictureSizeAllowed(source->format.width, source->format.height))
        return FinishTraceStep(result, kTaskFailed);
    const int32_t width = source->format.width;
    const int32_t height = source->format.height;
    LImage work;
    work.Create(0, width, height);
    if (!work.IsValid() || !work.GetPixels() || LImage::CopyRect(*source, work, 0, 0, 0, 0, width, height) != 0)
        return FinishTraceStep(result, kTaskFailed);

    {
        LProgressRange denoising(&task, 0.0, 0.3);
        const int denoised = DenoiseForTracing(denoising, work);
        if (denoised != kTaskDone)
            return FinishTraceStep(result, denoised);
    }
    if (task.IsStopRequested())
        return FinishTraceStep(result, kTaskStopped);

    task.SetStatusText(L"Reducing Detail", 0);
    {
        LProgressRange blurring(&task, 0.3, 0.05);
        const int blurred = BlurForDetail(blurring, work, request.detail);
        if (blurred != kTaskDone)
            return FinishTraceStep(result, blurred);
    }
    {
        LProgressRange posterising(&task, 0.35, 0.05);
        const int posterised = PosteriseImage(posterising, work, request.detail);
        if (posterised != kTaskDone)
            return FinishTraceStep(result, posterised);
    }
    ProgressSubRange tracing(&task, 0.4, 0.6);
    Element* unused = nullptr;
    return FinishTraceStep(result, TracePaths(tracing, request, work, unused));
}

int TraceImageForElement(LTaskContext* progress, LImage& picture, int32_t detail, Element*& chain)
{
    LNullTaskContext silent;
    TraceRequest request;
    request.image = &picture;
    request.detail = detail < 0 ? 0 : detail > 100 ? 100 : detail;
    const int result = TraceImage(progress ? *progress : silent, request);
    if (result == kTaskDone)
        chain = request.elements;
    else
        DeleteTracedElements(request.elements);
    return result;
}

ImageTracerEntry InstallImageTracing()
{
    return InstallImageTracer(TraceImageForElement);
}
