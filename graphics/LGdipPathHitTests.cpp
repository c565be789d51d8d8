// Hit tests of LGdipPath, computed here on the flattened path: not every GDI+ in use answers the
// outline query, and some answer the inside query only to the nearest whole pixel, so both tests are
// made the same way on every platform.
#include "graphics/LGdipPath.h"

#include "graphics/GdipFlat.h"
#include "graphics/PathFlattening.h"

#include <cmath>

namespace {

// The points and types of a flattened copy of the path.
class FlatFigures {
public:
    LPathPoints m_flat;
    int m_count = 0;

    explicit FlatFigures(GpPath* path)
    {
        if (FlattenGdipPath(path, 0.25f, m_flat))
            m_count = m_flat.Count();
    }

    const GpPointF& Point(int i) const { return reinterpret_cast<const GpPointF*>(m_flat.points.items)[i]; }

    // Calls edge(a, b, innerJoin) for every segment, the closing segment of every figure included
    // (filling always closes a figure; stroking only when it is marked closed). innerJoin tells
    // whether b is a joint between two segments of the stroke.
    template <typename Edge>
    bool AnyEdge(bool closeAll, Edge edge) const
    {
        int start = 0;
        for (int i = 0; i < m_count; ++i) {
            const bool last = i + 1 >= m_count ||
                              (m_flat.types[uint32_t(i + 1)] & PathPointTypePathTypeMask) == PathPointTypeStart;
            const bool closed = (m_flat.types[uint32_t(i)] & PathPointTypeCloseSubpath) != 0;
            if (i > start && edge(Point(i - 1), Point(i), !last || closed))
                return true;
            if (last || closed) {
                if ((closed || closeAll) && i > start && edge(Point(i), Point(start), closed))
                    return true;
                start = i + 1;
            }
        }
        return false;
    }
};

} // namespace

bool LGdipPath::ContainsPoint(float x, float y) const
{
    FlatFigures figures(path);
    if (figures.m_count == 0)
        return false;
    // Crossings of a ray towards +x: their count (alternate) or their signed sum (winding).
    int crossings = 0;
    int winding = 0;
    figures.AnyEdge(true, [&](const GpPointF& a, const GpPointF& b, bool) {
        if ((a.Y <= y) != (b.Y <= y)) {
            const double t = (static_cast<double>(y) - a.Y) / (static_cast<double>(b.Y) - a.Y);
            const double crossX = a.X + t * (static_cast<double>(b.X) - a.X);
            if (crossX > x) {
                ++crossings;
                winding += b.Y > a.Y ? 1 : -1;
            }
        }
        return false;
    });
    return IsWinding() ? winding != 0 : (crossings & 1) != 0;
}

bool LGdipPath::IsOnOutline(float x, float y, float penWidth) const
{
    FlatFigures figures(path);
    if (figures.m_count == 0)
        return false;
    const double half = std::fabs(penWidth) / 2.0;
    return figures.AnyEdge(false, [&](const GpPointF& a, const GpPointF& b, bool innerJoin) {
        // Within the pen's band along the segment, flat at both ends...
        const double dx = static_cast<double>(b.X) - a.X;
        const double dy = static_cast<double>(b.Y) - a.Y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0) {
            const double px = x - a.X;
            const double py = y - a.Y;
            const double along = (px * dx + py * dy) / length;
            const double across = std::fabs(px * dy - py * dx) / length;
            if (along >= 0.0 && along <= length && across <= half)
                return true;
        }
        // ...and within the round part of a join where two segments meet.
        if (innerJoin) {
            const double jx = x - b.X;
            const double jy = y - b.Y;
            return jx * jx + jy * jy <= half * half;
        }
        return false;
    });
}
