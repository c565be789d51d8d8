// The raster target's effects on a 4000 x 3000 shape (a filled polygon) at 4400 x 3400: drop shadow
// (softness 15: blur radius 113), bevel (size 10) and outer glow (size 10), each the whole operation
// through RasterTarget. Beside ImageMagick on the same picture, timed natively by
// bench/effects-bench.sh: "-shadow 75x113", "-blur 0x10 -shade 45x45" and "-blur 0x10" on the
// shape's PNG, less the time convert takes to read it. Each ratio is peer / ours (above 1: we are
// faster).
//   scripts/wine-exec.sh build/x64/bench/effects_bench.exe --write-shape   (writes effects_bench_shape.png)
//   bench/effects-bench.sh                                                 (both, with the ratios)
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
#include "targets/raster/RasterTarget.h"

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

    std::printf("effects of a 4000 x 3000 shape at %d x %d (machine shared and loaded)\n", kWidth, kHeight);
    ShadowStyle shadow; // softness 15: radius round(3000 x 15 x 0.0025) = 113
    shadow.offsetX = 0;
    shadow.offsetY = 0;
    std::unique_ptr<RasterTarget> target;
    auto prepare = [&] { target = Cleared(); };
    double ms = bench::BestMs(kRuns, prepare, [&] {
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
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
