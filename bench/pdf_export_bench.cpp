// Writing a drawing as PDF through PdfExportTarget: the 10,000 mixed shapes of raster_target_bench
// (filled and outlined rectangles and ellipses, lines, rectangles with linear gradients, from the same
// generator and seed) and a page of text (60 lines of 80 characters in Liberation Sans, embedded as a
// subset), at 1920 x 1080, into a file. Writes the shapes and lines as pdf_export_shapes.txt for the peer,
// python3-cairo writing the same drawing through a PDFSurface, timed natively:
//   scripts/wine-exec.sh build/x64/bench/pdf_export_bench.exe         (writes the list, times ours)
//   /usr/bin/python3 bench/cairo_scene.py pdf pdf_export_shapes.txt
//   scripts/wine-exec.sh build/x64/bench/pdf_export_bench.exe --cairo-peer-ms=T
// Ours is the target's construction, the drawing and WriteFile (best of five); cairo's the surface, the
// drawing and finishing the file (best of five). The ratio is cairo / ours (above 1: we are faster).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "ExportBenchScene.h"
#include "codecs/ImageFileCodecs.h"
#include "targets/pdf/PdfExportTarget.h"

namespace {

enum class Stop { AfterDrawing, AfterWriting };

int Export(const std::vector<scene::Shape>& shapes, scene::Prepared& prepared, bool withShapes, bool withText,
           Stop stop = Stop::AfterWriting)
{
    PdfExportTarget target(scene::kWidth, scene::kHeight, 72);
    int failures = 0;
    if (withShapes)
        failures += scene::DrawShapes(target, shapes, prepared);
    if (withText)
        failures += scene::DrawText(target, prepared, L"Liberation Sans");
    if (stop == Stop::AfterWriting && !target.WriteFile(L"pdf_export_ours.pdf"))
        ++failures;
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    const std::vector<scene::Shape> shapes = scene::MakeShapes();
    if (!scene::WriteList("pdf_export_shapes.txt", shapes, scene::kTextLines)) {
        std::printf("cannot write the shape list\n");
        return 1;
    }
    scene::Prepared prepared;
    scene::Prepare(shapes, scene::kTextLines, prepared);
    int failures = 0;
    // The best of five runs, as the peer script gives cairo's.
    const double ms = bench::BestMs(5, [&] { failures = Export(shapes, prepared, true, true); });
    std::printf("PdfExportTarget: %d shapes and %d lines of text at %d x %d  %9.1f ms  (%d not written)\n",
                scene::kShapes, scene::kTextLines, scene::kWidth, scene::kHeight, ms, failures);
    const double shapesMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, false); });
    const double textMs = bench::BestMs(5, [&] { Export(shapes, prepared, false, true); });
    const double drawMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, true, Stop::AfterDrawing); });
    std::printf("  shapes only  %9.1f ms\n  text only    %9.1f ms\n", shapesMs, textMs);
    std::printf("  of the whole: drawing into the file %.1f ms, finishing it (fonts, tables) %.1f ms\n", drawMs,
                ms - drawMs);
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo PDFSurface %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    return 0;
}
