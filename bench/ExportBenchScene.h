// The drawing the export benchmarks and raster_target_bench share: mixed shapes (filled and outlined
// rectangles and ellipses, lines, rectangles with linear gradients) from one generator and seed at
// 1920 x 1080, lines of text, the shape list the cairo peers read (bench/cairo_scene.py), the records
// the elements would hand a target, and the drawing of them into any DrawTarget.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "document/drawing/DrawTarget.h"
#include "document/drawing/DrawingRecords.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"

namespace scene {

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

inline std::vector<Shape> MakeShapes(int count = kShapes)
{
    Random random;
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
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

// Line `index` of the text page: 80 characters of repeated words.
inline std::wstring TextLine(int index)
{
    std::wstring line;
    const wchar_t* words[] = {L"quorvel ", L"draws ", L"vector ", L"shapes ", L"and ", L"text ", L"into ", L"files "};
    for (int word = index; line.size() < 80; ++word)
        line += words[word % 8];
    return line.substr(0, 80);
}

// A colour as RRGGBBAA.
inline uint32_t Hex(LColor c)
{
    return (c.colour & 0xFF) << 24 | ((c.colour >> 8) & 0xFF) << 16 | ((c.colour >> 16) & 0xFF) << 8 | c.alpha;
}

// Writes the shapes, then `textLines` lines of text, one a line as bench/cairo_scene.py reads them.
inline bool WriteList(const char* path, const std::vector<Shape>& shapes, int textLines)
{
    FILE* list = std::fopen(path, "wb");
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
    for (int i = 0; i < textLines; ++i)
        std::fprintf(list, "text 40 %d 16 %ls\n", 20 + i * 17, TextLine(i).c_str());
    return std::fclose(list) == 0;
}

// The records the elements would hand the target, made once so that only the drawing is timed.
struct Prepared {
    std::vector<RectRecord> rects;
    std::vector<PaintValue> fills;
    std::vector<PaintValue> lines;
    std::vector<std::wstring> text;
};

inline void Prepare(const std::vector<Shape>& shapes, int textLines, Prepared& prepared)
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
    for (int i = 0; i < textLines; ++i)
        prepared.text.push_back(TextLine(i));
}

// Makes the shapes of the scene, writes them and `textLines` lines of text to the list at `listPath`
// and prepares their records; false (with a message) when the list cannot be written.
inline bool MakeScene(const char* listPath, int textLines, std::vector<Shape>& shapes, Prepared& prepared)
{
    shapes = MakeShapes();
    if (!WriteList(listPath, shapes, textLines)) {
        std::printf("cannot write the shape list\n");
        return false;
    }
    Prepare(shapes, textLines, prepared);
    return true;
}

// Draws the shapes in order, only those of one kind when `only` is a Kind; returns how many failed.
inline int DrawShapes(DrawTarget& target, const std::vector<Shape>& shapes, Prepared& prepared, int only = -1)
{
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
            target.FillEllipse(&status, nullptr, &prepared.rects[i]);
            break;
        case Line:
            target.DrawLine(&status, nullptr, s.strokeWidth, &prepared.lines[i], 0, 0, 0, s.x, s.y, s.w, s.h);
            break;
        }
        failures += status != 0;
    }
    return failures;
}

// Draws the prepared lines of text in black at 16 points in `font`; returns how many failed.
inline int DrawText(DrawTarget& target, Prepared& prepared, const wchar_t* font)
{
    int status = 0, failures = 0;
    FillRecord text;
    text.Init();
    text.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    for (int i = 0; i < static_cast<int>(prepared.text.size()); ++i) {
        const float top = 20.0f + i * 17;
        text.bounds = {40.0f, top, 1880.0f, top + 17};
        target.DrawText(&status, nullptr, prepared.text[i].c_str(), 16, false, false, false, font, 0, &text);
        failures += status != 0;
    }
    return failures;
}

// Times an export of the shapes and the text, each figure the best of five as the peer script gives
// cairo's: the whole (printed under `name`), then the shapes only and the text only. `exportScene(withShapes,
// withText)` exports and returns how many calls failed. Returns the whole's time in milliseconds.
template <class ExportScene>
double TimeExportWithText(const char* name, ExportScene exportScene)
{
    int failures = 0;
    const double ms = bench::BestMs(5, [&] { failures = exportScene(true, true); });
    std::printf("%s: %d shapes and %d lines of text at %d x %d  %9.1f ms  (%d not written)\n", name, kShapes,
                kTextLines, kWidth, kHeight, ms, failures);
    const double shapesMs = bench::BestMs(5, [&] { exportScene(true, false); });
    const double textMs = bench::BestMs(5, [&] { exportScene(false, true); });
    std::printf("  shapes only  %9.1f ms\n  text only    %9.1f ms\n", shapesMs, textMs);
    return ms;
}

} // namespace scene
