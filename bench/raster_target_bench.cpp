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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "codecs/ImageFileCodecs.h"
#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "targets/raster/RasterTarget.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
int g_shapes = 10000; // --shapes=N

enum Kind { Rect, Ellipse, Line, Gradient };

struct Shape {
    Kind kind;
    float x, y, w, h; // box, or the two end points of a line
    LColor fill, stroke;
    float strokeWidth;
    LPointF from, to; // gradient points in box units
    uint8_t alpha;
};

class Random {
public:
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    float Between(float low, float high) { return low + (high - low) * (Next() % 10000) / 10000.0f; }
    LColor Colour(uint8_t alpha) { return LColor{Next() & 0xFFFFFF, alpha}; }

private:
    uint32_t m_state = 12345;
};

std::vector<Shape> MakeShapes()
{
    Random random;
    std::vector<Shape> shapes;
    for (int i = 0; i < g_shapes; ++i) {
        Shape s{};
        s.kind = static_cast<Kind>(i % 4);
        s.x = random.Between(-50, kWidth);
        s.y = random.Between(-50, kHeight);
        s.w = random.Between(8, 220);
        s.h = random.Between(8, 160);
        s.fill = random.Colour(i % 3 == 0 ? 160 : 255);
        s.stroke = random.Colour(255);
        s.strokeWidth = random.Between(1, 6);
        if (s.kind == Line) {
            s.w = s.x + random.Between(-200, 200);
            s.h = s.y + random.Between(-200, 200);
        }
        if (s.kind == Gradient) {
            s.from = {random.Between(0, 0.5f), random.Between(0, 0.5f)};
            s.to = {random.Between(0.5f, 1), random.Between(0.5f, 1)};
            s.alpha = static_cast<uint8_t>(128 + random.Next() % 128);
        }
        shapes.push_back(s);
    }
    return shapes;
}

uint32_t Hex(LColor c)
{
    return (c.colour & 0xFF) << 24 | ((c.colour >> 8) & 0xFF) << 16 | ((c.colour >> 16) & 0xFF) << 8 | c.alpha;
}

std::string SvgColour(const char* what, LColor c)
{
    char text[80];
    std::snprintf(text, sizeof(text), "%s=\"#%02x%02x%02x\" %s-opacity=\"%.4f\"", what, c.colour & 0xFF,
                  (c.colour >> 8) & 0xFF, (c.colour >> 16) & 0xFF, what, c.alpha / 255.0);
    return text;
}

bool WriteFiles(const std::vector<Shape>& shapes)
{
    FILE* list = std::fopen("raster_bench_shapes.txt", "wb");
    FILE* svg = std::fopen("raster_bench_shapes.svg", "wb");
    if (!list || !svg) {
        if (list)
            std::fclose(list);
        if (svg)
            std::fclose(svg);
        return false;
    }
    std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">\n", kWidth, kHeight);
    int index = 0;
    for (const Shape& s : shapes) {
        ++index;
        switch (s.kind) {
        case Rect:
        case Ellipse:
            std::fprintf(list, "%s %.3f %.3f %.3f %.3f %08x %08x %.3f\n", s.kind == Rect ? "rect" : "ellipse", s.x, s.y,
                         s.w, s.h, Hex(s.fill), Hex(s.stroke), s.strokeWidth);
            if (s.kind == Rect)
                std::fprintf(svg, "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\"", s.x, s.y, s.w, s.h);
            else
                std::fprintf(svg, "<ellipse cx=\"%.3f\" cy=\"%.3f\" rx=\"%.3f\" ry=\"%.3f\"", s.x + s.w / 2,
                             s.y + s.h / 2, s.w / 2, s.h / 2);
            std::fprintf(svg, " %s %s stroke-width=\"%.3f\"/>\n", SvgColour("fill", s.fill).c_str(),
                         SvgColour("stroke", s.stroke).c_str(), s.strokeWidth);
            break;
        case Line:
            std::fprintf(list, "line %.3f %.3f %.3f %.3f %08x %.3f\n", s.x, s.y, s.w, s.h, Hex(s.stroke),
                         s.strokeWidth);
            std::fprintf(svg, "<line x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\" %s stroke-width=\"%.3f\"/>\n", s.x,
                         s.y, s.w, s.h, SvgColour("stroke", s.stroke).c_str(), s.strokeWidth);
            break;
        case Gradient:
            std::fprintf(list, "gradient %.3f %.3f %.3f %.3f %08x %08x %.4f %.4f %.4f %.4f %d\n", s.x, s.y, s.w, s.h,
                         Hex(s.fill), Hex(s.stroke), s.from.x, s.from.y, s.to.x, s.to.y, s.alpha);
            std::fprintf(svg,
                         "<linearGradient id=\"g%d\" x1=\"%.4f\" y1=\"%.4f\" x2=\"%.4f\" y2=\"%.4f\" "
                         "spreadMethod=\"reflect\"><stop offset=\"0\" stop-color=\"#%06x\" stop-opacity=\"%.4f\"/>"
                         "<stop offset=\"1\" stop-color=\"#%06x\" stop-opacity=\"%.4f\"/></linearGradient>\n",
                         index, s.from.x, s.from.y, s.to.x, s.to.y, Hex(s.fill) >> 8, s.alpha / 255.0,
                         Hex(s.stroke) >> 8, s.alpha / 255.0);
            std::fprintf(svg, "<rect x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" fill=\"url(#g%d)\"/>\n", s.x,
                         s.y, s.w, s.h, index);
            break;
        }
    }
    std::fprintf(svg, "</svg>\n");
    const bool listClosed = std::fclose(list) == 0;
    return std::fclose(svg) == 0 && listClosed;
}

// The records the elements would hand the target, made once so that only the drawing is timed.
struct Prepared {
    std::vector<RectRecord> rects;
    std::vector<FillRecord> ellipses;
    std::vector<PaintValue> fills;
    std::vector<PaintValue> lines;
};

void Prepare(const std::vector<Shape>& shapes, Prepared& prepared)
{
    prepared.fills.reserve(shapes.size());
    for (const Shape& s : shapes) {
        if (s.kind == Gradient) {
            GradientStyle gradient;
            gradient.Init(s.from, s.to, s.fill, s.stroke);
            gradient.alpha = s.alpha;
            prepared.fills.push_back(PaintValue::FromGradient(gradient));
        } else {
            prepared.fills.push_back(PaintValue::FromColour(s.fill));
        }
        prepared.lines.push_back(PaintValue::FromColour(s.stroke));
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        RectRecord record;
        record.Init();
        record.bounds = {s.x, s.y, s.x + s.w, s.y + s.h};
        record.fill = &prepared.fills[i];
        record.stroke = PaintValue::FromColour(s.stroke);
        record.strokeWidth = s.kind == Gradient ? 0.0f : s.strokeWidth;
        prepared.rects.push_back(record);
        prepared.ellipses.push_back(record);
    }
}

// Draws the shapes of one kind, or all of them for a kind of -1; saves the picture when a path is given.
int Draw(const std::vector<Shape>& shapes, Prepared& prepared, int only = -1, const wchar_t* savePath = nullptr)
{
    RasterTarget target(kWidth, kHeight);
    int status = 0, failures = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        if (only >= 0 && s.kind != only)
            continue;
        switch (s.kind) {
        case Rect:
        case Gradient:
            target.FillRect(&status, nullptr, &prepared.rects[i]);
            break;
        case Ellipse:
            target.FillEllipse(&status, nullptr, &prepared.ellipses[i]);
            break;
        case Line:
            target.DrawLine(&status, nullptr, s.strokeWidth, &prepared.lines[i], 0, 0, 0, s.x, s.y, s.w, s.h);
            break;
        }
        failures += status != 0;
    }
    bench::KeepAlive(target.GetImage());
    if (savePath && !target.WriteFile(savePath))
        std::printf("cannot write %ls\n", savePath);
    return failures;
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
    const std::vector<Shape> shapes = MakeShapes();
    if (!WriteFiles(shapes)) {
        std::printf("cannot write the shape files\n");
        return 1;
    }
    Prepared prepared;
    Prepare(shapes, prepared);
    // Our picture for the peer script to compare with the peers' pictures.
    InstallImageFileCodecs();
    Draw(shapes, prepared, -1, L"raster_bench_ours.png");
    int failures = 0;
    const double ms = bench::MedianMs(5, [&] { failures = Draw(shapes, prepared); });
    std::printf("RasterTarget: %d shapes at %d x %d  %9.1f ms, %.1f us a shape  (%d not drawn)\n", g_shapes, kWidth,
                kHeight, ms, 1000.0 * ms / g_shapes, failures);
    const char* names[] = {"rectangles", "ellipses", "lines", "gradients"};
    for (int kind = Rect; kind <= Gradient; ++kind) {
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
