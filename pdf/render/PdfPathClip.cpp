#include "pdf/render/PdfPathClip.h"

#include "pdf/render/PdfGraphicsState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Point {
    double x, y;
};

// Curves are split until flat to this many pixels, at most this deep, into at most this many points
// for the whole path.
constexpr double kFlatness = 0.1;
constexpr int kMaxDepth = 24;
constexpr size_t kMaxPoints = 1u << 20;

Point Map(const LMatrix4D& m, double x, double y)
{
    return {x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]};
}

class Clipper {
public:
    Clipper(const double box[4], const LMatrix4D& toUser, PdfFarPathUse use, PdfPath& out)
            : m_box(box), m_toUser(toUser), m_use(use), m_stroke(use == kPdfFarStroke), m_out(out)
    {}

    void Add(Point p)
    {
        if (m_budget == 0)
            return;
        --m_budget;
        m_polygon.push_back(p);
    }

    // Appends the cubic curve's points after its start (device space): straight where its control
    // polygon lies wholly outside the box (its chord stays outside too), split in halves elsewhere until
    // flat.
    void AddCurve(const Point c[4], int depth)
    {
        double left = c[0].x, right = c[0].x, top = c[0].y, bottom = c[0].y;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, c[i].x);
            right = std::max(right, c[i].x);
            top = std::min(top, c[i].y);
            bottom = std::max(bottom, c[i].y);
        }
        const bool outside = right < m_box[0] || left > m_box[2] || bottom < m_box[1] || top > m_box[3];
        const double bend =
                std::max({std::fabs(c[0].x - 2 * c[1].x + c[2].x), std::fabs(c[0].y - 2 * c[1].y + c[2].y),
                          std::fabs(c[1].x - 2 * c[2].x + c[3].x), std::fabs(c[1].y - 2 * c[2].y + c[3].y)});
        if (outside || depth >= kMaxDepth || m_budget == 0 || !(0.75 * bend > kFlatness)) {
            Add(c[3]);
            return;
        }
        const Point ab{(c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2};
        const Point bc{(c[1].x + c[2].x) / 2, (c[1].y + c[2].y) / 2};
        const Point cd{(c[2].x + c[3].x) / 2, (c[2].y + c[3].y) / 2};
        const Point abc{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
        const Point bcd{(bc.x + cd.x) / 2, (bc.y + cd.y) / 2};
        const Point middle{(abc.x + bcd.x) / 2, (abc.y + bcd.y) / 2};
        const Point first[4] = {c[0], ab, abc, middle};
        const Point second[4] = {middle, bcd, cd, c[3]};
        AddCurve(first, depth + 1);
        AddCurve(second, depth + 1);
    }

    bool Empty() const { return m_polygon.empty(); }

    // Clips the points gathered to the box and appends what is left to the output: as a polygon when
    // they form a closed subpath or are filled (a fill closes every subpath), else as open pieces.
    void Finish(bool closed)
    {
        if (m_stroke && !closed) {
            FinishOpen();
            return;
        }
        // One pass per side of the box (Sutherland and Hodgman): a closed polygon clipped to a convex
        // region keeps its winding number at every point inside the region.
        for (int side = 0; side < 4 && m_polygon.size() >= 3; ++side) {
            m_clipped.clear();
            for (size_t i = 0; i < m_polygon.size(); ++i) {
                const Point& a = m_polygon[i];
                const Point& b = m_polygon[(i + 1) % m_polygon.size()];
                const bool aIn = Inside(a, side), bIn = Inside(b, side);
                if (aIn)
                    m_clipped.push_back(a);
                if (aIn != bIn)
                    m_clipped.push_back(Cross(a, b, side));
            }
            m_polygon.swap(m_clipped);
        }
        if (m_polygon.size() >= 3) {
            // A polygon that now runs round the whole box only adds one to the winding inside it (or
            // takes one away): counted, not drawn, so that a thousand such subpaths cost nothing. When
            // stroked its lines lie beyond the pen's reach of the surface.
            const int turn = BoxTurn();
            if (turn != 0) {
                m_boxWinding += m_stroke ? 0 : turn;
            } else {
                Emit(m_polygon);
                m_others = true;
            }
        }
        m_polygon.clear();
    }

    // Adds the box polygons counted: as many as keep the winding at every point inside the box the
    // same under the fill rule (without other polygons one at most), turning the way of the winding.
    void FinishBoxes()
    {
        long copies = std::labs(m_boxWinding);
        if (m_use == kPdfFarFillEvenOdd)
            copies %= 2;
        else if (!m_others)
            copies = std::min(copies, 1L);
        std::vector<Point> box = {
                {m_box[0], m_box[1]}, {m_box[2], m_box[1]}, {m_box[2], m_box[3]}, {m_box[0], m_box[3]}};
        if ((Area(box) > 0) != (m_boxWinding > 0))
            std::reverse(box.begin(), box.end());
        for (long i = 0; i < copies; ++i)
            Emit(box);
    }

private:
    static double Area(const std::vector<Point>& polygon)
    {
        double twice = 0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % polygon.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        return twice / 2;
    }

    // 1 or -1 (its way round) when the clipped polygon lies on the box's edges and encloses all of it,
    // else 0.
    int BoxTurn() const
    {
        for (const Point& p : m_polygon)
            if (p.x != m_box[0] && p.x != m_box[2] && p.y != m_box[1] && p.y != m_box[3])
                return 0;
        const double area = Area(m_polygon);
        const double whole = (m_box[2] - m_box[0]) * (m_box[3] - m_box[1]);
        if (!(whole > 0) || std::fabs(std::fabs(area) - whole) > whole * 1e-9)
            return 0;
        return area > 0 ? 1 : -1;
    }

    void Emit(const std::vector<Point>& polygon)
    {
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Point p = Map(m_toUser, polygon[i].x, polygon[i].y);
            if (i == 0)
                m_out.MoveTo(p.x, p.y);
            else
                m_out.LineTo(p.x, p.y);
        }
        m_out.Close();
    }

    // The pieces of an open polyline inside the box (Liang and Barsky, segment by segment); a piece
    // ends where the line leaves the box and a new one starts where it comes back.
    void FinishOpen()
    {
        bool open = false;
        for (size_t i = 0; i + 1 < m_polygon.size(); ++i) {
            const Point& a = m_polygon[i];
            const Point& b = m_polygon[i + 1];
            double t0 = 0, t1 = 1;
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double p[4] = {-dx, dx, -dy, dy};
            const double q[4] = {a.x - m_box[0], m_box[2] - a.x, a.y - m_box[1], m_box[3] - a.y};
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k) {
                if (p[k] == 0) {
                    inside = q[k] >= 0;
                } else {
                    const double r = q[k] / p[k];
                    if (p[k] < 0)
                        t0 = std::max(t0, r);
                    else
                        t1 = std::min(t1, r);
                    inside = t0 <= t1;
                }
            }
            if (!inside) {
                open = false;
                continue;
            }
            if (!open || t0 > 0) {
                const Point start = Map(m_toUser, a.x + t0 * dx, a.y + t0 * dy);
                m_out.MoveTo(start.x, start.y);
            }
            const Point end = Map(m_toUser, a.x + t1 * dx, a.y + t1 * dy);
            m_out.LineTo(end.x, end.y);
            open = t1 >= 1;
        }
        m_polygon.clear();
    }

    // Sides: 0 left, 1 top, 2 right, 3 bottom.
    bool Inside(const Point& p, int side) const
    {
        switch (side) {
        case 0:
            return p.x >= m_box[0];
        case 1:
            return p.y >= m_box[1];
        case 2:
            return p.x <= m_box[2];
        default:
            return p.y <= m_box[3];
        }
    }

    Point Cross(const Point& a, const Point& b, int side) const
    {
        if (side == 0 || side == 2) {
            const double x = m_box[side];
            const double t = (x - a.x) / (b.x - a.x);
            return {x, a.y + t * (b.y - a.y)};
        }
        const double y = m_box[side];
        const double t = (y - a.y) / (b.y - a.y);
        return {a.x + t * (b.x - a.x), y};
    }

    const double* m_box;
    const LMatrix4D& m_toUser;
    const PdfFarPathUse m_use;
    const bool m_stroke;
    PdfPath& m_out;
    std::vector<Point> m_polygon;
    std::vector<Point> m_clipped;
    size_t m_budget = kMaxPoints;
    // The winding the polygons round the whole box add inside it, and whether any other was drawn.
    long m_boxWinding = 0;
    bool m_others = false;
};

} // namespace

bool ClipFarPath(const PdfPath& path, const LMatrix4D& ctm, const double box[4], double reach, PdfFarPathUse use,
                 PdfPath& out)
{
    double left = 0, bottom = 0, right = 0, top = 0;
    if (!path.Bounds(left, bottom, right, top))
        return false;
    // The device box of the user box's corners holds every point of the path.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    const double xs[2] = {left, right}, ys[2] = {bottom, top};
    for (double x : xs)
        for (double y : ys) {
            const Point p = Map(ctm, x, y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return false;
    if (minX >= box[0] - reach && maxX <= box[2] + reach && minY >= box[1] - reach && maxY <= box[3] + reach)
        return false;
    LMatrix4D toUser;
    if (!PdfInvert(ctm, toUser))
        return false;
    PdfPath clipped(0, 0);
    Clipper clipper(box, toUser, use, clipped);
    for (const PdfPathSegment& s : path.Segments()) {
        const double* p = s.p;
        switch (s.kind) {
        case kPdfSegmentMove:
            clipper.Finish(false);
            clipper.Add(Map(ctm, p[0], p[1]));
            break;
        case kPdfSegmentLine:
            if (clipper.Empty())
                clipper.Add(Map(ctm, p[0], p[1]));
            clipper.Add(Map(ctm, p[2], p[3]));
            break;
        case kPdfSegmentCurve: {
            if (clipper.Empty())
                clipper.Add(Map(ctm, p[0], p[1]));
            const Point c[4] = {Map(ctm, p[0], p[1]), Map(ctm, p[2], p[3]), Map(ctm, p[4], p[5]), Map(ctm, p[6], p[7])};
            clipper.AddCurve(c, 0);
            break;
        }
        case kPdfSegmentRect:
            clipper.Finish(false);
            clipper.Add(Map(ctm, p[0], p[1]));
            clipper.Add(Map(ctm, p[0] + p[2], p[1]));
            clipper.Add(Map(ctm, p[0] + p[2], p[1] + p[3]));
            clipper.Add(Map(ctm, p[0], p[1] + p[3]));
            clipper.Finish(true);
            break;
        case kPdfSegmentClose:
            clipper.Finish(true);
            break;
        default:
            break;
        }
    }
    clipper.Finish(false);
    clipper.FinishBoxes();
    out = std::move(clipped);
    return true;
}
