#pragma once
// Pixel passes over whole images split into horizontal bands, each band run by a worker thread of its
// own. RasterBandDispatcher paints a colour where a source has pixels (mode 0), mixes the source's
// colour into the destination's drawn pixels (mode 1) or lays the source over the destination with
// straight alpha (mode 2); the glow groups of the raster target use it.
//
// Use: construct on the stack, RunHere(), destroy. The dispatcher runs on the calling thread and hands
// the rows to the parallel loop (threads started once per process) in the bands of SplitRowsIntoBands, one
// for each processor but the caller's, which the caller and the workers take as they come free, rather
// than starting a thread for the pass and one for each band:
// starting threads, and making a band object with its stop event, costs more than a band's work under
// Wine. Bands never overlap, so no locks are taken.
#include "foundation/memory/LArray.h"
#include "foundation/threads/LThread.h"
#include "foundation/threads/ParallelFor.h"

#include <cstdint>

class LImage;

// Rows first to last of a band; a band that reaches beyond the image is not valid and does nothing.
struct RasterRowBand {
    int32_t first = 0;
    int32_t last = -1;
    bool valid = false;
};

// The band split: band height b = max(1, rows / workers), the first band taking the remainder
// rows mod workers when rows >= workers, band count rows / b; a band past the last row is marked
// invalid (the bands before it already cover every row). False when the bands cannot be stored.
bool SplitRowsIntoBands(int32_t rows, uint32_t workers, LArray<RasterRowBand>& bands);

// Runs body(first, last, context) once for each valid band of the split of rows for workers, each band one
// item of the parallel loop (the caller and the pool's workers take them as they come free). False when the
// bands cannot be stored.
template <class Body>
bool RunRowBands(LTaskContext& context, int32_t rows, uint32_t workers, const Body& body)
{
    LArray<RasterRowBand> bands;
    if (!SplitRowsIntoBands(rows, workers, bands))
        return false;
    class Bands : public LParallelJob {
    public:
        Bands(const LArray<RasterRowBand>& bands, const Body& body) : m_bands(bands), m_body(body) {}
        LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override
        {
            for (int32_t i = first; i < end; ++i) {
                const RasterRowBand& band = m_bands[static_cast<uint32_t>(i)];
                if (band.valid)
                    m_body(band.first, band.last, context);
            }
            return LWaitDone;
        }

    private:
        const LArray<RasterRowBand>& m_bands;
        const Body& m_body;
    } job(bands, body);
    RunParallelFor(context, job, static_cast<int32_t>(bands.count));
    return true;
}

// A pass thread whose owner waits for its end without a time-out. Its body tests for stops once a
// row: a stop asked through RequestStop is seen at once; on a started thread one set on the stop event
// alone is seen at one test in 32 (the event's test is a system call under Wine, dearer than a row of
// pixels), and a body run with RunHere, which has no thread to stop, tests only RequestStop's flag. Its
// stop event is one of a few kept for reuse by every pass of the process, so a pass makes and closes no
// event.
class RasterPassThread : public LThread {
public:
    explicit RasterPassThread(const char* name);
    ~RasterPassThread() override;
    // Runs the body on the calling thread to its end: a pass whose bands go to the pool needs no thread
    // of its own.
    void RunHere()
    {
        m_runsHere = true;
        Run();
        m_runsHere = false;
    }
    // Returns when the body has ended (at once when it never started).
    void WaitForEnd();
    HANDLE ThreadHandle() const { return m_thread; }
    // Stops the body and joins its thread.
    void RequestStop();
    bool IsStopRequested() override;

protected:
    // Joins a started body; what derived destructors call before they free their fields.
    void StopPass();

private:
    std::atomic<bool> m_stopAsked{false};
    bool m_runsHere = false;      // touched by the body's thread only
    uint32_t m_stopTests = 0;     // touched by the body's thread only
    bool m_eventMayBeSet = false; // a stop set the lent event, which goes back reset
};

// The rows first..last of a band pass (mode 0, 1 or 2, as RasterBandWorker) with its checks: nothing when
// the source is not valid, the rows do not lie inside both images or the mode is unknown. Stops are tested
// once a row through context, and progress reported there each tenth of the rows.
void RunRasterBandRows(LImage& source, LImage& destination, const uint32_t* colour, int32_t mode, int32_t first,
                       int32_t last, LTaskContext& context);

class RasterBandWorker : public RasterPassThread {
public:
    // Valid when the source is valid, last lies inside the source's height and is not before first.
    RasterBandWorker(LImage& source, int32_t first, int32_t last, LImage& destination, const uint32_t* colour,
                     int32_t mode);
    ~RasterBandWorker() override;

    bool IsValid() const { return m_valid; }
    void Run() override;

private:
    LImage& m_source;
    int32_t m_first;
    int32_t m_last;
    bool m_valid;
    LImage& m_destination;
    const uint32_t* m_colour; // bytes blue, green, red, alpha
    int32_t m_mode;
};

class RasterBandDispatcher : public RasterPassThread {
public:
    // Valid when both images are valid.
    RasterBandDispatcher(LImage& source, LImage& destination, const uint32_t* colour, int32_t mode);
    ~RasterBandDispatcher() override;

    // False when the images were not valid, or a worker could not be made (its band is skipped).
    bool IsValid() const { return m_valid; }
    void Run() override;

private:
    LImage& m_source;
    LImage& m_destination;
    const uint32_t* m_colour;
    int32_t m_mode;
    bool m_valid;
};
