#pragma once
// SVG text helpers: the default white-space handling, a walk along a flattened path, and the one
// measuring context a load lays its texts out with.
#include "foundation/geometry/LGeometry.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/text/LString.h"
#include "imaging/LImage.h"

#include <cstdint>
#include <memory>

class LImageGraphics;

// SVG 1.1 default space handling: line feeds removed, tabs made spaces, characters up to code 32 cut
// at both ends, every other one made a space, and each run of spaces reduced to one.
void NormalizeTextSpaces(LString& text);

// A point on a polyline with its unit direction, normal (ty, -tx) and direction angle in degrees.
struct SvgPolylinePoint {
    float x, y;
    float tx, ty;
    float nx, ny;
    float angle;
};

// The point at distance along the polyline; false (out untouched) beyond its last point or with fewer
// than two points. A negative distance gives the first point.
bool PointAlongPolyline(const LPointF* points, uint32_t count, SvgPolylinePoint& out, float distance);

// A 500 x 500 24-bit image with a drawing context over it, made on first use and kept for the load.
class SvgTextMeasurer {
public:
    SvgTextMeasurer();
    ~SvgTextMeasurer();
    SvgTextMeasurer(const SvgTextMeasurer&) = delete;
    SvgTextMeasurer& operator=(const SvgTextMeasurer&) = delete;

    void SetFont(const LFontDesc& font);
    // Width and height of the text laid out on one line in an unbounded box (0, 0 without GDI+).
    void Measure(const wchar_t* text, float& width, float& height);
    // Width and height of the text measured alone in a 500 x 500 box.
    void MeasureInBox(const wchar_t* text, float& width, float& height);

private:
    LImage m_image;
    std::unique_ptr<LImageGraphics> m_graphics;
    LFontDesc m_font; // the font set last: texts of one font in a row make it once
    bool m_fontSet = false;
};
