#include "codecs/svg/SvgPathData.h"

#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgNumbers.h"
#include "graphics/LGdipPath.h"

#include <cmath>

namespace {

bool IsPathCommand(wchar_t c)
{
    switch (c) {
    case L'M':
    case L'm':
    case L'Z':
    case L'z':
    case L'L':
    case L'l':
    case L'H':
    case L'h':
    case L'V':
    case L'v':
    case L'C':
    case L'c':
    case L'S':
    case L's':
    case L'Q':
    case L'q':
    case L'T':
    case L't':
    case L'A':
    case L'a':
    case L'F':
    case L'f':
    case L'P':
    case L'p':
        return true;
    default:
        return false;
    }
}

// True when the command at cursor is not written but repeats the previous one.
bool IsImplicit(const wchar_t* cursor)
{
    SkipSvgSeparators(cursor);
    return !IsPathCommand(*cursor);
}

bool FlagOn(float value)
{
    return std::fabs(value - 1.0f) <= 1.1920929e-7f;
}

// Reads one path data text; the state of the current subpath and the output of each mode.
class PathDataReader {
public:
    PathDataReader(float& x, float& y, SvgPathItem* item, SvgExtentSink* extent)
            : m_x(x), m_y(y), m_item(item), m_extent(extent)
    {}

    // True when the whole text was read.
    bool Read(const wchar_t* text);
    LGdipPath figures; // collect mode

private:
    void Extend(float x, float y)
    {
        if (m_extent)
            m_extent->ExtendExtent(x, y);
    }
    void Segment(int32_t kind, const float* values, int32_t count)
    {
        if (m_item)
            m_item->AddSegment(kind, values, count);
    }
    void LineTo(float x, float y);
    void Cubic(float x1, float y1, float x2, float y2, float x, float y);
    void Quadratic(float x1, float y1, float x, float y);
    void Arc(const float* values);

    float& m_x;
    float& m_y;
    SvgPathItem* m_item;
    SvgExtentSink* m_extent;
    float m_startX = 0, m_startY = 0;
    float m_controlX = 0, m_controlY = 0;
    bool m_figurePending = false;
};

void PathDataReader::LineTo(float x, float y)
{
    const float values[2] = {x, y};
    Segment(kSvgSegmentLine, values, 2);
    if (!m_item) {
        if (m_figurePending) {
            figures.AddLine(m_startX, m_startY, x, y);
            m_figurePending = false;
        } else {
            figures.LineTo(LPointF{x, y});
        }
    }
    m_x = x;
    m_y = y;
    Extend(x, y);
}

void PathDataReader::Cubic(float x1, float y1, float x2, float y2, float x, float y)
{
    const float values[6] = {x1, y1, x2, y2, x, y};
    Segment(kSvgSegmentCubic, values, 6);
    if (!m_item) {
        if (m_figurePending) {
            figures.AddBezier(LPointF{m_startX, m_startY}, LPointF{x1, y1}, LPointF{x2, y2}, LPointF{x, y});
            m_figurePending = false;
        } else {
            figures.BezierTo(LPointF{x1, y1}, LPointF{x2, y2}, LPointF{x, y});
        }
    }
    m_controlX = x2;
    m_controlY = y2;
    m_x = x;
    m_y = y;
    Extend(x1, y1);
    Extend(x2, y2);
    Extend(x, y);
}

void PathDataReader::Quadratic(float x1, float y1, float x, float y)
{
    const float values[4] = {x1, y1, x, y};
    Segment(kSvgSegmentQuadratic, values, 4);
    if (!m_item) {
        if (m_figurePending) {
            figures.AddQuadratic(LPointF{m_startX, m_startY}, LPointF{x1, y1}, LPointF{x, y});
            m_figurePending = false;
        } else {
            figures.QuadraticTo(LPointF{x1, y1}, LPointF{x, y});
        }
    }
    m_controlX = x1;
    m_controlY = y1;
    m_x = x;
    m_y = y;
    Extend(x1, y1);
    Extend(x, y);
}

// values: rx, ry, rotation, large-arc, sweep, x, y (absolute end point).
void PathDataReader::Arc(const float* values)
{
    const float stored[7] = {
            values[0], values[1], values[2], FlagOn(values[3]) ? 1.0f : 0.0f, FlagOn(values[4]) ? 1.0f : 0.0f,
            values[5], values[6]};
    Segment(kSvgSegmentArc, stored, 7);
    if (!m_item) {
        float rx = values[0];
        float ry = values[1];
        if (rx == 0 || ry == 0) {
            // A zero radius has no centre: the arc is the straight line to its end.
            LGdipPath line;
            line.AddLine(m_x, m_y, values[5], values[6]);
            figures.AddPath(line, true);
        } else {
            LPointF centre{0, 0};
            float startAngle = 0;
            float sweepAngle = 0;
            ArcEndpointToCenter(rx, ry, stored[3] != 0, stored[4] != 0, values[2], LPointF{m_x, m_y},
                                LPointF{values[5], values[6]}, centre, startAngle, sweepAngle);
            LGdipPath arc;
            arc.AddEllipticalArc(centre.x - rx, centre.y - ry, 2 * rx, 2 * ry, startAngle, sweepAngle, values[2]);
            figures.AddPath(arc, true);
        }
        m_figurePending = false;
    }
    m_x = m_controlX = values[5];
    m_y = m_controlY = values[6];
}

bool PathDataReader::Read(const wchar_t* text)
{
    const wchar_t* cursor = text;
    wchar_t previous = 0;
    float v[7];
    while (*cursor) {
        const wchar_t* before = cursor;
        const wchar_t command = ReadPathCommand(previous, cursor);
        if (command == 0)
            return !*cursor;
        const bool relative = command >= L'a';
        const float baseX = relative ? m_x : 0.0f;
        const float baseY = relative ? m_y : 0.0f;
        switch (command) {
        case L'M':
        case L'm':
            if (!ReadNumbers(cursor, 2, v))
                return false;
            if (previous == L'Z' || previous == L'z') {
                m_x = m_startX;
                m_y = m_startY;
            }
            v[0] += relative ? m_x : 0.0f;
            v[1] += relative ? m_y : 0.0f;
            Segment(kSvgSegmentMove, v, 2);
            if (!m_item) {
                figures.StartFigure();
                m_figurePending = true;
            }
            m_startX = m_x = v[0];
            m_startY = m_y = v[1];
            Extend(v[0], v[1]);
            break;
        case L'L':
        case L'l':
            if (!ReadNumbers(cursor, 2, v))
                return false;
            LineTo(v[0] + baseX, v[1] + baseY);
            break;
        case L'H':
        case L'h':
            if (!ReadNumbers(cursor, 1, v))
                return false;
            LineTo(v[0] + baseX, m_y);
            break;
        case L'V':
        case L'v':
            if (!ReadNumbers(cursor, 1, v))
                return false;
            LineTo(m_x, v[0] + baseY);
            break;
        case L'C':
        case L'c':
            if (!ReadNumbers(cursor, 6, v))
                return false;
            Cubic(v[0] + baseX, v[1] + baseY, v[2] + baseX, v[3] + baseY, v[4] + baseX, v[5] + baseY);
            break;
        case L'S':
        case L's': {
            if (!ReadNumbers(cursor, 4, v))
                return false;
            const bool reflect = previous == L'C' || previous == L'c' || previous == L'S' || previous == L's';
            const float x1 = reflect ? 2 * m_x - m_controlX : m_x;
            const float y1 = reflect ? 2 * m_y - m_controlY : m_y;
            Cubic(x1, y1, v[0] + baseX, v[1] + baseY, v[2] + baseX, v[3] + baseY);
            break;
        }
        case L'Q':
        case L'q':
            if (!ReadNumbers(cursor, 4, v))
                return false;
            Quadratic(v[0] + baseX, v[1] + baseY, v[2] + baseX, v[3] + baseY);
            break;
        case L'T':
        case L't': {
            if (!ReadNumbers(cursor, 2, v))
                return false;
            const bool reflect = previous == L'Q' || previous == L'q' || previous == L'T' || previous == L't';
            const float x1 = reflect ? 2 * m_x - m_controlX : m_x;
            const float y1 = reflect ? 2 * m_y - m_controlY : m_y;
            Quadratic(x1, y1, v[0] + baseX, v[1] + baseY);
            break;
        }
        case L'A':
        case L'a':
            if (!ReadNumbers(cursor, 7, v))
                return false;
            v[5] += baseX;
            v[6] += baseY;
            Arc(v);
            break;
        case L'Z':
        case L'z':
            // A close takes no numbers, so it never repeats implicitly: a number after it ends the data.
            if (IsImplicit(before))
                return false;
            Segment(kSvgSegmentClose, nullptr, 0);
            if (!m_item)
                figures.CloseFigure();
            m_x = m_startX;
            m_y = m_startY;
            break;
        default:
            return false;
        }
        previous = command;
    }
    return true;
}

} // namespace

wchar_t ReadPathCommand(wchar_t previous, const wchar_t*& cursor)
{
    if (!cursor)
        return 0;
    const wchar_t* walk = cursor;
    while (*walk && !IsPathCommand(*walk)) {
        if (!IsSvgSeparator(*walk)) {
            cursor = walk;
            if (previous == L'M')
                return L'L';
            if (previous == L'm')
                return L'l';
            return previous;
        }
        ++walk;
    }
    cursor = walk;
    if (!*walk)
        return 0;
    const wchar_t command = *cursor++;
    SkipSvgSeparators(cursor);
    return command;
}

double VectorAngle(double ux, double uy, double vx, double vy)
{
    const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    if (lengths == 0)
        return 0;
    double cosine = (ux * vx + uy * vy) / lengths;
    cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
    const double angle = std::acos(cosine);
    return uy * vx - ux * vy < 0 ? -angle : angle;
}

void ArcEndpointToCenter(float& radiusX, float& radiusY, bool largeArc, bool sweep, float rotationDegrees,
                         LPointF start, LPointF end, LPointF& centre, float& startAngle, float& sweepAngle)
{
    double rx = std::fabs(static_cast<double>(radiusX));
    double ry = std::fabs(static_cast<double>(radiusY));
    const double phi = rotationDegrees * 0.01745329251;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double halfDx = (start.x - end.x) / 2.0;
    const double halfDy = (start.y - end.y) / 2.0;
    const double x1 = cosPhi * halfDx + sinPhi * halfDy;
    const double y1 = -sinPhi * halfDx + cosPhi * halfDy;
    double cx = 0;
    double cy = 0;
    if (rx > 0 && ry > 0) {
        const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        if (lambda > 1) {
            const double scale = std::sqrt(lambda);
            rx *= scale;
            ry *= scale;
        } else {
            const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
            double offset = 0;
            if (denominator > 0) {
                const double ratio = (rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1) / denominator;
                offset = std::sqrt(ratio > 0 ? ratio : 0);
            }
            if (largeArc == sweep)
                offset = -offset;
            cx = offset * rx * y1 / ry;
            cy = -offset * ry * x1 / rx;
        }
    }
    centre.x = static_cast<float>(cosPhi * cx - sinPhi * cy + (start.x + end.x) / 2.0);
    centre.y = static_cast<float>(sinPhi * cx + cosPhi * cy + (start.y + end.y) / 2.0);
    double theta = 0;
    double delta = 0;
    if (rx > 0 && ry > 0) {
        const double px = (x1 - cx) / rx;
        const double py = (y1 - cy) / ry;
        const double qx = (-x1 - cx) / rx;
        const double qy = (-y1 - cy) / ry;
        theta = std::fmod(VectorAngle(px, py, 1, 0) * 57.2957795131, 360.0);
        delta = std::fmod(VectorAngle(qx, qy, px, py) * 57.2957795131, 360.0);
    }
    if (sweep && delta < 0)
        delta += 360;
    else if (!sweep && delta > 0)
        delta -= 360;
    startAngle = static_cast<float>(theta);
    sweepAngle = static_cast<float>(delta);
    radiusX = static_cast<float>(rx);
    radiusY = static_cast<float>(ry);
}

void ReadSvgPathData(const wchar_t* text, float& currentX, float& currentY, SvgPathItem* item, LGdipPath* accumulator,
                     SvgExtentSink* extent)
{
    if (!text)
        return;
    PathDataReader reader(currentX, currentY, item, extent);
    if (reader.Read(text) && !item && accumulator)
        accumulator->AddPath(reader.figures, true);
}
