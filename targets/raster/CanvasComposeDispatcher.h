#pragma once
// The canvas's colour-mode painting layer composed over its backdrop in bands of the parallel loop, which
// the caller and the pool's workers take as they come free. Four 32-bit images of one size: an optional
// mask M, the paint P, the source S (updated as the pass goes) and the backdrop R, which receives the
// Color blend of what shows through.
//
// Use: construct on the stack, RunHere(), destroy.
#include "targets/raster/RasterBandDispatcher.h"

#include <cstdint>

class LImage;

class CanvasComposeWorker : public RasterPassThread {
public:
    // Valid when all given images are valid, of one size, and first..last lies inside them.
    CanvasComposeWorker(LImage* mask, LImage& paint, LImage& source, LImage& result, uint8_t opacity, int32_t first,
                        int32_t last);
    ~CanvasComposeWorker() override;

    bool IsValid() const { return m_valid; }
    void Run() override;

private:
    LImage* m_mask;
    LImage& m_paint;
    LImage& m_source;
    LImage& m_result;
    uint8_t m_opacity;
    int32_t m_first;
    int32_t m_last;
    bool m_valid;
};

class CanvasComposeDispatcher : public RasterPassThread {
public:
    // mask may be null. Valid when every given image is valid and all are of one size.
    CanvasComposeDispatcher(LImage* mask, LImage& paint, LImage& source, LImage& result, uint8_t opacity);
    ~CanvasComposeDispatcher() override;

    bool IsValid() const { return m_valid; }
    void Run() override;

private:
    LImage* m_mask;
    LImage& m_paint;
    LImage& m_source;
    LImage& m_result;
    uint8_t m_opacity;
    bool m_valid;
};

// Canvas composition of one pixel, as the workers run it: p paint, s source (may change), r result
// (changes), m the mask's alpha or -1 without a mask, o the opacity.
void ComposeCanvasPixel(const uint8_t* p, uint8_t* s, uint8_t* r, int32_t m, uint8_t o);
