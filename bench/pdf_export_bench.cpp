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
    std::vector<scene::Shape> shapes;
    scene::Prepared prepared;
    if (!scene::MakeScene("pdf_export_shapes.txt", scene::kTextLines, shapes, prepared))
        return 1;
    const double ms = scene::TimeExportWithText("PdfExportTarget", [&](bool withShapes, bool withText) {
        return Export(shapes, prepared, withShapes, withText);
    });
    const double drawMs = bench::BestMs(5, [&] { Export(shapes, prepared, true, true, Stop::AfterDrawing); });
    std::printf("  of the whole: drawing into the file %.1f ms, finishing it (fonts, tables) %.1f ms\n", drawMs,
                ms - drawMs);
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo PDFSurface %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    return 0;
}
