#include "trace/TileTracer.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "trace/TracedRegion.h"

#include <cstring>
#include <new>

namespace {

constexpr int32_t kTileSide = 200;
constexpr int32_t kMaxTilesPerSide = 5;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int32_t kRegionsPerStopCheck = 20;

// Offsets from a corner to the pixels left and right of the edge walked in each direction (0 east,
// 1 north, 2 west, 3 south; y down, the region on the left-hand side), and the step of the walk.
constexpr int32_t kLeftX[4] = {0, -1, -1, 0};
constexpr int32_t kLeftY[4] = {-1, -1, 0, 0};
constexpr int32_t kRightX[4] = {0, 0, -1, -1};
constexpr int32_t kRightY[4] = {0, -1, -1, 0};
constexpr int32_t kStepX[4] = {1, 0, -1, 0};
constexpr int32_t kStepY[4] = {0, -1, 0, 1};

// The tile's pixels as a format-0 image; false when the image cannot give them.
bool PixelsOf(LImage& image, const uint8_t*& pixels, intptr_t& stride)
{
    if (!image.IsValid() || image.format.format != 0)
        return false;
    pixels = image.GetPixels();
    stride = static_cast<intptr_t>(image.rowStride0 ? image.rowStride0 : image.format.GetDefaultStride());
    return pixels != nullptr;
}

} // namespace

void TracedRegionList::Append(TracedRegion* region)
{
    region->next = nullptr;
    if (tail)
        tail->next = region;
    else
        head = region;
    tail = region;
}

void TracedRegionList::Prepend(TracedRegion* region)
{
    region->next = head;
    head = region;
    if (!tail)
        tail = region;
}

TracedRegion* TracedRegionList::TakeFirst()
{
    TracedRegion* first = head;
    if (first) {
        head = first->next;
        if (!head)
            tail = nullptr;
        first->next = nullptr;
    }
    return first;
}

void TracedRegionList::AppendAll(TracedRegionList& other)
{
    if (!other.head)
        return;
    if (tail)
        tail->next = other.head;
    else
        head = other.head;
    tail = other.tail;
    other.head = other.tail = nullptr;
}

uint32_t TracedRegionList::Count() const
{
    uint32_t count = 0;
    for (const TracedRegion* region = head; region; region = region->next)
        ++count;
    return count;
}

void TracedRegionList::Free()
{
    DeleteRegionList(head);
    head = tail = nullptr;
}

RegionGrid::~RegionGrid()
{
    LFree(m_cells);
}

bool RegionGrid::Init(int32_t width, int32_t height)
{
    LFree(m_cells);
    m_cells = nullptr;
    m_width = m_height = 0;
    if (width < 1 || height < 1)
        return false;
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * sizeof(TracedRegion*);
    if (bytes > SIZE_MAX / 2)
        return false;
    m_cells = static_cast<TracedRegion**>(AllocateChecked(static_cast<size_t>(bytes)));
    if (!m_cells)
        return false;
    std::memset(m_cells, 0, static_cast<size_t>(bytes));
    m_width = width;
    m_height = height;
    return true;
}

struct TraceTileWorker::Grids {
    RegionGrid pixels;  // W x H: the region each pixel belongs to
    RegionGrid corners; // (W + 1) x (H + 1): the region whose contour last passed each corner
};

TraceTileWorker::TraceTileWorker(LImage& image, const TraceRequest& request)
        : m_image(image), m_request(request), m_shapeMode(request.shapeMode != 0), m_right(image.format.width),
          m_bottom(image.format.height)
{}

void TraceTileWorker::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void TraceTileWorker::BeginPhase(double share)
{
    m_progress.BeginPhase(share);
}

void TraceTileWorker::SetProgress(double fraction)
{
    m_progress.Set(fraction);
    if (m_listener && m_context)
        m_listener->OnTileProgress(*m_context);
}

bool TraceTileWorker::ReportColumn(LTaskContext& context, int32_t column)
{
    const int32_t width = m_right - m_left;
    SetProgress(static_cast<double>(column + 1) / width);
    return context.IsStopRequested();
}

int TraceTileWorker::Run(LTaskContext& context)
{
    m_context = &context;
    m_result = kTaskDone;
    const int32_t width = m_right - m_left;
    const int32_t height = m_bottom - m_top;
    if (width >= 1 && height >= 1) {
        Grids grids;
        if (!PixelsOf(m_image, m_pixels, m_stride) || m_left < 0 || m_top < 0 || m_right > m_image.format.width ||
            m_bottom > m_image.format.height || !grids.pixels.Init(width, height) ||
            !grids.corners.Init(width + 1, height + 1)) {
            m_result = kTaskFailed;
        } else {
            m_result = TraceContours(context, grids);
            if (m_result == kTaskDone) {
                AverageColours(grids);
                if (context.IsStopRequested())
                    m_result = kTaskStopped;
            }
        }
    }
    if (m_result == kTaskDone && m_shapeMode)
        CleanUpShapes();
    if (m_result == kTaskDone && context.IsStopRequested())
        m_result = kTaskStopped;
    if (m_result == kTaskDone && (m_left != 0 || m_top != 0)) {
        for (TracedRegion* region = regions.head; region; region = region->next)
            region->Offset(static_cast<float>(m_left), static_cast<float>(m_top));
    }
    m_context = nullptr;
    m_ended.store(true);
    return m_result;
}

int TraceTileWorker::TraceContours(LTaskContext& context, Grids& grids)
{
    BeginPhase(0.5);
    const int32_t width = m_right - m_left;
    const int32_t height = m_bottom - m_top;
    const uint8_t* origin = m_pixels + m_top * m_stride + intptr_t(m_left) * 4;
    const intptr_t stride = m_stride;
    auto pixel = [origin, stride](int32_t i, int32_t j) {
        return reinterpret_cast<const uint32_t*>(origin + j * stride)[i];
    };
    auto inside = [width, height](int32_t i, int32_t j) {
        return static_cast<uint32_t>(i) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(j) < static_cast<uint32_t>(height);
    };
    // A contour that is not closed after walking every edge of the tile once is given up (it cannot
    // happen with a consistent turn rule; the bound only keeps a fault from hanging the worker).
    const uint64_t stepLimit = 4ull * (uint64_t(width) + 1) * (uint64_t(height) + 1) + 4;
    int32_t reportedColumn = -1;

    int32_t column = 0;
    int32_t row = 0;
    uint32_t colour = pixel(0, 0);
    int32_t startI = 0;
    int32_t startJ = 0;
    if (context.IsStopRequested())
        return kTaskStopped;
    for (;;) {
        // Follow one contour from corner (startI, startJ) heading south.
        int32_t x = startI;
        int32_t y = startJ;
        int32_t d = 3;
        int32_t sx = 0, sy = 0;
        TracedRegion* current = nullptr;
        for (uint64_t steps = 0; steps < stepLimit; ++steps) {
            int turns = 0;
            for (; turns < 4; ++turns) {
                const int32_t li = x + kLeftX[d], lj = y + kLeftY[d];
                if (inside(li, lj) && pixel(li, lj) == colour) {
                    const int32_t ri = x + kRightX[d], rj = y + kRightY[d];
                    if (!inside(ri, rj) || pixel(ri, rj) != colour)
                        break;
                }
                d = (d + 1) & 3;
            }
            if (turns == 4)
                break;
            if (!current) {
                current = new (std::nothrow) TracedRegion(x, y);
                if (!current)
                    return kTaskFailed;
                current->tracedColour = colour;
                current->AddColourSample(colour);
                if (m_shapeMode)
                    regions.Append(current);
                else
                    regions.Prepend(current);
                if (column != reportedColumn) {
                    reportedColumn = column;
                    if (ReportColumn(context, column))
                        return kTaskStopped;
                }
                sx = x;
                sy = y;
            } else if (x == sx && y == sy && grids.corners.Get(x, y) == current) {
                break;
            }
            grids.corners.Set(x, y, current);
            if (!current->AddPoint(static_cast<float>(x), static_cast<float>(y)))
                return kTaskFailed;
            grids.pixels.Set(x + kLeftX[d], y + kLeftY[d], current);
            x += kStepX[d];
            y += kStepY[d];
        }
        if (current) {
            current->resetColours = 1;
            // The pixel that started the contour belongs to it even where the walk went round it.
            if (!grids.pixels.Get(startI, startJ))
                grids.pixels.Set(startI, startJ, current);
        } else if (!grids.pixels.Get(startI, startJ)) {
            return kTaskFailed; // no edge to walk: cannot happen, but the scan would find it again
        }

        // Scan for the next unassigned pixel of another colour than the region above or to the left;
        // pixels above the scan position in its column are all assigned.
        bool found = false;
        for (; column < width && !found; ++column, row = 0) {
            if (column != reportedColumn) {
                reportedColumn = column;
                if (ReportColumn(context, column))
                    return kTaskStopped;
            }
            for (; row < height; ++row) {
                if (grids.pixels.Get(column, row))
                    continue;
                if (column == 0 && row == 0)
                    return kTaskDone;
                TracedRegion* neighbour = row > 0 ? grids.pixels.Get(column, row - 1) : grids.pixels.Get(column - 1, 0);
                const uint32_t value = pixel(column, row);
                if (neighbour && value == neighbour->tracedColour) {
                    grids.pixels.Set(column, row, neighbour);
                    continue;
                }
                colour = value;
                startI = column;
                startJ = row;
                found = true;
                break;
            }
            if (found)
                break;
        }
        if (!found) {
            SetProgress(1.0);
            return kTaskDone;
        }
    }
}

void TraceTileWorker::AverageColours(Grids& grids)
{
    BeginPhase(0.2);
    const int32_t width = m_right - m_left;
    const int32_t height = m_bottom - m_top;
    // Every pixel of a region holds the colour its contour followed, so its average is that colour
    // throughout (white regions are recognised by it); the sums stay exact in doubles.
    for (int32_t i = 0; i < width; ++i) {
        for (int32_t j = 0; j < height; ++j) {
            TracedRegion* region = grids.pixels.Get(i, j);
            if (!region)
                continue;
            if (m_shapeMode && region->tracedColour == kOpaqueWhite)
                continue;
            region->AddColourSample(region->tracedColour);
        }
        SetProgress(static_cast<double>(i + 1) / width);
    }
}

void TraceTileWorker::CleanUpShapes()
{
    const uint32_t count = regions.Count();
    BeginPhase(0.15);
    // Leading white areas (the background) go; so do outlines too small to fill.
    TracedRegionList kept;
    bool colourSeen = false;
    uint32_t index = 0;
    while (TracedRegion* region = regions.TakeFirst()) {
        const bool white = region->GetAverageColour() == kOpaqueWhite;
        if (!white)
            colourSeen = true;
        bool drop = white && !colourSeen;
        if (!drop) {
            const LRectF bounds = region->GetBounds();
            drop = region->GetPointCount() < 3 || bounds.Width() <= 1.0f || bounds.Height() <= 1.0f;
        }
        if (drop)
            delete region;
        else
            kept.Append(region);
        if (count && ++index % kRegionsPerStopCheck == 0)
            SetProgress(static_cast<double>(index) / count);
    }
    regions.AppendAll(kept);

    // An outline repeated right after itself (same point count and bounds) goes.
    BeginPhase(0.15);
    index = 0;
    for (TracedRegion* region = regions.head; region && region->next;) {
        TracedRegion* following = region->next;
        if (region->GetPointCount() == following->GetPointCount() &&
            region->GetBounds().Equals(following->GetBounds())) {
            region->next = following->next;
            if (regions.tail == following)
                regions.tail = region;
            delete following;
            continue;
        }
        region = following;
        if (count && ++index % kRegionsPerStopCheck == 0)
            SetProgress(static_cast<double>(index) / count);
    }
    SetProgress(1.0);
}

namespace {

// The tiles of one vectorization run on the band pool; the caller's own tiles report the average.
class TileJob : public LParallelJob, public TileProgressListener {
public:
    TileJob(TraceTileWorker** workers, int32_t count, LTaskContext& range, double step)
            : m_workers(workers), m_count(count), m_range(range), m_step(step), m_caller(GetCurrentThreadId())
    {}

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
    {
        for (int32_t i = first; i < end; ++i) {
            if (context.IsStopRequested())
                return LWaitStopped;
            m_workers[i]->Run(context);
        }
        return LWaitDone;
    }

    void OnTileProgress(LTaskContext&) override
    {
        if (GetCurrentThreadId() != m_caller)
            return;
        double sum = 0.0;
        for (int32_t i = 0; i < m_count; ++i)
            sum += m_workers[i]->Progress();
        const double average = sum / m_count;
        if (average <= m_last + m_step)
            return;
        m_last = average;
        m_range.SetProgress(average);
        m_range.SetStatusTextF(0, L"Paths created : %d%%", static_cast<int>(RoundDouble(average * 100.0)));
    }

private:
    TraceTileWorker** m_workers;
    int32_t m_count;
    LTaskContext& m_range;
    double m_step;
    double m_last = 0.0;
    DWORD m_caller;
};

} // namespace

int TraceImageInTiles(LImage& image, int* result, LTaskContext& task, TraceRequest& request, TracedRegionList& out)
{
    if (!image.IsValid() || image.format.format != 0)
        return FinishTraceStep(result, kTaskFailed);
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    int32_t columns = width / kTileSide;
    columns = columns < 1 ? 1 : columns > kMaxTilesPerSide ? kMaxTilesPerSide : columns;
    int32_t rows = height / kTileSide;
    rows = rows < 1 ? 1 : rows > kMaxTilesPerSide ? kMaxTilesPerSide : rows;
    const int32_t count = columns * rows;
    const int32_t tileWidth = width / columns, restWidth = width % columns;
    const int32_t tileHeight = height / rows, restHeight = height % rows;

    TraceTileWorker* workers[kMaxTilesPerSide * kMaxTilesPerSide] = {};
    auto release = [&workers, count] {
        for (int32_t i = 0; i < count; ++i)
            delete workers[i];
    };
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = i % columns, r = i / columns;
        const int32_t left = c * tileWidth, top = r * tileHeight;
        const int32_t right = left + tileWidth + (c == columns - 1 ? restWidth : 0);
        const int32_t bottom = top + tileHeight + (r == rows - 1 ? restHeight : 0);
        workers[i] = new (std::nothrow) TraceTileWorker(image, request);
        if (!workers[i]) {
            release();
            return FinishTraceStep(result, kTaskFailed);
        }
        workers[i]->SetRect(left, top, right, bottom);
    }
    if (task.IsStopRequested()) {
        release();
        return FinishTraceStep(result, kTaskStopped);
    }
    // The grids read the pixels on the workers: make sure they are in memory before the tiles start.
    if (!image.GetPixels()) {
        release();
        return FinishTraceStep(result, kTaskFailed);
    }

    LProgressRange tracing(&task, 0.0, 0.8);
    TileJob job(workers, count, tracing, 0.1 / (static_cast<double>(width) * height / count));
    for (int32_t i = 0; i < count; ++i)
        workers[i]->SetListener(&job);
    const int ran = RunParallelFor(task, job, count);
    if (ran != 0 || task.IsStopRequested()) {
        release();
        return FinishTraceStep(result, kTaskStopped);
    }
    uint32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (workers[i]->Result() != kTaskDone) {
            const int failed = workers[i]->Result();
            release();
            return FinishTraceStep(result, failed);
        }
        total += workers[i]->regions.Count();
    }
    if (total < 1) {
        release();
        return FinishTraceStep(result, kTaskFailed);
    }

    LProgressRange moving(&task, 0.8, 0.2);
    uint32_t moved = 0;
    for (int32_t i = 0; i < count; ++i) {
        while (TracedRegion* region = workers[i]->regions.TakeFirst()) {
            out.Append(region);
            if (++moved % kRegionsPerStopCheck == 0) {
                if (task.IsStopRequested()) {
                    release();
                    return FinishTraceStep(result, kTaskStopped);
                }
                moving.SetProgress(static_cast<double>(moved) / total);
                moving.SetStatusTextF(0, L"Analyzed paths : %d%%",
                                      static_cast<int>(RoundDouble(100.0 * moved / total)));
            }
        }
    }
    release();
    task.SetStatusText(L"", 0);
    task.SetProgress(1.0);
    return FinishTraceStep(result, kTaskDone);
}

namespace {

// The whole-image worker reports on the caller's thread directly, at level 1.
class WholeProgress : public TileProgressListener {
public:
    WholeProgress(TraceTileWorker& worker, double step) : m_worker(worker), m_step(step) {}

    void OnTileProgress(LTaskContext& context) override
    {
        const double progress = m_worker.Progress();
        if (progress <= m_last + m_step)
            return;
        m_last = progress;
        context.SetProgress(progress);
        context.SetStatusTextF(1, L"Paths created : %d%%", static_cast<int>(RoundDouble(progress * 100.0)));
    }

private:
    TraceTileWorker& m_worker;
    double m_step;
    double m_last = 0.0;
};

} // namespace

int TraceImageWhole(LImage& image, int* result, LTaskContext& task, TraceRequest& request, TracedRegionList& out)
{
    if (!image.IsValid() || image.format.format != 0 || !image.GetPixels())
        return FinishTraceStep(result, kTaskFailed);
    TraceTileWorker worker(image, request);
    WholeProgress progress(worker, 0.1 / (static_cast<double>(image.format.width) * image.format.height));
    worker.SetListener(&progress);
    const int traced = worker.Run(task);
    if (traced != kTaskDone)
        return FinishTraceStep(result, traced);
    task.SetStatusText(L"", 1);
    out.Free();
    out.AppendAll(worker.regions);
    return FinishTraceStep(result, kTaskDone);
}
