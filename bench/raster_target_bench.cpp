// Drawing 10,000 mixed shapes (filled and outlined rectangles and ellipses, lines, rectangles with
// linear gradients) at 1920 x 1080 through RasterTarget. Writes the same shapes into the current folder
// as raster_bench_shapes.svg (for rsvg-convert) and raster_bench_shapes.txt (for cairo), whose times
// bench/raster_target_peers.py measures natively and prints as options for a second run:
//   scripts/wine-exec.sh build/x64/bench/raster_target_bench.exe [--shapes=N]   (writes the files, times ours)
//   bench/raster_target_peers.py raster_bench_shapes.txt raster_bench_shapes.svg
//   scripts/wine-exec.sh build/x64/bench/raster_target_bench.exe --cairo-peer-ms=T --rsvg-peer-ms=T
// Ours is the target's construction and the drawing; cairo's the surface and the drawing; rsvg-convert's
// the whole program (reading, drawing, PNG). Each ratio is peer / ours (above 1: we are faster). The
// picture drawn is saved as raster_bench_ours.png, which the peer script compares with both peers'.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "ExportBenchScene.h"
#include "codecs/ImageFileCodecs.h"
#include "targets/raster/RasterTarget.h"

namespace {

using scene::Shape;

int g_shapes = scene::kShapes; // --shapes=N

std::string SvgColour(const char* what, LColor c)
{
    char text[80];
    std::snprintf(text, sizeof(text), "%s=\"#%02x%02x%02x\" %s-opacity=\"%.4f\"", what, c.colour & 0xFF,
                  (c.colour >> 8) & 0xFF, (c.colour >> 16) & 0xFF, what, c.alpha / 255.0);
    return text;
}

// The shapes as an SVG document for rsvg-convert.
bool WriteSvg(const std::vector<Shape>& shapes)
{
    FILE* svg = std::fopen("raster_bench_shapes.svg", "wb");
    if (!svg)
        return false;
    std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">\n", scene::kWidth,
                 scene::kHeight);
    int index = 0;
    for (const Shape& s : shapes) {
        ++index;
        switch (s.kind) {
        case scene::Rect:
        case scene::Ellipse:
            if (s.kind == scene::Rect)
                std::fprintf(svg, "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\"", s.x, s.y, s.w, s.h);
            else
                std::fprintf(svg, "<ellipse cx=\"%.3f\" cy=\"%.3f\" rx=\"%.3f\" ry=\"%.3f\"", s.x + s.w / 2,
                             s.y + s.h / 2, s.w / 2, s.h / 2);
            std::fprintf(svg, " %s %s stroke-width=\"%.3f\"/>\n", SvgColour("fill", s.fill).c_str(),
                         SvgColour("stroke", s.stroke).c_str(), s.strokeWidth);
            break;
        case scene::Line:
            std::fprintf(svg, "<line x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\" %s stroke-width=\"%.3f\"/>\n", s.x,
                         s.y, s.w, s.h, SvgColour("stroke", s.stroke).c_str(), s.strokeWidth);
            break;
        case scene::Gradient:
            std::fprintf(svg,
                         "<linearGradient id=\"g%d\" x1=\"%.4f\" y1=\"%.4f\" x2=\"%.4f\" y2=\"%.4f\" "
                         "spreadMethod=\"reflect\"><stop offset=\"0\" stop-color=\"#%06x\" stop-opacity=\"%.4f\"/>"
                         "<stop offset=\"1\" stop-color=\"#%06x\" stop-opacity=\"%.4f\"/></linearGradient>\n",
                         index, s.from.x, s.from.y, s.to.x, s.to.y, scene::Hex(s.fill) >> 8, s.alpha / 255.0,
                         scene::Hex(s.stroke) >> 8, s.alpha / 255.0);
            std::fprintf(svg, "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" fill=\"url(#g%d)\"/>\n", s.x,
                         s.y, s.w, s.h, index);
            break;
        }
    }
    std::fprintf(svg, "</svg>\n");
    return std::fclose(svg) == 0;
}

// Draws the shapes of one kind, or all of them for a kind of -1; saves the picture when a path is given.
int Draw(const std::vector<Shape>& shapes, scene::Prepared& prepared, int only = -1, const wchar_t* savePath = nullptr)
{
    RasterTarget target(scene::kWidth, scene::kHeight);
    const int failures = scene::DrawShapes(target, shapes, prepared, only);
    bench::KeepAlive(target.GetImage());
    if (savePath && !target.WriteFile(savePath))
        std::printf("cannot write %ls\n", savePath);
    return failures;
}

// Draws all the shapes into one target, timing each quarter of them in turn: the cost per shape of the
// last quarter against the first tells whether a shape costs more as the picture fills.
void PrintQuarters(const std::vector<Shape>& shapes, scene::Prepared& prepared)
{
    RasterTarget target(scene::kWidth, scene::kHeight);
    const size_t quarter = shapes.size() / 4;
    std::printf("  us a shape by quarter:");
    for (size_t part = 0; part < 4 && quarter > 0; ++part) {
        int status = 0;
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = part * quarter; i < (part + 1) * quarter; ++i) {
            const Shape& s = shapes[i];
            if (s.kind == scene::Rect || s.kind == scene::Gradient)
                target.FillRect(&status, nullptr, &prepared.rects[i]);
            else if (s.kind == scene::Ellipse)
                target.FillEllipse(&status, nullptr, &prepared.rects[i]);
            else
                target.DrawLine(&status, nullptr, s.strokeWidth, &prepared.lines[i], 0, 0, 0, s.x, s.y, s.w, s.h);
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::printf(" %.1f", us / double(quarter));
    }
    std::printf("\n");
    bench::KeepAlive(target.GetImage());
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    if (const double shapesOption = bench::Option(argc, argv, "--shapes"); shapesOption >= 1)
        g_shapes = int(shapesOption);
    const std::vector<Shape> shapes = scene::MakeShapes(g_shapes);
    if (!scene::WriteList("raster_bench_shapes.txt", shapes, 0) || !WriteSvg(shapes)) {
        std::printf("cannot write the shape files\n");
        return 1;
    }
    scene::Prepared prepared;
    scene::Prepare(shapes, 0, prepared);
    // Our picture for the peer script to compare with the peers' pictures.
    InstallImageFileCodecs();
    Draw(shapes, prepared, -1, L"raster_bench_ours.png");
    int failures = 0;
    const double ms = bench::MedianMs(5, [&] { failures = Draw(shapes, prepared); });
    std::printf("RasterTarget: %d shapes at %d x %d  %9.1f ms, %.1f us a shape  (%d not drawn)\n", g_shapes,
                scene::kWidth, scene::kHeight, ms, 1000.0 * ms / g_shapes, failures);
    PrintQuarters(shapes, prepared);
    const char* names[] = {"rectangles", "ellipses", "lines", "gradients"};
    for (int kind = scene::Rect; kind <= scene::Gradient; ++kind) {
        const double part = bench::MedianMs(3, [&] { Draw(shapes, prepared, kind); });
        std::printf("  %-12s %9.1f ms\n", names[kind], part);
    }
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    const double rsvgMs = bench::Option(argc, argv, "--rsvg-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo        %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    if (rsvgMs > 0)
        std::printf("rsvg-convert %9.1f ms  rsvg-convert / ours %.2f\n", rsvgMs, rsvgMs / ms);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
