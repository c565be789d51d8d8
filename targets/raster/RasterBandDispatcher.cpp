#include "targets/raster/RasterBandDispatcher.h"

#include "imaging/LImage.h"

#include <algorithm>

bool SplitRowsIntoBands(int32_t rows, uint32_t workers, LArray<RasterRowBand>& bands)
{
    if (workers == 0)
        workers = 1;
    if (rows <= 0)
        return bands.SetCount(0);
    const int32_t w = static_cast<int32_t>(std::min<uint32_t>(workers, 0x7FFFFFFF));
    const int32_t height = std::max(1, rows / w);
    const int32_t remainder = rows >= w ? rows % w : 0;
    const int32_t count = rows / height;
    if (!bands.SetCount(static_cast<uint32_t>(count)))
        return false;
    int32_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        RasterRowBand& band = bands[static_cast<uint32_t>(i)];
        band.first = start;
        band.last = start + height - 1 + (i == 0 ? remainder : 0);
        band.valid = band.last < rows;
        start = band.last + 1;
    }
    return true;
}

namespace {

// Manual-reset events, not set, kept for the stop events of passes: a pass takes one when it is made and
// gives it back when it is destroyed, so passes in a row make and close none.
class PassStopEvents {
public:
    PassStopEvents() { InitializeCriticalSection(&m_lock); }

    HANDLE Take()
    {
        HANDLE event = nullptr;
        EnterCriticalSection(&m_lock);
        if (m_count > 0)
            event = m_events[--m_count];
        LeaveCriticalSection(&m_lock);
        return event ? event : CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }

    // mayBeSet: the event was set and must be reset before another pass takes it.
    void GiveBack(HANDLE event, bool mayBeSet)
    {
        if (!event)
            return;
        if (mayBeSet)
            ResetEvent(event);
        EnterCriticalSection(&m_lock);
        const bool kept = m_count < kKept;
        if (kept)
            m_events[m_count++] = event;
        LeaveCriticalSection(&m_lock);
        if (!kept)
            CloseHandle(event);
    }

private:
    static constexpr uint32_t kKept = 64;
    CRITICAL_SECTION m_lock;
    HANDLE m_events[kKept] = {};
    uint32_t m_count = 0;
};

// Never freed: passes may end during the end of the process.
PassStopEvents& StopEvents()
{
    static PassStopEvents* events = new PassStopEvents();
    return *events;
}

} // namespace

RasterPassThread::RasterPassThread(const char* name) : LThread(name, StopEvents().Take())
{}

RasterPassThread::~RasterPassThread()
{
    StopPass();
    StopEvents().GiveBack(m_stopEvent, m_eventMayBeSet);
    m_stopEvent = nullptr;
}

void RasterPassThread::StopPass()
{
    // Stop sets the event only when a thread runs the body.
    if (m_thread)
        m_eventMayBeSet = true;
    Stop();
}

void RasterPassThread::WaitForEnd()
{
    if (m_thread)
        WaitForSingleObject(m_thread, INFINITE);
}

void RasterPassThread::RequestStop()
{
    m_stopAsked.store(true);
    StopPass();
}

bool RasterPassThread::IsStopRequested()
{
    if (m_stopAsked.load(std::memory_order_relaxed))
        return true;
    return !m_runsHere && (m_stopTests++ & 31) == 0 && LThread::IsStopRequested();
}

void RunRasterBandRows(LImage& source, LImage& destination, const uint32_t* colour, int32_t mode, int32_t first,
                       int32_t last, LTaskContext& context)
{
    if (!source.IsValid() || first < 0 || last < first || last >= source.format.height || !destination.IsValid() ||
        last >= destination.format.height)
        return;
    const int32_t rows = last - first + 1;
    const int32_t width = std::min(destination.format.width, source.format.width);
    if (mode == 2) {
        LImage::DrawOverStraight(source, destination, first, first, width, rows);
        return;
    }
    if ((mode != 0 && mode != 1) || (mode == 0 && !colour))
        return;
    const int64_t tenth = int64_t(rows) * width / 10;
    const uint8_t* sourceRows = source.GetPixels();
    uint8_t* destinationRows = destination.GetPixels();
    if (!sourceRows || !destinationRows)
        return;
    const uint32_t paint = colour ? *colour : 0;
    // Progress k x 0.1 at the start of each tenth of the band (no reports for bands under 10 pixels).
    int64_t untilReport = 0;
    int32_t reported = 0;
    for (int32_t y = first; y <= last; ++y) {
        if (context.IsStopRequested())
            return;
        const auto* s = reinterpret_cast<const uint32_t*>(sourceRows + intptr_t(y) * source.rowStride0);
        auto* d = reinterpret_cast<uint32_t*>(destinationRows + intptr_t(y) * destination.rowStride0);
        for (int32_t x = 0; x < width;) {
            if (tenth > 0 && untilReport == 0) {
                context.SetProgress(reported++ * 0.1);
                untilReport = tenth;
            }
            // Up to the next report or the row's end without further checks.
            const int32_t end = tenth > 0 ? int32_t(std::min<int64_t>(width, x + untilReport)) : width;
            untilReport -= end - x;
            if (mode == 0) {
                for (; x < end; ++x)
                    if (s[x] != 0)
                        d[x] = paint;
                continue;
            }
            for (; x < end; ++x) {
                const uint32_t a = s[x] >> 24;
                if (d[x] == 0 || a == 0)
                    continue;
                const auto* sp = reinterpret_cast<const uint8_t*>(&s[x]);
                auto* dp = reinterpret_cast<uint8_t*>(&d[x]);
                for (int c = 0; c < 3; ++c)
                    dp[c] = static_cast<uint8_t>((dp[c] * (255 - a) + sp[c] * a) / 255);
            }
        }
    }
}

RasterBandWorker::RasterBandWorker(LImage& source, int32_t first, int32_t last, LImage& destination,
                                   const uint32_t* colour, int32_t mode)
        : RasterPassThread("Raster band worker"), m_source(source), m_first(first), m_last(last),
          m_valid(source.IsValid() && last < source.format.height && last >= first && first >= 0),
          m_destination(destination), m_colour(colour), m_mode(mode)
{}

RasterBandWorker::~RasterBandWorker()
{
    StopPass();
}

void RasterBandWorker::Run()
{
    if (m_valid)
        RunRasterBandRows(m_source, m_destination, m_colour, m_mode, m_first, m_last, *this);
}

RasterBandDispatcher::RasterBandDispatcher(LImage& source, LImage& destination, const uint32_t* colour, int32_t mode)
        : RasterPassThread("Raster band dispatcher"), m_source(source), m_destination(destination), m_colour(colour),
          m_mode(mode), m_valid(source.IsValid() && destination.IsValid())
{}

RasterBandDispatcher::~RasterBandDispatcher()
{
    StopPass();
}

void RasterBandDispatcher::Run()
{
    if (!m_valid)
        return;
    // One band for each processor but the caller's; rows that only one of the images has are left alone.
    const uint32_t workers = std::max<uint32_t>(1, GetParallelThreadCount() - 1);
    const int32_t rows = std::min(m_source.format.height, m_destination.format.height);
    if (!RunRowBands(*this, rows, workers, [this](int32_t first, int32_t last, LTaskContext& context) {
            RunRasterBandRows(m_source, m_destination, m_colour, m_mode, first, last, context);
        }))
        m_valid = false;
}
