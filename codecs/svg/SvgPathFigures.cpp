#include "codecs/svg/SvgPathFigures.h"

#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathData.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPathPoints.h"

namespace {

// Values each segment kind needs (absolute and relative kinds alike).
int ValuesNeeded(int32_t kind)
{
    switch (kind & ~1) {
    case kSvgSegmentMove:
    case kSvgSegmentLine:
        return 2;
    case kSvgSegmentCubic:
        return 6;
    case kSvgSegmentQuadratic:
        return 4;
    case kSvgSegmentArc:
        return 7;
    case kSvgSegmentClose:
        return 0;
    default:
        return -1;
    }
}

// Builds the figures' points in memory; the GDI+ path is made of them in one call at the end.
class FigureBuilder {
public:
    explicit FigureBuilder(LPathPoints& path) : m_path(path) {}

    void Add(const SvgPathSegment& segment)
    {
        const int needed = ValuesNeeded(segment.kind);
        if (needed < 0 || segment.count < needed || (needed > 0 && !segment.values))
            return;
        const bool relative = (segment.kind & 1) != 0;
        float v[7];
        for (int i = 0; i < needed; ++i)
            v[i] = segment.values[i];
        if (relative) {
            // Points are the pairs of every kind but arcs, whose only point is the end at 5 and 6.
            const int first = (segment.kind & ~1) == kSvgSegmentArc ? 5 : 0;
            for (int i = first; i + 1 < needed; i += 2) {
                v[i] += m_current.x;
                v[i + 1] += m_current.y;
            }
        }
        switch (segment.kind & ~1) {
        case kSvgSegmentMove:
            m_path.StartFigure();
            m_start = m_current = LPointF{v[0], v[1]};
            m_pending = true;
            break;
        case kSvgSegmentLine:
            Line(LPointF{v[0], v[1]});
            break;
        case kSvgSegmentCubic:
            if (m_pending)
                m_path.AddBezier(m_current, LPointF{v[0], v[1]}, LPointF{v[2], v[3]}, LPointF{v[4], v[5]});
            else
                m_path.BezierTo(LPointF{v[0], v[1]}, LPointF{v[2], v[3]}, LPointF{v[4], v[5]});
            m_current = LPointF{v[4], v[5]};
            m_pending = false;
            break;
        case kSvgSegmentQuadratic:
            if (m_pending)
                m_path.AddQuadratic(m_current, LPointF{v[0], v[1]}, LPointF{v[2], v[3]});
            else
                m_path.QuadTo(LPointF{v[0], v[1]}, LPointF{v[2], v[3]});
            m_current = LPointF{v[2], v[3]};
            m_pending = false;
            break;
        case kSvgSegmentArc:
            Arc(v);
            break;
        case kSvgSegmentClose:
            m_path.CloseFigure();
            m_current = m_start;
            m_pending = true;
            break;
        }
    }

private:
    void Line(LPointF end)
    {
        if (m_pending)
            m_path.AddLine(m_current, end);
        else
            m_path.LineTo(end);
        m_current = end;
        m_pending = false;
    }

    // v: rx, ry, rotation, large-arc flag, sweep flag, end x, end y (absolute).
    void Arc(const float* v)
    {
        const LPointF end{v[5], v[6]};
        if (v[0] == 0 && v[1] == 0 && v[2] == 0 && end.x == m_current.x && end.y == m_current.y)
            return;
        float rx = v[0];
        float ry = v[1];
        if (rx == 0 || ry == 0) {
            // Without both radii there is no ellipse: the arc is the straight line to its end.
            Line(end);
            return;
        }
        LPointF centre{0, 0};
        float startAngle = 0;
        float sweepAngle = 0;
        ArcEndpointToCenter(rx, ry, v[3] != 0, v[4] != 0, v[2], m_current, end, centre, startAngle, sweepAngle);
        // The arc as a path of its own joined to the figure: all its points kept.
        LPointF arc[kEllipticArcMaxPoints];
        const int count =
                EllipticArcPoints(centre.x - rx, centre.y - ry, 2 * rx, 2 * ry, startAngle, sweepAngle, v[2], arc);
        m_path.AppendConnectedBeziers(arc, count);
        m_current = end;
        m_pending = false;
    }

    LPathPoints& m_path;
    LPointF m_start{0, 0};
    LPointF m_current{0, 0};
    bool m_pending = true; // the next segment starts a figure at the current point
};

} // namespace

void BuildPathFromSegments(const SvgPathItem& item, LGdipPath& path)
{
    path.Reset();
    LPathPoints points;
    FigureBuilder builder(points);
    for (const SvgPathSegment* segment = item.head; segment; segment = segment->next)
        builder.Add(*segment);
    SetGdipPathPoints(path, points);
}
