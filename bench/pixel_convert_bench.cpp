// Times the pixel-format row kernels and the YCbCr kernels on a 4000 x 3000 image, in megapixels
// per second, beside a plain memcpy of the same 32-bit image for scale. The YCbCr frame conversions
// (to and from planar 4:2:0 and packed 4:2:2) also show FFmpeg's swscale doing the same conversion
// on the same buffers in the same program (median of as many runs) and the ratio swscale time / ours;
// this build's video component is registered for the run when none is.
//   scripts/wine-exec.sh build/x64/bench/pixel_convert_bench.exe
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchHarness.h"
#include "SwscaleFrame.h"
#include "imaging/convert/ChromaSplitter.h"
#include "imaging/convert/ConvertKernels.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/YCbCrKernels.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kMegapixels = kWidth * double(kHeight) / 1e6;
constexpr int kRepetitions = 5;

void PrintRate(const char* name, double ms)
{
    bench::PrintMegapixelRate(name, kMegapixels, ms);
}

// The rate line ended with swscale's time and the ratio when swscale ran.
void PrintRate(const char* name, double ms, double swscaleMs)
{
    std::printf("%-32s %9.1f Mpixel/s  %8.2f ms", name, kMegapixels / (ms / 1000.0), ms);
    bench::EndLineWithPeer("swscale", swscaleMs, ms);
}

double SwscaleMs(int sourceFormat, const bench::FramePlanes& source, int destinationFormat,
                 const bench::FramePlanes& destination)
{
    bench::SwscaleFrame frame(kWidth, kHeight, sourceFormat, source, destinationFormat, destination);
    return frame.MedianMs(kRepetitions);
}

std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = uint8_t(state >> 24);
    }
    return bytes;
}

} // namespace

int main()
{
    bench::SwscaleSession swscale;
    const size_t maxRow = size_t(kWidth) * 4;
    std::vector<uint8_t> src = Noise(maxRow * kHeight), dst(maxRow * kHeight);

    PrintRate("memcpy 32-bit image", bench::MedianMs(kRepetitions, [&] {
                  std::memcpy(dst.data(), src.data(), src.size());
                  bench::KeepAlive(dst[0]);
              }));

    for (int s = 0; s <= 6; ++s) {
        for (int d = 0; d <= 6; ++d) {
            RowConverter convert = GetRowConverter(s, d);
            if (!convert)
                continue;
            int srcStride = GetDibStride(kWidth, s), dstStride = GetDibStride(kWidth, d);
            double ms = bench::MedianMs(kRepetitions, [&] {
                for (int y = 0; y < kHeight; ++y)
                    convert(src.data() + size_t(y) * srcStride, kWidth, dst.data() + size_t(y) * dstStride);
                bench::KeepAlive(dst[0]);
            });
            char name[64];
            std::snprintf(name, sizeof(name), "row %d -> %d", s, d);
            PrintRate(name, ms);
        }
    }

    std::vector<uint8_t> y(size_t(kWidth) * kHeight), cb(size_t(kWidth / 2) * (kHeight / 2)), cr(cb.size());
    YuvPlanes planes{y.data(), cb.data(), cr.data(), kWidth, kWidth / 2, kWidth / 2};
    const bench::FramePlanes planar = bench::ThreePlanes(y.data(), kWidth, cb.data(), cr.data(), kWidth / 2);
    for (bool full : {false, true}) {
        const int planarFormat = full ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        PrintRate(full ? "0 -> 9 (4:2:0 full)" : "0 -> 8 (4:2:0 video)",
                  bench::MedianMs(kRepetitions,
                                  [&] {
                                      EncodeYuv420Frame(0, full, src.data(), kWidth * 4, kWidth, kHeight, planes);
                                      bench::KeepAlive(y[0]);
                                  }),
                  SwscaleMs(AV_PIX_FMT_BGRA, bench::PackedPlane(src.data(), kWidth * 4), planarFormat, planar));
        PrintRate(full ? "9 -> 1" : "8 -> 1",
                  bench::MedianMs(kRepetitions,
                                  [&] {
                                      DecodeYuv420Frame(1, full, planes, kWidth, kHeight, dst.data(), kWidth * 3);
                                      bench::KeepAlive(dst[0]);
                                  }),
                  SwscaleMs(planarFormat, planar, AV_PIX_FMT_BGR24, bench::PackedPlane(dst.data(), kWidth * 3)));
    }
    PrintRate("0 -> 7 (4:2:2)",
              bench::MedianMs(kRepetitions,
                              [&] {
                                  EncodeYuv422Frame(0, src.data(), kWidth * 4, kWidth, kHeight, dst.data(), kWidth * 2);
                                  bench::KeepAlive(dst[0]);
                              }),
              SwscaleMs(AV_PIX_FMT_BGRA, bench::PackedPlane(src.data(), kWidth * 4), AV_PIX_FMT_YUYV422,
                        bench::PackedPlane(dst.data(), kWidth * 2)));
    PrintRate("7 -> 0",
              bench::MedianMs(kRepetitions,
                              [&] {
                                  DecodeYuv422Frame(0, src.data(), kWidth * 2, kWidth, kHeight, dst.data(), kWidth * 4);
                                  bench::KeepAlive(dst[0]);
                              }),
              SwscaleMs(AV_PIX_FMT_YUYV422, bench::PackedPlane(src.data(), kWidth * 2), AV_PIX_FMT_BGRA,
                        bench::PackedPlane(dst.data(), kWidth * 4)));
    // Chroma split of a format-10 image: half-height rows of width / 2 pairs.
    PrintRate("split NV12 chroma", bench::MedianMs(kRepetitions, [&] {
                  SplitInterleavedPlane(src.data(), kWidth, cb.data(), kWidth / 2, cr.data(), kWidth / 2, kWidth / 2,
                                        kHeight / 2);
                  bench::KeepAlive(cb[0]);
              }));
    return 0;
}
