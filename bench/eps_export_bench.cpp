// Writing a drawing as EPS through EpsExportTarget: the 10,000 mixed shapes of raster_target_bench
// (filled and outlined rectangles and ellipses, lines, rectangles with linear gradients, from the same
// generator and seed) at 1920 x 1080, drawn inside one layer group as a project save draws them (so the
// file also carries the layer's page image from the raster mirror), and WriteFile. Writes the shapes
// as eps_export_shapes.txt for the peer, python3-cairo writing the same drawing through an EPS
// PSSurface, timed natively:
//   scripts/wine-exec.sh build/x64/bench/eps_export_bench.exe         (writes the list, times ours)
//   /usr/bin/python3 bench/cairo_scene.py eps eps_export_shapes.txt
//   scripts/wine-exec.sh build/x64/bench/eps_export_bench.exe --cairo-peer-ms=T
// Ours is the target's construction, the drawing (the raster mirror's included) and WriteFile (best of
// five); cairo's the surface, the drawing and finishing the file (best of five). The ratio is cairo /
// ours (above 1: we are faster). The parts are printed too: the operators alone, and the page image's
// ASCII85 text.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "ExportBenchScene.h"
#include "codecs/ImageFileCodecs.h"
#include "imaging/LImage.h"
#include "targets/eps/EpsExportTarget.h"

namespace {

int Export(const std::vector<scene::Shape>& shapes, scene::Prepared& prepared, bool write)
{
    EpsExportTarget target(scene::kWidth, scene::kHeight);
    int status = 0, failures = 0;
    target.DrawBackground(&status, 0xFFFFFFFFu);
    target.BeginOpacityGroup(255);
    failures += scene::DrawShapes(target, shapes, prepared);
    target.EndOpacityGroup();
    if (write && !target.WriteFile(L"eps_export_ours.eps"))
        ++failures;
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    std::vector<scene::Shape> shapes;
    scene::Prepared prepared;
    if (!scene::MakeScene("eps_export_shapes.txt", 0, shapes, prepared))
        return 1;
    int failures = 0;
    const double ms = bench::BestMs(5, [&] { failures = Export(shapes, prepared, true); });
    std::printf("EpsExportTarget: %d shapes at %d x %d, one layer  %9.1f ms  (%d not written)\n", scene::kShapes,
                scene::kWidth, scene::kHeight, ms, failures);
    const double drawMs = bench::BestMs(5, [&] { Export(shapes, prepared, false); });
    // The page image alone: a full page of varied pixels into ASCII85 text.
    LImage page;
    page.Create(0, scene::kWidth, scene::kHeight);
    uint8_t* pixels = page.GetPixels();
    for (int y = 0; pixels && y < scene::kHeight; ++y)
        for (int x = 0; x < scene::kWidth; ++x) {
            uint8_t* p = pixels + size_t(y) * page.rowStride0 + 4 * size_t(x);
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            p[3] = 255;
        }
    const double imageMs = bench::BestMs(5, [&] {
        EpsExportTarget target(scene::kWidth, scene::kHeight);
        int status = 0;
        target.DrawImage(&status, nullptr, &page, 0, 0, scene::kWidth, scene::kHeight);
        bench::KeepAlive(&target);
    });
    std::printf("  of the whole: drawing (operators and raster mirror) %.1f ms, writing the file %.1f ms\n", drawMs,
                ms - drawMs);
    std::printf("  one page image %d x %d drawn and encoded as ASCII85  %9.1f ms (%.0f MB/s of pixels)\n",
                scene::kWidth, scene::kHeight, imageMs, scene::kWidth * double(scene::kHeight) * 4 / 1e3 / imageMs);
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo EPS PSSurface %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    return 0;
}
