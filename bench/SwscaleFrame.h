// FFmpeg's swscale converting one whole frame between two pixel formats at the same size, through the
// project's binding, for the benchmarks that set a conversion of ours beside it. The frame's planes
// belong to the caller. SwscaleSession registers this build's video component for the program's run
// when none is registered (the build defines QUORVEL_FFMPEG_DLL_DIR for such programs).
#pragma once

#include <cstdint>

#include "BenchHarness.h"
#include "codecs/FfmpegLibrary.h"
#include "codecs/FfmpegScaler.h"
#ifdef QUORVEL_FFMPEG_DLL_DIR
#include "testsupport/FfmpegTestComponent.h"
#endif

namespace bench {

class SwscaleSession {
public:
    SwscaleSession()
    {
#ifdef QUORVEL_FFMPEG_DLL_DIR
        wchar_t registered[260] = {};
        m_ownRegistration = !FindFfmpegComponent(registered) && RegisterBuiltFfmpegComponent();
#endif
    }
    ~SwscaleSession()
    {
#ifdef QUORVEL_FFMPEG_DLL_DIR
        if (m_ownRegistration)
            RemoveFfmpegComponent();
#endif
    }
    SwscaleSession(const SwscaleSession&) = delete;
    SwscaleSession& operator=(const SwscaleSession&) = delete;

private:
    bool m_ownRegistration = false;
};

// One plane set of a frame: up to three planes with their row strides in bytes.
struct FramePlanes {
    uint8_t* planes[4] = {};
    int32_t strides[4] = {};
};

class SwscaleFrame {
public:
    SwscaleFrame(int32_t width, int32_t height, int sourceFormat, const FramePlanes& source, int destinationFormat,
                 const FramePlanes& destination)
            : m_height(height), m_source(source), m_destination(destination)
    {
        m_scaler = FfmpegCreateScaler(width, height, sourceFormat, width, height, destinationFormat);
    }
    ~SwscaleFrame() { FfmpegFreeScaler(m_scaler); }
    SwscaleFrame(const SwscaleFrame&) = delete;
    SwscaleFrame& operator=(const SwscaleFrame&) = delete;

    // Converts the frame once; false when the component is missing or swscale wrote fewer rows.
    bool Run()
    {
        return m_scaler && FfmpegScale(m_destination.planes, m_scaler, m_source.planes, m_source.strides, m_height,
                                       m_destination.strides) == m_height;
    }

    // The median of `repetitions` conversions in milliseconds, or 0 when a trial conversion fails.
    double MedianMs(int repetitions)
    {
        if (!Run())
            return 0;
        return bench::MedianMs(repetitions, [this] { Run(); });
    }

private:
    SwsContext* m_scaler = nullptr;
    int32_t m_height = 0;
    FramePlanes m_source;
    FramePlanes m_destination;
};

// One packed plane.
inline FramePlanes PackedPlane(uint8_t* pixels, int32_t stride)
{
    FramePlanes planes;
    planes.planes[0] = pixels;
    planes.strides[0] = stride;
    return planes;
}

// Luma and two chroma planes.
inline FramePlanes ThreePlanes(uint8_t* y, int32_t yStride, uint8_t* cb, uint8_t* cr, int32_t chromaStride)
{
    FramePlanes planes;
    planes.planes[0] = y;
    planes.planes[1] = cb;
    planes.planes[2] = cr;
    planes.strides[0] = yStride;
    planes.strides[1] = chromaStride;
    planes.strides[2] = chromaStride;
    return planes;
}

} // namespace bench
