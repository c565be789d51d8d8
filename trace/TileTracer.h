// The tile tracer: cuts a bitmap into areas of exactly equal 32-bit colour and follows the outer outline
// of each along the pixel corners. Vectorization mode cuts the picture into up to 5 by 5 tiles traced
// side by side on the band pool's workers (tiles are not stitched: an area across tiles gives one region
// per tile); shape mode traces the whole picture at once and cleans the regions up afterwards.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "trace/TraceRequest.h"
#include "trace/PhasedProgress.h"

#include <atomic>
#include <cstdint>

class LTaskContext;
class TraceTileWorker;

// A grid of region pointers (not owned), one per cell; reads outside give null, writes outside do
// nothing.
class RegionGrid {
public:
    RegionGrid() = default;
    RegionGrid(const RegionGrid&) = delete;
    RegionGrid& operator=(const RegionGrid&) = delete;
    ~RegionGrid();

    // width x height empty cells through the guarded allocation; false when refused.
    bool Init(int32_t width, int32_t height);
    bool Contains(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(m_width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(m_height);
    }
    TracedRegion* Get(int32_t x, int32_t y) const
    {
        return Contains(x, y) ? m_cells[static_cast<size_t>(y) * m_width + x] : nullptr;
    }
    void Set(int32_t x, int32_t y, TracedRegion* region)
    {
        if (Contains(x, y))
            m_cells[static_cast<size_t>(y) * m_width + x] = region;
    }

private:
    TracedRegion** m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Told about a worker's progress on the thread that runs it (the caller reports the tiles' average).
class TileProgressListener {
public:
    virtual void OnTileProgress(LTaskContext& context) = 0;

protected:
    ~TileProgressListener() = default;
};

// Traces one tile of a 32-bit B, G, R, A image (format 0) into its region list. Run works on the
// calling thread; the tracers run workers on the band pool's reused threads.
class TraceTileWorker {
public:
    TracedRegionList regions; // what it found, in image coordinates; owned until taken over

    // The rectangle starts as the whole image. The image must hold CPU pixels of format 0 and stay
    // unchanged while the worker runs.
    TraceTileWorker(LImage& image, const TraceRequest& request);
    TraceTileWorker(const TraceTileWorker&) = delete;
    TraceTileWorker& operator=(const TraceTileWorker&) = delete;

    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetListener(TileProgressListener* listener) { m_listener = listener; }

    // Traces the tile, checking the context for stops: 0 done, 1 stopped (what was found stays), 2
    // when the grids cannot be had.
    int Run(LTaskContext& context);

    // Progress in phases: a share that would take the phases past 1 is ignored; otherwise the previous
    // phase's share is added to the offset and the new one becomes the scale.
    void BeginPhase(double share);
    // Stores scale x fraction + offset and tells the listener.
    void SetProgress(double fraction);
    double Progress() const { return m_progress.Get(); }
    bool HasEnded() const { return m_ended.load(); }
    int Result() const { return m_result; }

private:
    struct Grids;
    int TraceContours(LTaskContext& context, Grids& grids);
    void AverageColours(Grids& grids);
    void CleanUpShapes();
    bool ReportColumn(LTaskContext& context, int32_t column);

    LImage& m_image;
    const TraceRequest& m_request;
    const uint8_t* m_pixels = nullptr;
    intptr_t m_stride = 0;
    bool m_shapeMode;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right;
    int32_t m_bottom;
    PhasedProgress m_progress;
    std::atomic<bool> m_ended{false};
    int m_result = 0;
    TileProgressListener* m_listener = nullptr;
    LTaskContext* m_context = nullptr;
};

// Vectorization mode: traces the image in tiles into out (regions appended after what it holds, tile
// by tile). 0 done, 1 stopped, 2 for an invalid image, a tile that could not be traced or no region at
// all. Progress through the task, with "Paths created : %d%%" and "Analyzed paths : %d%%".
int TraceImageInTiles(LImage& image, int* result, LTaskContext& task, TraceRequest& request, TracedRegionList& out);

// Shape mode: traces the whole image on the calling thread; out is replaced by the regions found,
// cleaned up: leading white areas, single-pixel lines and repeated outlines dropped. Same results.
int TraceImageWhole(LImage& image, int* result, LTaskContext& task, TraceRequest& request, TracedRegionList& out);
