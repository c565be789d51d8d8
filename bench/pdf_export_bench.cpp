// Writing a drawing as PDF through PdfExportTarget: the 10,000 mixed shapes of raster_target_bench
// (filled and outlined rectangles and ellipses, lines, rectangles with linear gradients, from the same
// generator and seed) and a page of text (60 lines of 80 characters in Liberation Sans, embedded as a
// subset), at 1920 x 1080, into a file. Writes the shapes and lines as pdf_export_shapes.txt for the peer,
// python3-cairo writing the same drawing through a PDFSurface, timed natively:
//   scripts/wine-exec.sh build/x64/bench/pdf_export_bench.exe         (writes the list, times ours)
//   /usr/bin/python3 bench/pdf_export_cairo.py pdf_export_shapes.txt
//   scripts/wine-exec.sh build/x64/bench/pdf_export_bench.exe --cairo-peer-ms=T
// Ours is the target's construction, the drawing and WriteFile (best of five); cairo's the surface, the
// drawing and finishing the file (best of five). The ratio is cairo / ours (above 1: we are faster).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "codecs/ImageFileCodecs.h"
#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "targets/pdf/PdfExportTarget.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kShapes = 10000;
constexpr int kTextLines = 60;

enum Kind { Rect, Ellipse, Line, Gradient };

struct Shape {
    Kind kind;
    float x, y, w, h; // box, or the two end points of a line
    LColor fill, stroke;
    float strokeWidth;
    LPointF from, to; // gradient points in box units
    uint8_t alpha;
};

// The generator of raster_target_bench, so both programs draw the same shapes.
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
    for (int i = 0; i < kShapes; ++i) {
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

std::wstring TextLine(int index)
{
    std::wstring line;
    const wchar_t* words[] = {L"quorvel ", L"draws ", L"vector ", L"shapes ", L"and ", L"text ", L"into ", L"files "};
    for (int word = index; line.size() < 80; ++word)
        line += words[word % 8];
    return line.substr(0, 80);
}

uint32_t Hex(LColor c)
{
    return (c.colour & 0xFF) << 24 | ((c.colour >> 8) & 0xFF) << 16 | ((c.colour >> 16) & 0xFF) << 8 | c.alpha;
}

bool WriteList(const std::vector<Shape>& shapes)
{
    FILE* list = std::fopen("pdf_export_shapes.txt", "wb");
    if (!list)
        return false;
    for (const Shape& s : shapes) {
        switch (s.kind) {
        case Rect:
        case Ellipse:
            std::fprintf(list, "%s %.3f %.3f %.3f %.3f %08x %08x %.3f\n", s.kind == Rect ? "rect" : "ellipse", s.x, s.y,
                         s.w, s.h, Hex(s.fill), Hex(s.stroke), s.strokeWidth);
            break;
        case Line:
            std::fprintf(list, "line %.3f %.3f %.3f %.3f %08x %.3f\n", s.x, s.y, s.w, s.h, Hex(s.stroke),
                         s.strokeWidth);
            break;
        case Gradient:
            std::fprintf(list, "gradient %.3f %.3f %.3f %.3f %08x %08x %.4f %.4f %.4f %.4f %d\n", s.x, s.y, s.w, s.h,
                         Hex(s.fill), Hex(s.stroke), s.from.x, s.from.y, s.to.x, s.to.y, s.alpha);
            break;
        }
    }
    for (int i = 0; i < kTextLines; ++i)
        std::fprintf(list, "text 40 %d 16 %ls\n", 20 + i * 17, TextLine(i).c_str());
    return std::fclose(list) == 0;
}

// The records the elements would hand the target, made once so that only the export is timed.
struct Prepared {
    std::vector<RectRecord> rects;
    std::vector<PaintValue> fills;
    std::vector<PaintValue> lines;
    std::vector<std::wstring> text;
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
    }
    for (int i = 0; i < kTextLines; ++i)
        prepared.text.push_back(TextLine(i));
}

enum class Stop { AfterDrawing, AfterWriting };

int Export(const std::vector<Shape>& shapes, Prepared& prepared, bool withShapes, bool withText,
           Stop stop = Stop::AfterWriting)
{
    PdfExportTarget target(kWidth, kHeight, 72);
    int status = 0, failures = 0;
    for (size_t i = 0; withShapes && i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        switch (s.kind) {
        case Rect:
        case Gradient:
            target.FillRect(&status, nullptr, &prepared.rects[i]);
            break;
        case Ellipse:
            target.FillEllipse(&status, nullptr, &prepared.rects[i]);
            break;
        case Line:
            target.DrawLine(&status, nullptr, s.strokeWidth, &prepared.lines[i], 0, 0, 0, s.x, s.y, s.w, s.h);
            break;
        }
        failures += status != 0;
    }
    FillRecord text;
    text.Init();
    text.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    for (int i = 0; withText && i < kTextLines; ++i) {
        text.bounds = {40.0f, 20.0f + i * 17, 1880.0f, 37.0f + i * 17};
        target.DrawText(&status, nullptr, prepared.text[i].c_str(), 16, false, false, false, L"Liberation Sans", 0,
                        &text);
        failures += status != 0;
    }
    if (stop == Stop::AfterWriting && !target.WriteFile(L"pdf_export_ours.pdf"))
        ++failures;
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    const std::vector<Shape> shapes = MakeShapes();
    if (!WriteList(shapes)) {
        std::printf("cannot write the shape list\n");
        return 1;
    }
    Prepared prepared;
    Prepare(shapes, prepared);
    int failures = 0;
    // The best of five runs, as the peer script gives cairo's.
    const double ms = bench::BestMs(5, [&] { failures = Export(shapes, prepared, true, true); });
    std::printf("PdfExportTarget: %d shapes and %d lines of text at %d x %d  %9.1f ms  (%d not written)\n", kShapes,
                kTextLines, kWidth, kHeight, ms, failures);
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
