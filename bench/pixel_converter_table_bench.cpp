// Times the whole-image converters of every pair in the pixel-format conversion table, and the
// rectangle converters of a few RGB pairs, on a 4000 x 3000 image in megapixels per second, beside
// a plain memcpy of the same 32-bit image for scale. Single band (the calling thread), then the RGB
// pairs and the planar 4:2:0 pairs of format 0 again with their rows cut into bands on the
// parallel-loop workers (one per processor). The single-band lines of pairs that FFmpeg's swscale
// converts too (the RGB formats it has to and from packed 4:2:2, planar 4:2:0 and NV12, and between
// those) also show swscale converting the same images in the same program (median of as many runs,
// one thread) and the ratio swscale time / ours; this build's video component is registered for the
// run when none is.
//   scripts/wine-exec.sh build/x64/bench/pixel_converter_table_bench.exe [source format]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BandJob.h"
#include "BenchHarness.h"
#include "SwscaleFrame.h"
#include "foundation/system/CpuFeatures.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/convert/ConvertKernels.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/convert/RectPixelConverters.h"
#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvToBgraRows.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kMegapixels = kWidth * double(kHeight) / 1e6;
constexpr int kRepetitions = 5;

void PrintRate(const char* name, double ms)
{
    bench::PrintMegapixelRate(name, kMegapixels, ms);
}

void FillNoise(LImage& image)
{
    uint8_t* p = image.GetPixels();
    uint32_t state = 12345;
    for (uint32_t i = 0, n = image.GetByteSize32(); i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        p[i] = uint8_t(state >> 24);
    }
}

// swscale's format for one of ours, or AV_PIX_FMT_NONE where it has none of the same layout.
int SwscaleFormatOf(int32_t format)
{
    switch (format) {
    case kPixelFormatBGRA32:
        return AV_PIX_FMT_BGRA;
    case kPixelFormatBGR24:
        return AV_PIX_FMT_BGR24;
    case kPixelFormat565:
        return AV_PIX_FMT_RGB565LE;
    case kPixelFormat555:
        return AV_PIX_FMT_RGB555LE;
    case kPixelFormatRGBA32:
        return AV_PIX_FMT_RGBA;
    case kPixelFormatRGB24:
        return AV_PIX_FMT_RGB24;
    case kPixelFormatYuv422:
        return AV_PIX_FMT_YUYV422;
    case kPixelFormatI420:
        return AV_PIX_FMT_YUV420P;
    case kPixelFormatI420Full:
        return AV_PIX_FMT_YUVJ420P;
    case kPixelFormatNv12:
        return AV_PIX_FMT_NV12;
    default:
        return AV_PIX_FMT_NONE;
    }
}

bool IsYuv(int32_t format)
{
    return format >= kPixelFormatYuv422 && format <= kPixelFormatNv12;
}

// The image's planes as swscale reads them for its format: one, or luma and chroma.
bench::FramePlanes PlanesOf(LImage& image, int swscaleFormat)
{
    bench::FramePlanes planes = bench::PackedPlane(image.GetPixels(), int32_t(image.rowStride0));
    const int count = swscaleFormat == AV_PIX_FMT_NV12                                              ? 2
                      : swscaleFormat == AV_PIX_FMT_YUV420P || swscaleFormat == AV_PIX_FMT_YUVJ420P ? 3
                                                                                                    : 1;
    if (count > 1) {
        planes.planes[1] = image.GetPlane1();
        planes.strides[1] = int32_t(image.rowStride1);
    }
    if (count > 2) {
        planes.planes[2] = image.GetPlane2();
        planes.strides[2] = int32_t(image.rowStride2);
    }
    return planes;
}

// swscale's median time for the same conversion, or 0 where it has no equivalent or did not run.
double SwscaleMs(LImage& source, LImage& destination)
{
    const int32_t from = source.format.format, to = destination.format.format;
    const int fromFormat = SwscaleFormatOf(from), toFormat = SwscaleFormatOf(to);
    if (fromFormat == AV_PIX_FMT_NONE || toFormat == AV_PIX_FMT_NONE || !(IsYuv(from) || IsYuv(to)))
        return 0;
    bench::SwscaleFrame frame(kWidth, kHeight, fromFormat, PlanesOf(source, fromFormat), toFormat,
                              PlanesOf(destination, toFormat));
    return frame.MedianMs(kRepetitions);
}

template <typename Body>
double TimeBands(int32_t n, Body body)
{
    BandJob<Body> job(body);
    LNullTaskContext task;
    return bench::MedianMs(kRepetitions, [&] { RunParallelFor(task, job, n); });
}

void RunBanded(int onlySource)
{
    std::printf("-- rows in bands on the parallel-loop workers\n");
    // The cost of handing out and joining the bands, which every banded line below includes.
    PrintRate("bands, empty job", TimeBands(kHeight, [](int32_t, int32_t) {}));
    for (int s = 0; s <= 6; ++s) {
        if (onlySource >= 0 && s != onlySource)
            continue;
        LImage source;
        source.Create(s, kWidth, kHeight);
        FillNoise(source);
        for (int d = 0; d <= 6; ++d) {
            RowConverter convert = GetRowConverter(s, d);
            if (!convert)
                continue;
            LImage destination;
            destination.Create(d, kWidth, kHeight);
            const uint8_t* from = source.GetPixels();
            uint8_t* to = destination.GetPixels();
            const intptr_t fromStride = source.rowStride0, toStride = destination.rowStride0;
            double ms = TimeBands(kHeight, [=](int32_t first, int32_t end) {
                for (int32_t y = first; y < end; ++y)
                    convert(from + y * fromStride, kWidth, to + y * toStride);
            });
            char name[64];
            std::snprintf(name, sizeof(name), "bands %d -> %d", s, d);
            PrintRate(name, ms);
        }
    }
    if (onlySource > 0 && onlySource != 8 && onlySource != 9)
        return;
    LImage bgra;
    bgra.Create(0, kWidth, kHeight);
    FillNoise(bgra);
    for (bool full : {false, true}) {
        LImage planar;
        planar.Create(full ? 9 : 8, kWidth, kHeight);
        FillNoise(planar);
        const uint8_t* rgb = bgra.GetPixels();
        const intptr_t rgbStride = bgra.rowStride0;
        YuvPlanes planes{planar.GetPixels(),         planar.GetPlane1(),         planar.GetPlane2(),
                         int32_t(planar.rowStride0), int32_t(planar.rowStride1), int32_t(planar.rowStride2)};
        // Items are row pairs, so every band owns whole chroma rows.
        double ms = TimeBands(kHeight / 2, [=](int32_t first, int32_t end) {
            YuvPlanes band = planes;
            band.y += intptr_t(2 * first) * planes.yStride;
            band.cb += intptr_t(first) * planes.cbStride;
            band.cr += intptr_t(first) * planes.crStride;
            EncodeYuv420Frame(0, full, rgb + 2 * first * rgbStride, int32_t(rgbStride), kWidth, 2 * (end - first),
                              band);
        });
        PrintRate(full ? "bands 0 -> 9" : "bands 0 -> 8", ms);

        YuvToBgraRows rows = GetYuvToBgraRows(full, GetYuvRowPath());
        uint8_t* out = bgra.GetPixels();
        ms = TimeBands(kHeight / 2, [=](int32_t first, int32_t end) {
            for (int32_t k = first; k < end; ++k) {
                const uint8_t* y0 = planes.y + intptr_t(2 * k) * planes.yStride;
                uint8_t* d0 = out + 2 * k * rgbStride;
                rows(y0, y0 + planes.yStride, planes.cb + intptr_t(k) * planes.cbStride,
                     planes.cr + intptr_t(k) * planes.crStride, kWidth, d0, d0 + rgbStride);
            }
        });
        PrintRate(full ? "bands 9 -> 0" : "bands 8 -> 0", ms);
    }
}

} // namespace

int main(int argc, char** argv)
{
    DetectCpuFeatures();
    bench::SwscaleSession swscale;
    const int onlySource = argc > 1 ? std::atoi(argv[1]) : -1;
    {
        std::vector<uint8_t> src(size_t(kWidth) * kHeight * 4, 1), dst(src.size());
        PrintRate("memcpy 32-bit image", bench::MedianMs(kRepetitions, [&] {
                      std::memcpy(dst.data(), src.data(), src.size());
                      bench::KeepAlive(dst[0]);
                  }));
    }

    for (int s = 0; s <= 10; ++s) {
        if (onlySource >= 0 && s != onlySource)
            continue;
        LImage source;
        source.Create(s, kWidth, kHeight);
        if (!source.IsValid())
            continue;
        FillNoise(source);
        for (int d = 0; d <= 10; ++d) {
            PixelConverter convert = GetPixelConverter(s, d);
            if (!convert)
                continue;
            LImage destination;
            destination.Create(d, kWidth, kHeight);
            bool ok = true;
            double ms = bench::MedianMs(kRepetitions, [&] {
                ok = convert(destination, source) && ok;
                bench::KeepAlive(destination.storage);
            });
            char name[64];
            std::snprintf(name, sizeof(name), "image %d -> %d%s", s, d, ok ? "" : " (failed)");
            std::printf("%-32s %9.1f Mpixel/s  %8.2f ms", name, kMegapixels / (ms / 1000.0), ms);
            bench::EndLineWithPeer("swscale", SwscaleMs(source, destination), ms);
        }
    }

    const int rectPairs[][2] = {{0, 1}, {1, 0}, {0, 5}, {0, 2}, {2, 0}, {6, 3}};
    for (const auto& pair : rectPairs) {
        if (onlySource >= 0 && pair[0] != onlySource)
            continue;
        LImage source, destination;
        source.Create(pair[0], kWidth, kHeight);
        destination.Create(pair[1], kWidth, kHeight);
        FillNoise(source);
        LNullTaskContext task;
        RectPixelConverter convert = GetRectPixelConverter(pair[0], pair[1]);
        double ms = bench::MedianMs(kRepetitions, [&] {
            ImagePixelIterator from, to;
            from.Init(source, 0);
            to.Init(destination, 0);
            convert(from, to, &task, kWidth, kHeight);
            bench::KeepAlive(destination.storage);
        });
        char name[64];
        std::snprintf(name, sizeof(name), "rect %d -> %d", pair[0], pair[1]);
        PrintRate(name, ms);
    }
    RunBanded(onlySource);
    return 0;
}
