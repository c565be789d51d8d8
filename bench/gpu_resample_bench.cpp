// Resampling a 6000 x 4000 image to 1920 x 1280 and turning it by 30 degrees, on the GPU path and
// the processor path. Run under the X display of the test session (a device needs one). The picture
// is written as gpu_resample_bench.ppm into the current folder for ImageMagick's convert, timed
// natively (best of three) on the same pixels, less the time of reading the file alone:
//   convert gpu_resample_bench.ppm null:                                        (reading: R)
//   convert gpu_resample_bench.ppm -filter Catrom -resize 1920x1280 null:       (--resize-peer-ms=T-R)
//   convert gpu_resample_bench.ppm -background none -rotate 30 null:            (--rotate-peer-ms=T-R)
//   scripts/wine-exec.sh build/x64/bench/gpu_resample_bench.exe --resize-peer-ms=T --rotate-peer-ms=T
// Each line then shows convert's time and convert / ours.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <functional>

#include "BenchHarness.h"
#include "codecs/raster/PnmCodec.h"
#include "foundation/streams/LFileWriteStream.h"
#include "imaging/gpu/GpuDevice.h"
#include "imaging/gpu/GpuResample.h"
#include "imaging/LImage.h"
#include "imaging/interop/DibCodec.h"
#include "graphics/ImageDrawingScaler.h"

namespace {

// Times `body` (median of `repetitions`) and prints its line with convert's time when it was given.
void Measure(const char* name, int repetitions, double peerMs, const std::function<void()>& body)
{
    const double ms = bench::MedianMs(repetitions, body);
    std::printf("%-40s %10.3f ms", name, ms);
    bench::EndLineWithPeer("convert", peerMs, ms);
}

// The picture as a binary PPM, for the peer to read the very same pixels.
bool WritePpm(const wchar_t* path, LImage& image)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LFileWriteStream stream;
    stream.Attach(file);
    DibFileSink sink(stream);
    return EncodePnm(image, PnmEncodeOptions(), sink, nullptr) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    LImage source;
    source.Create(0, 6000, 4000);
    for (int32_t y = 0; y < 4000; ++y) {
        uint8_t* row = source.GetPixels() + size_t(source.rowStride0) * y;
        for (int32_t x = 0; x < 6000; ++x) {
            row[4 * x] = uint8_t(x);
            row[4 * x + 1] = uint8_t(y);
            row[4 * x + 2] = uint8_t(x ^ y);
            row[4 * x + 3] = 255;
        }
    }
    if (!WritePpm(L"gpu_resample_bench.ppm", source))
        std::printf("cannot write gpu_resample_bench.ppm\n");
    const double resizePeerMs = bench::Option(argc, argv, "--resize-peer-ms");
    const double rotatePeerMs = bench::Option(argc, argv, "--rotate-peer-ms");
    if (LGpuDevice::IsAvailable()) {
        LImage onGpu;
        onGpu.UploadFrom(source, nullptr);
        Measure("GPU resize 6000x4000 -> 1920x1280", 5, resizePeerMs, [&] {
            LImage out;
            ResizeOnGpu(out, onGpu, 1920, 1280);
            out.GetPixels(); // the read-back is part of the work
            bench::KeepAlive(out);
        });
    } else {
        std::printf("no GPU device: run under an X display\n");
    }
    // The processor path of the best-quality scaling: GDI+ high-quality bicubic drawing.
    InstallImageDrawingScaler();
    Measure("CPU resize 6000x4000 -> 1920x1280 (GDI+ bicubic)", 3, resizePeerMs, [&] {
        LImage out;
        out.Create(0, 1920, 1280);
        LImage::ScaleWithBestMethod(out, source);
        bench::KeepAlive(out);
    });
    Measure("CPU rotate 6000x4000 by 30 degrees", 3, rotatePeerMs, [&] {
        LImage out;
        LImage::RotateSilently(source, 30.0 / 360.0, out);
        bench::KeepAlive(out);
    });
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
