// Planar 4:2:0 (format 8, video range) to 24-bit and 32-bit RGB: the image conversion on each
// row-kernel path the processor runs, and FFmpeg's swscale converting the same frame (YUV420P to
// BGR24 or BGRA, same size) in the same program, with the ratio of the two rates. Each path and
// swscale run in turn, repetition after repetition, and the fastest run of each counts, so that
// other work on the machine weighs on both alike. The video component of this build is
// registered for the run when none is. Arguments: width and height (3840 x 2160 by default).
//   scripts/wine-exec.sh build/x64/bench/yuv_to_rgb_bench.exe [width height]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "BenchHarness.h"
#include "SwscaleFrame.h"
#include "codecs/FfmpegLibrary.h"
#include "codecs/FfmpegScaler.h"
#include "foundation/system/CpuFeatures.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/convert/YuvRowPath.h"

namespace {

constexpr int kRepetitions = 15;

void FillNoise(LImage& image)
{
    uint32_t state = 12345;
    uint8_t* bytes = image.GetBuffer();
    for (uint32_t i = 0, n = image.GetByteSize32(); i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = uint8_t(state >> 24);
    }
}

const char* PathName(YuvRowPath path)
{
    return path == YuvRowPath::Avx2 ? "AVX2" : path == YuvRowPath::Sse2 ? "SSE2" : "plain";
}

double Milliseconds(const std::function<void()>& body)
{
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    DetectCpuFeatures();
    const int32_t width = argc > 2 ? std::atoi(argv[1]) : 3840;
    const int32_t height = argc > 2 ? std::atoi(argv[2]) : 2160;
    const double megapixels = width * double(height) / 1e6;
    const bench::SwscaleSession swscale;
    LImage source;
    source.Create(kPixelFormatI420, width, height);
    if (!source.IsValid())
        return 1;
    FillNoise(source);
    std::printf("planar 4:2:0 video range %d x %d, fastest of %d alternating runs\n", width, height, kRepetitions);
    const struct {
        int32_t format;
        int ffmpegFormat;
        const char* name;
    } targets[] = {{kPixelFormatBGR24, AV_PIX_FMT_BGR24, "24-bit"}, {kPixelFormatBGRA32, AV_PIX_FMT_BGRA, "32-bit"}};
    for (const auto& target : targets) {
        PixelConverter convert = GetPixelConverter(kPixelFormatI420, target.format);
        LImage destination;
        destination.Create(target.format, width, height);
        LImage theirsDestination;
        theirsDestination.Create(target.format, width, height);
        bench::SwscaleFrame theirs(
                width, height, AV_PIX_FMT_YUV420P,
                bench::ThreePlanes(source.GetPixels(), int32_t(source.rowStride0), source.GetPlane1(),
                                   source.GetPlane2(), int32_t(source.rowStride1)),
                target.ffmpegFormat,
                bench::PackedPlane(theirsDestination.GetPixels(), int32_t(theirsDestination.rowStride0)));
        const YuvRowPath paths[] = {YuvRowPath::Plain, YuvRowPath::Sse2, YuvRowPath::Avx2};
        double fastest[3] = {1e30, 1e30, 1e30};
        double theirsFastest = 1e30;
        bool theirsRan = theirsDestination.GetPixels() && theirs.Run();
        for (int repetition = 0; repetition <= kRepetitions; ++repetition) {
            for (int p = 0; p < 3; ++p) {
                if (!ForceYuvRowPath(paths[p]))
                    continue;
                double ms = Milliseconds([&] {
                    convert(destination, source);
                    bench::KeepAlive(destination.GetPixels()[0]);
                });
                if (repetition > 0) // the first round only warms up
                    fastest[p] = std::min(fastest[p], ms);
            }
            if (theirsRan) {
                double ms = Milliseconds([&] { theirsRan = theirs.Run(); });
                if (repetition > 0)
                    theirsFastest = std::min(theirsFastest, ms);
            }
        }
        StopForcingYuvRowPath();
        for (int p = 0; p < 3; ++p) {
            if (fastest[p] >= 1e30)
                continue;
            char name[64];
            std::snprintf(name, sizeof(name), "8 -> %s, %s", target.name, PathName(paths[p]));
            bench::PrintMegapixelRate(name, megapixels, fastest[p]);
        }
        char name[64];
        std::snprintf(name, sizeof(name), "swscale -> %s", target.name);
        if (!theirsRan) {
            std::printf("%-32s not measured: the video component is not registered\n", name);
            continue;
        }
        bench::PrintMegapixelRate(name, megapixels, theirsFastest);
        const YuvRowPath chosen = GetYuvRowPath();
        std::printf("%-32s %9.2f (%s path rate / swscale rate)\n", "ratio", theirsFastest / fastest[int(chosen)],
                    PathName(chosen));
    }
    return 0;
}
