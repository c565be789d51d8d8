// The raster target's effects on a 4000 x 3000 shape (a filled polygon) at 4400 x 3400: drop shadow
// (softness 15: blur radius 113), bevel (size 10) and outer glow (size 10), each the whole operation
// through RasterTarget. Beside ImageMagick on the same picture, timed natively by
// bench/effects-bench.sh: "-shadow 75x113", "-blur 0x10 -shade 45x45" and "-blur 0x10" on the
// shape's PNG, less the time convert takes to read it. Each ratio is peer / ours (above 1: we are
// faster). Last, the blur of an editor-sized shape's shadow on the processors beside the GPU blur of the
// same image and the GPU's detection on its first use (run it on a display, where Direct3D works).
//   scripts/wine-exec.sh build/x64/bench/effects_bench.exe --write-shape   (writes effects_bench_shape.png)
//   bench/effects-bench.sh                                                 (both, with the ratios)
//   scripts/wine-exec.sh build/x64/bench/effects_bench.exe --editor-shape  (the editor-sized shadow only)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchHarness.h"
#include "codecs/ImageFileCodecs.h"
#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/gpu/GpuDevice.h"
#include "targets/raster/RasterEffectBlur.h"
#include "targets/raster/RasterTarget.h"

#include <chrono>

namespace {

constexpr int kWidth = 4400;
constexpr int kHeight = 3400;
constexpr int kRuns = 3;

// A 4000 x 3000 octagon (corners cut by 400) at (200, 200).
void ShapePoints(LPointF* points)
{
    const float l = 200, t = 200, r = 4200, b = 3200, c = 400;
    const LPointF corners[8] = {{l + c, t}, {r - c, t}, {r, t + c}, {r, b - c},
                                {r - c, b}, {l + c, b}, {l, b - c}, {l, t + c}};
    std::memcpy(points, corners, sizeof(corners));
}

std::unique_ptr<RasterTarget> Cleared()
{
    auto target = std::make_unique<RasterTarget>(kWidth, kHeight);
    int status = 0;
    target->DrawBackground(&status, 0);
    return target;
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    InstallImageFileCodecs();
    LPointF points[8];
    ShapePoints(points);
    LRectF box{200, 200, 4200, 3200};
    PaintValue fill = PaintValue::FromColour(LColor{0x3060C0, 255});
    FillRecord record;
    record.Init();
    record.fill = &fill;
    record.strokeWidth = 0.0f;
    record.bounds = box;

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write-shape") == 0) {
            auto target = Cleared();
            int status = 0;
            target->FillPolygon(&status, nullptr, &record, points, 8);
            const bool written = target->WriteFile(L"effects_bench_shape.png");
            std::printf("effects_bench_shape.png %s\n", written ? "written" : "NOT written");
            Gdiplus::GdiplusShutdown(token);
            return written ? 0 : 1;
        }
    }

    // "--editor-shape" times the editor-sized shadow alone (the large effects take minutes where the GPU is
    // a software renderer).
    bool editorShapeOnly = false;
    for (int i = 1; i < argc; ++i)
        editorShapeOnly = editorShapeOnly || std::strcmp(argv[i], "--editor-shape") == 0;
    double ms = 0.0;
    if (!editorShapeOnly) {
        std::printf("effects of a 4000 x 3000 shape at %d x %d (machine shared and loaded)\n", kWidth, kHeight);
        ShadowStyle shadow; // softness 15: radius round(3000 x 15 x 0.0025) = 113
        shadow.offsetX = 0;
        shadow.offsetY = 0;
        std::unique_ptr<RasterTarget> target;
        auto prepare = [&] { target = Cleared(); };
        ms = bench::BestMs(kRuns, prepare, [&] {
            int status = 0;
            target->CastPolygonShadow(&status, nullptr, points, 8, &box, 0.0f, true, &shadow);
        });
        std::printf("%-34s %10.1f ms", "drop shadow (radius 113)", ms);
        bench::EndLineWithPeer("convert -shadow", bench::Option(argc, argv, "--magick-shadow-ms"), ms);

        float bevel = 10.0f;
        ms = bench::BestMs(kRuns, prepare, [&] {
            int status = 0;
            target->BevelFilledPolygon(&status, nullptr, 0.0f, &fill, &fill, points, 8, &box, &bevel);
        });
        std::printf("%-34s %10.1f ms", "bevel (size 10)", ms);
        bench::EndLineWithPeer("convert -shade", bench::Option(argc, argv, "--magick-bevel-ms"), ms);

        GlowStyle glow;
        glow.size = 10.0f;
        ms = bench::BestMs(kRuns, prepare, [&] {
            int status = 0;
            if (DrawTarget* child = target->BeginOuterGlow(glow)) {
                child->FillPolygon(&status, nullptr, &record, points, 8);
                target->EndOuterGlow(&status, nullptr);
            }
        });
        std::printf("%-34s %10.1f ms", "outer glow (size 10)", ms);
        bench::EndLineWithPeer("convert -blur", bench::Option(argc, argv, "--magick-glow-ms"), ms);
        bench::KeepAlive(target);
        target.reset();
    }

    // The shadow of a 400 x 300 ellipse on a page (softness 15: radius 11), the size an editor's shape
    // has: its 446 x 346 work image blurred on the processors, which the effects use at this size, beside
    // the GPU blur (when a device is) and the GPU's first use in the process (the device's detection).
    LImage work;
    work.Create(kPixelFormatBGRA32, 446, 346);
    auto fillWork = [&] {
        work.Fill(0);
        for (int y = 46; y < 300; ++y)
            std::memset(work.GetPixels() + static_cast<size_t>(y) * work.rowStride0 + 46 * 4, 0xC0, 354 * 4);
    };
    SetEffectGpuBlurForTesting(false);
    ms = bench::BestMs(kRuns, fillWork, [&] { BlurEffectImage(work, 11.0f, nullptr, 0.0, 1.0); });
    SetEffectGpuBlurForTesting(true);
    const auto start = std::chrono::steady_clock::now();
    const bool gpu = LGpuDevice::IsAvailable();
    const double detectMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-34s %10.1f ms", "shadow blur of a 400 x 300 shape", ms);
    if (gpu) {
        LNullTaskContext task;
        const double gpuMs = bench::BestMs(kRuns, fillWork, [&] {
            LImage blurred;
            if (LImage::BlurOnGpu(work, &task, blurred, 44.0f) == 0 && blurred.IsGpuHeld())
                blurred.DownloadFromGpu();
        });
        bench::EndLineWithPeer("GPU blur", gpuMs, ms);
        std::printf("%-34s %10.1f ms\n", "GPU detection (first use)", detectMs);
    } else {
        std::printf("  (no GPU device here)\n");
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
