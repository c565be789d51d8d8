// Times the pixel-format row kernels and the YCbCr kernels on a 4000 x 3000 image, in megapixels
// per second, beside a plain memcpy of the same 32-bit image for scale.
//   scripts/wine-exec.sh build/x64/bench/PixelConvertBench.exe
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchHarness.h"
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
    for (bool full : {false, true}) {
        PrintRate(full ? "0 -> 9 (4:2:0 full)" : "0 -> 8 (4:2:0 video)", bench::MedianMs(kRepetitions, [&] {
                      EncodeYuv420Frame(0, full, src.data(), kWidth * 4, kWidth, kHeight, planes);
                      bench::KeepAlive(y[0]);
                  }));
        PrintRate(full ? "9 -> 1" : "8 -> 1", bench::MedianMs(kRepetitions, [&] {
                      DecodeYuv420Frame(1, full, planes, kWidth, kHeight, dst.data(), kWidth * 3);
                      bench::KeepAlive(dst[0]);
                  }));
    }
    PrintRate("0 -> 7 (4:2:2)", bench::MedianMs(kRepetitions, [&] {
                  EncodeYuv422Frame(0, src.data(), kWidth * 4, kWidth, kHeight, dst.data(), kWidth * 2);
                  bench::KeepAlive(dst[0]);
              }));
    PrintRate("7 -> 0", bench::MedianMs(kRepetitions, [&] {
                  DecodeYuv422Frame(0, src.data(), kWidth * 2, kWidth, kHeight, dst.data(), kWidth * 4);
                  bench::KeepAlive(dst[0]);
              }));
    // Chroma split of a format-10 image: half-height rows of width / 2 pairs.
    PrintRate("split NV12 chroma", bench::MedianMs(kRepetitions, [&] {
                  SplitInterleavedPlane(src.data(), kWidth, cb.data(), kWidth / 2, cr.data(), kWidth / 2, kWidth / 2,
                                        kHeight / 2);
                  bench::KeepAlive(cb[0]);
              }));
    return 0;
}
