// Resampling a 6000 x 4000 image to 1920 x 1280 and turning it by 30 degrees, on the GPU path and
// the processor path. Run under the X display of the test session (a device needs one); compare with
//   convert in.png -filter Catrom -resize 1920x1280 out.png
//   convert in.png -background none -rotate 30 out.png
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "BenchHarness.h"
#include "imaging/gpu/GpuDevice.h"
#include "imaging/gpu/GpuResample.h"
#include "imaging/LImage.h"
#include "ui/graphics/ImageDrawingScaler.h"

int main()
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
    if (LGpuDevice::IsAvailable()) {
        LImage onGpu;
        onGpu.UploadFrom(source, nullptr);
        bench::Report("GPU resize 6000x4000 -> 1920x1280", 5, 0, [&] {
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
    bench::Report("CPU resize 6000x4000 -> 1920x1280 (GDI+ bicubic)", 3, 0, [&] {
        LImage out;
        out.Create(0, 1920, 1280);
        LImage::ScaleWithBestMethod(out, source);
        bench::KeepAlive(out);
    });
    bench::Report("CPU rotate 6000x4000 by 30 degrees", 3, 0, [&] {
        LImage out;
        LImage::RotateSilently(source, 30.0 / 360.0, out);
        bench::KeepAlive(out);
    });
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
