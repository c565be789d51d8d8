// Writing a drawing as EPS through EpsExportTarget: the 10,000 mixed shapes of raster_target_bench
// (filled and outlined rectangles and ellipses, lines, rectangles with linear gradients, from the same
// generator and seed) at 1920 x 1080, drawn inside one layer group as a project save draws them (so the
// file also carries the layer's page image from the raster mirror), and WriteFile. Writes the shapes
// as eps_export_shapes.txt for the peer, python3-cairo writing the same drawing through an EPS
// PSSurface, timed natively:
//   scripts/wine-exec.sh build/x64/bench/eps_export_bench.exe         (writes the list, times ours)
//   /usr/bin/python3 bench/eps_export_cairo.py eps_export_shapes.txt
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
#include "codecs/ImageFileCodecs.h"
#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "imaging/LImage.h"
#include "targets/eps/EpsExportTarget.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kShapes = 10000;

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

uint32_t Hex(LColor c)
{
    return (c.colour & 0xFF) << 24 | ((c.colour >> 8) & 0xFF) << 16 | ((c.colour >> 16) & 0xFF) << 8 | c.alpha;
}

bool WriteList(const std::vector<Shape>& shapes)
{
    FILE* list = std::fopen("eps_export_shapes.txt", "wb");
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
    return std::fclose(list) == 0;
}

// The records the elements would hand the target, made once so that only the export is timed.
struct Prepared {
    std::vector<RectRecord> rects;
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
    }
}

int Export(const std::vector<Shape>& shapes, Prepared& prepared, bool write)
{
    EpsExportTarget target(kWidth, kHeight);
    int status = 0, failures = 0;
    target.DrawBackground(&status, 0xFFFFFFFFu);
    target.BeginOpacityGroup(255);
    for (size_t i = 0; i < shapes.size(); ++i) {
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
    target.EndOpacityGroup();
    if (write && !target.WriteFile(L"eps_export_ours.eps"))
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
    const double ms = bench::BestMs(5, [&] { failures = Export(shapes, prepared, true); });
    std::printf("EpsExportTarget: %d shapes at %d x %d, one layer  %9.1f ms  (%d not written)\n", kShapes, kWidth,
                kHeight, ms, failures);
    const double drawMs = bench::BestMs(5, [&] { Export(shapes, prepared, false); });
    // The page image alone: a full page of varied pixels into ASCII85 text.
    LImage page;
    page.Create(0, kWidth, kHeight);
    uint8_t* pixels = page.GetPixels();
    for (int y = 0; pixels && y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = pixels + size_t(y) * page.rowStride0 + 4 * size_t(x);
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            p[3] = 255;
        }
    const double imageMs = bench::BestMs(5, [&] {
        EpsExportTarget target(kWidth, kHeight);
        int status = 0;
        target.DrawImage(&status, nullptr, &page, 0, 0, kWidth, kHeight);
        bench::KeepAlive(&target);
    });
    std::printf("  of the whole: drawing (operators and raster mirror) %.1f ms, writing the file %.1f ms\n", drawMs,
                ms - drawMs);
    std::printf("  one page image %d x %d drawn and encoded as ASCII85  %9.1f ms (%.0f MB/s of pixels)\n", kWidth,
                kHeight, imageMs, kWidth * double(kHeight) * 4 / 1e3 / imageMs);
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo EPS PSSurface %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    return 0;
}
