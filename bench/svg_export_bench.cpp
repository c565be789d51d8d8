// Writing a drawing as SVG through SvgExportTarget: the 10,000 mixed shapes of raster_target_bench
// (filled and outlined rectangles and ellipses, lines, rectangles with linear gradients, from the same
// generator and seed) and a page of text (60 lines of 80 characters), at 1920 x 1080, into a file.
// Writes the shapes and lines as svg_export_shapes.txt for the peer, python3-cairo writing the same
// drawing through an SVGSurface, timed natively:
//   scripts/wine-exec.sh build/x64/bench/svg_export_bench.exe         (writes the list, times ours)
//   /usr/bin/python3 bench/cairo_scene.py svg svg_export_shapes.txt
//   scripts/wine-exec.sh build/x64/bench/svg_export_bench.exe --cairo-peer-ms=T
// Ours is the target's construction, the drawing and WriteFile (best of five); cairo's the surface, the
// drawing and finishing the file (best of five). The ratio is cairo / ours (above 1: we are faster).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "ExportBenchScene.h"
#include "codecs/ImageFileCodecs.h"
#include "targets/svg/SvgExportTarget.h"

namespace {

enum class Stop { AfterDrawing, AfterSerialising, AfterWriting };

int Export(const std::vector<scene::Shape>& shapes, scene::Prepared& prepared, bool withShapes, bool withText,
           Stop stop = Stop::AfterWriting)
{
    SvgExportTarget target(scene::kWidth, scene::kHeight);
    target.BeginLayerGroup(L"Layer");
    int failures = 0;
    if (withShapes)
        failures += scene::DrawShapes(target, shapes, prepared);
    if (withText)
        failures += scene::DrawText(target, prepared, L"Tahoma");
    if (stop == Stop::AfterSerialising) {
        LByteString text;
        target.Serialise(text);
        bench::KeepAlive(text.characters);
    } else if (stop == Stop::AfterWriting && !target.WriteFile(L"svg_export_ours.svg")) {
        ++failures;
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    std::vector<scene::Shape> shapes;
    scene::Prepared prepared;
    if (!scene::MakeScene("svg_export_shapes.txt", scene::kTextLines, shapes, prepared))
        return 1;
    const double ms = scene::TimeExportWithText("SvgExportTarget", [&](bool withShapes, bool withText) {
        return Export(shapes, prepared, withShapes, withText);
    });
    const double drawMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, true, Stop::AfterDrawing); });
    const double serialiseMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, true, Stop::AfterSerialising); });
    std::printf("  of the whole: drawing into the document %.1f ms, serialising %.1f ms, writing the file %.1f ms\n",
                drawMs, serialiseMs - drawMs, ms - serialiseMs);
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo SVGSurface %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    return 0;
}
