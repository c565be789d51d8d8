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
    const std::vector<scene::Shape> shapes = scene::MakeShapes();
    if (!scene::WriteList("svg_export_shapes.txt", shapes, scene::kTextLines)) {
        std::printf("cannot write the shape list\n");
        return 1;
    }
    scene::Prepared prepared;
    scene::Prepare(shapes, scene::kTextLines, prepared);
    int failures = 0;
    // The best of five runs, as the peer script gives cairo's.
    const double ms = bench::BestMs(5, [&] { failures = Export(shapes, prepared, true, true); });
    std::printf("SvgExportTarget: %d shapes and %d lines of text at %d x %d  %9.1f ms  (%d not written)\n",
                scene::kShapes, scene::kTextLines, scene::kWidth, scene::kHeight, ms, failures);
    const double shapesMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, false); });
    const double textMs = bench::BestMs(5, [&] { Export(shapes, prepared, false, true); });
    const double drawMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, true, Stop::AfterDrawing); });
    const double serialiseMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, true, Stop::AfterSerialising); });
    std::printf("  shapes only  %9.1f ms\n  text only    %9.1f ms\n", shapesMs, textMs);
    std::printf("  of the whole: drawing into the document %.1f ms, serialising %.1f ms, writing the file %.1f ms\n",
                drawMs, serialiseMs - drawMs, ms - serialiseMs);
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo SVGSurface %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    return 0;
}
