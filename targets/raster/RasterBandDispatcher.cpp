#include "targets/raster/RasterBandDispatcher.h"

#include "foundation/system/SystemInfo.h"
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

void RasterPassThread::WaitForEnd()
{
    if (m_thread)
        WaitForSingleObject(m_thread, INFINITE);
}

void RasterPassThread::RequestStop()
{
    m_stopAsked.store(true);
    Stop();
}

bool RasterPassThread::IsStopRequested()
{
    if (m_stopAsked.load(std::memory_order_relaxed))
        return true;
    return (m_stopTests++ & 31) == 0 && LThread::IsStopRequested();
}

RasterBandWorker::RasterBandWorker(LImage& source, int32_t first, int32_t last, LImage& destination,
                                   const uint32_t* colour, int32_t mode)
        : RasterPassThread("Raster band worker"), m_source(source), m_first(first), m_last(last),
          m_valid(source.IsValid() && last < source.format.height && last >= first && first >= 0),
          m_destination(destination), m_colour(colour), m_mode(mode)
{}

RasterBandWorker::~RasterBandWorker()
{
    Stop();
}

void RasterBandWorker::Run()
{
    if (!m_valid || !m_destination.IsValid() || m_last >= m_destination.format.height)
        return;
    const int32_t rows = m_last - m_first + 1;
    const int32_t width = std::min(m_destination.format.width, m_source.format.width);
    if (m_mode == 2) {
        LImage::DrawOverStraight(m_source, m_destination, m_first, m_first, width, rows);
        return;
    }
    if ((m_mode != 0 && m_mode != 1) || (m_mode == 0 && !m_colour))
        return;
    const int64_t tenth = int64_t(rows) * width / 10;
    const uint8_t* sourceRows = m_source.GetPixels();
    uint8_t* destinationRows = m_destination.GetPixels();
    if (!sourceRows || !destinationRows)
        return;
    const uint32_t colour = m_colour ? *m_colour : 0;
    // Progress k x 0.1 at the start of each tenth of the band (no reports for bands under 10 pixels).
    int64_t untilReport = 0;
    int32_t reported = 0;
    for (int32_t y = m_first; y <= m_last; ++y) {
        if (IsStopRequested())
            return;
        const auto* s = reinterpret_cast<const uint32_t*>(sourceRows + intptr_t(y) * m_source.rowStride0);
        auto* d = reinterpret_cast<uint32_t*>(destinationRows + intptr_t(y) * m_destination.rowStride0);
        for (int32_t x = 0; x < width;) {
            if (tenth > 0 && untilReport == 0) {
                SetProgress(reported++ * 0.1);
                untilReport = tenth;
            }
            // Up to the next report or the row's end without further checks.
            const int32_t end = tenth > 0 ? int32_t(std::min<int64_t>(width, x + untilReport)) : width;
            untilReport -= end - x;
            if (m_mode == 0) {
                for (; x < end; ++x)
                    if (s[x] != 0)
                        d[x] = colour;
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

RasterBandDispatcher::RasterBandDispatcher(LImage& source, LImage& destination, const uint32_t* colour, int32_t mode)
        : RasterPassThread("Raster band dispatcher"), m_source(source), m_destination(destination), m_colour(colour),
          m_mode(mode), m_valid(source.IsValid() && destination.IsValid())
{}

RasterBandDispatcher::~RasterBandDispatcher()
{
    Stop();
}

void RasterBandDispatcher::Run()
{
    if (!m_valid)
        return;
    LArray<RasterRowBand> bands;
    if (!SplitRowsIntoBands(m_source.format.height, std::max<uint32_t>(1, GetUsableProcessorCount()), bands)) {
        m_valid = false;
        return;
    }
    LArray<RasterBandWorker*> workers;
    if (!workers.SetCount(bands.count)) {
        m_valid = false;
        return;
    }
    for (uint32_t i = 0; i < bands.count; ++i) {
        workers[i] = new RasterBandWorker(m_source, bands[i].first, bands[i].last, m_destination, m_colour, m_mode);
        if (!workers[i])
            m_valid = false;
    }
    RunWorkersOnPool(*this, workers.items, workers.count);
    for (uint32_t i = 0; i < bands.count; ++i)
        delete workers[i];
}
