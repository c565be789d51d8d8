#include "trace/TracedRegion.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/geometry/VectorMaths.h"
#include "foundation/memory/LArray.h"
#include "foundation/memory/LArrayAllocation.h"
#include "foundation/memory/LMemory.h"
#include "trace/OutlineSimplify.h"

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.2957795131;
// The reduction before the point walk: a traced outline steps one pixel at a time.
constexpr float kPolylineTolerance = 1.25f;
// An end this close to the start closes the outline exactly.
constexpr float kCloseDistance = 3.0f;
// Smooth: points that bend less than this get tangent handles, the others are corners.
constexpr double kTangentAngle = 140.0;
constexpr float kCornerHandle = 0.3f;
// Smooth drops points this straight, and points this bent on a stretch shorter than kShortStretch.
constexpr double kStraightEnough = 167.5;
constexpr double kGentleBend = 90.0;
constexpr float kShortStretch = 20.0f;
// Below this the neighbours' handles are stretched over a dropped point.
constexpr double kStretchLimit = 176.875;
// Curves are flattened into this many lines for the inside test.
constexpr int kFlatSteps = 8;

double AngleDegrees(const LPointF& a, const LPointF& b, const LPointF& c)
{
    return VertexAngle(a, b, c) * kDegreesPerRadian;
}

bool IsStraightSegment(const PathPoint& from, const PathPoint& to)
{
    return from.outgoing.Equals(from.position) && to.incoming.Equals(to.position);
}

void SegmentPoints(const PathPoint& from, const PathPoint& to, BezierSegment& segment)
{
    const LPointF corners[4] = {from.position, from.outgoing, to.incoming, to.position};
    segment.InitFromPoints(corners);
}

// The outline flattened into figures: points, and for each point whether it starts a figure.
struct FlatOutline {
    LArray<LPointF> points;
    LArray<uint8_t> starts;

    bool Add(const LPointF& point, bool start)
    {
        const uint32_t n = points.count;
        if (!points.SetCount(n + 1) || !starts.SetCount(n + 1))
            return false;
        points[n] = point;
        starts[n] = start ? 1 : 0;
        return true;
    }

    bool Build(const LList& chain)
    {
        const PathPoint* previous = nullptr;
        for (const LListNode* node = chain.head; node; node = node->next) {
            const auto* point = static_cast<const PathPoint*>(node);
            const bool start = !previous || point->kind != 0;
            if (!start && !IsStraightSegment(*previous, *point)) {
                BezierSegment segment;
                SegmentPoints(*previous, *point, segment);
                for (int i = 1; i < kFlatSteps; ++i) {
                    if (!Add(segment.PointAt(static_cast<float>(i) / kFlatSteps), false))
                        return false;
                }
            }
            if (!Add(point->position, start))
                return false;
            previous = point;
        }
        return true;
    }
};

// Whether the middle point of a, b, c goes (the walk of Simplify).
bool IsRemovable(const LPointF& a, const LPointF& b, const LPointF& c, float tolerance, double straightAngle)
{
    const float ab = PointDistance(a, b);
    const float bc = PointDistance(b, c);
    if (bc <= tolerance / 2.0f || ab <= tolerance / 2.0f)
        return true;
    if (VertexAngle(a, b, c) * kDegreesPerRadian >= 180.0 - straightAngle)
        return true;
    return (bc <= tolerance || ab <= tolerance) &&
           DirectionQuadrant(a.x, a.y, b.x, b.y) == DirectionQuadrant(b.x, b.y, c.x, c.y);
}

// The removal passes of Simplify and Smooth: each walks the triples of consecutive points from the first
// one (no wrap-around), removes the middle point of the first triple that asks for it, and starts again,
// until a pass removes nothing. A removal changes only the triples whose middle point was next to the
// removed one; those before them were passed already and stay as they were, so the walk goes on from the
// triple before instead of the first, with the same result. remove(a, b, c) answers whether b goes (and
// may change a's and c's handles). False when memory runs out (the points are then left as they were).
template <class Remove>
bool RunRemovalWalk(LList& points, Remove remove)
{
    const uint32_t n = points.GetCount();
    if (n < 3)
        return true;
    LArray<PathPoint*> nodes;
    LArray<uint32_t> before, after;
    if (!nodes.SetCount(n) || !before.SetCount(n) || !after.SetCount(n))
        return false;
    uint32_t i = 0;
    for (LListNode* node = points.head; node && i < n; node = node->next, ++i) {
        nodes[i] = static_cast<PathPoint*>(node);
        before[i] = i - 1; // wraps to the "none" value for the first
        after[i] = i + 1;  // n for the last
    }
    constexpr uint32_t kNone = ~0u;
    bool removedAny = false;
    uint32_t a = 0;
    while (a < n && after[a] < n && after[after[a]] < n) {
        const uint32_t b = after[a];
        const uint32_t c = after[b];
        if (!remove(*nodes[a], *nodes[b], *nodes[c])) {
            a = b;
            continue;
        }
        after[a] = c;
        before[c] = a;
        LFree(nodes[b]);
        nodes[b] = nullptr;
        removedAny = true;
        if (before[a] != kNone)
            a = before[a];
    }
    if (!removedAny)
        return true;
    // Relinks what is left in order.
    points.head = points.tail = nullptr;
    for (i = 0; i < n; ++i) {
        if (nodes[i])
            points.Append(nodes[i]);
    }
    return true;
}

} // namespace

void DeleteRegionList(TracedRegion* head)
{
    while (head) {
        TracedRegion* next = head->next;
        delete head;
        head = next;
    }
}

TracedRegion::~TracedRegion()
{
    points.FreeAll();
}

bool TracedRegion::AddPoint(float x, float y)
{
    PathPoint* anchor = PathPoint::NewAt(LPointF{x, y});
    if (!anchor)
        return false;
    points.Append(anchor);
    return true;
}

PathPoint* TracedRegion::PointAt(uint32_t index) const
{
    return static_cast<PathPoint*>(points.GetAt(index));
}

void TracedRegion::RemovePointAt(uint32_t index)
{
    LListNode* cursor = points.GetAt(index);
    if (!cursor)
        return;
    if (LListNode* node = points.RemoveAtCursor(cursor))
        LFree(node);
}

void TracedRegion::ReplaceLastPoint(PathPoint* anchor)
{
    if (!anchor)
        return;
    if (LListNode* last = points.RemoveLast())
        LFree(last);
    points.Append(anchor);
}

bool TracedRegion::Simplify(TracedRegion& destination, float tolerance, double straightAngle) const
{
    const uint32_t count = GetPointCount();
    if (count == 0)
        return true;
    LPointF* source = nullptr;
    LPointF* kept = nullptr;
    if (!NewPointArray(count, source))
        return false;
    if (!NewPointArray(count, kept)) {
        LFree(source);
        return false;
    }
    uint32_t i = 0;
    for (const LListNode* node = points.head; node && i < count; node = node->next)
        source[i++] = static_cast<const PathPoint*>(node)->position;
    uint32_t keptCount = SimplifyPolyline(source, count, kPolylineTolerance, kept, count);
    if (keptCount > count)
        keptCount = count;
    bool complete = true;
    for (uint32_t k = 0; k < keptCount && complete; ++k)
        complete = destination.AddPoint(kept[k].x, kept[k].y);
    LFree(source);
    LFree(kept);
    if (!complete)
        return false;

    const PathPoint* first = destination.PointAt(0);
    const PathPoint* last = static_cast<const PathPoint*>(destination.points.GetLast());
    if (first && last && first != last && PointDistance(last->position, first->position) < kCloseDistance)
        destination.ReplaceLastPoint(PathPoint::NewAt(first->position));

    return RunRemovalWalk(destination.points, [tolerance, straightAngle](PathPoint& a, PathPoint& b, PathPoint& c) {
        return IsRemovable(a.position, b.position, c.position, tolerance, straightAngle);
    });
}

void TracedRegion::Smooth()
{
    const uint32_t n = GetPointCount();
    if (n >= 2) {
        LArray<PathPoint*> chain;
        if (!chain.SetCount(n))
            return;
        uint32_t i = 0;
        for (LListNode* node = points.head; node && i < n; node = node->next)
            chain[i++] = static_cast<PathPoint*>(node);
        // The last point repeats the first, so the neighbours wrap past it.
        for (i = 0; i < n; ++i) {
            PathPoint& b = *chain[i];
            const PathPoint& a = *chain[i == 0 ? n - 2 : i - 1];
            const PathPoint& c = *chain[i == n - 1 ? 1 : i + 1];
            if (AngleDegrees(a.position, b.position, c.position) > kTangentAngle) {
                SetTangentHandles(&c, b, &a, true);
            } else {
                b.incoming = LPointF{b.position.x + kCornerHandle * (a.position.x - b.position.x),
                                     b.position.y + kCornerHandle * (a.position.y - b.position.y)};
                b.outgoing = LPointF{b.position.x + kCornerHandle * (c.position.x - b.position.x),
                                     b.position.y + kCornerHandle * (c.position.y - b.position.y)};
            }
        }
    }
    RunRemovalWalk(points, [](PathPoint& a, PathPoint& b, PathPoint& c) {
        const double angle = AngleDegrees(a.position, b.position, c.position);
        const float stretch = PointDistance(a.position, b.position) + PointDistance(b.position, c.position);
        if (angle < kStraightEnough && (stretch >= kShortStretch || angle <= kGentleBend))
            return false;
        if (angle < kStretchLimit) {
            const PathPoint copy = b;
            ExtendHandlesOverRemovedPoint(c, a, copy);
        }
        return true;
    });
}

void TracedRegion::AddColourSample(uint32_t pixel)
{
    if (resetColours) {
        resetColours = 0;
        sumRed = sumGreen = sumBlue = sumAlpha = 0.0;
        sampleCount = 0;
    }
    sumBlue += static_cast<double>(pixel & 0xFF);
    sumGreen += static_cast<double>((pixel >> 8) & 0xFF);
    sumRed += static_cast<double>((pixel >> 16) & 0xFF);
    sumAlpha += static_cast<double>(pixel >> 24);
    ++sampleCount;
}

uint32_t TracedRegion::GetAverageColour() const
{
    if (sampleCount == 0)
        return 0xFF000000u;
    const double count = static_cast<double>(sampleCount);
    auto mean = [count](double sum) {
        const double value = RoundDouble(sum / count);
        return value >= 255.0 ? 255u : value <= 0.0 ? 0u : static_cast<uint32_t>(value);
    };
    return mean(sumBlue) | (mean(sumGreen) << 8) | (mean(sumRed) << 16) | (mean(sumAlpha) << 24);
}

LRectF TracedRegion::GetBounds() const
{
    LRectF bounds{0, 0, 0, 0};
    const PathPoint* previous = nullptr;
    for (const LListNode* node = points.head; node; node = node->next) {
        const auto* point = static_cast<const PathPoint*>(node);
        if (!previous) {
            bounds = LRectF{point->position.x, point->position.y, point->position.x, point->position.y};
        } else if (point->kind == 0 && !IsStraightSegment(*previous, *point)) {
            BezierSegment segment;
            SegmentPoints(*previous, *point, segment);
            bool monotone = false;
            const LRectF box = segment.GetIntervalBounds(0.0f, 1.0f, monotone);
            bounds.IncludeRect(box.left, box.top, box.right, box.bottom);
        } else {
            bounds.IncludePoint(point->position.x, point->position.y);
        }
        previous = point;
    }
    return bounds;
}

bool TracedRegion::IsInside(const TracedRegion& other) const
{
    if (!points.head || !other.points.head)
        return false;
    if (!GetBounds().IsInside(other.GetBounds()))
        return false;
    OutlineHitTest theirs;
    return theirs.Build(other) && IsInside(other, theirs);
}

bool TracedRegion::IsInside(const TracedRegion& other, const OutlineHitTest& otherOutline) const
{
    if (!points.head || !other.points.head)
        return false;
    if (!GetBounds().IsInside(other.GetBounds()))
        return false;
    FlatOutline mine;
    if (!mine.Build(points))
        return false;
    for (uint32_t i = 0; i < mine.points.count; ++i) {
        if (!otherOutline.Contains(mine.points[i]))
            return false;
    }
    return true;
}

namespace {

constexpr uint32_t kNoRowNode = ~0u;

// Calls edge(a, b) for each edge of the closed figures of a flattened outline, the last point of each
// figure joined to its first; false as soon as edge does.
template <class EdgeVisit>
bool ForEachFigureEdge(const FlatOutline& flat, EdgeVisit edge)
{
    uint32_t figure = 0;
    while (figure < flat.points.count) {
        uint32_t end = figure + 1;
        while (end < flat.points.count && !flat.starts[end])
            ++end;
        for (uint32_t i = figure; i < end; ++i) {
            if (!edge(flat.points[i], flat.points[i + 1 < end ? i + 1 : figure]))
                return false;
        }
        figure = end;
    }
    return true;
}

} // namespace

bool OutlineHitTest::Build(const TracedRegion& region)
{
    m_edges.SetCount(0);
    m_rowHeads.SetCount(0);
    m_nodes.SetCount(0);
    m_rows = 0;
    FlatOutline flat;
    if (!region.points.head || !flat.Build(region.points) || !flat.points.count)
        return false;
    float top = flat.points[0].y, bottom = top;
    for (uint32_t i = 0; i < flat.points.count; ++i) {
        top = flat.points[i].y < top ? flat.points[i].y : top;
        bottom = flat.points[i].y > bottom ? flat.points[i].y : bottom;
    }
    m_top = std::floor(top);
    const double rows = std::floor(static_cast<double>(bottom) - m_top) + 1.0;
    if (rows > 1e7 || !m_rowHeads.SetCount(static_cast<uint32_t>(rows)))
        return false;
    m_rows = static_cast<uint32_t>(rows);
    for (uint32_t r = 0; r < m_rows; ++r)
        m_rowHeads[r] = kNoRowNode;
    return Add(region);
}

bool OutlineHitTest::Add(const TracedRegion& region)
{
    FlatOutline flat;
    if (!flat.Build(region.points))
        return false;
    return ForEachFigureEdge(flat, [this](const LPointF& a, const LPointF& b) {
        if (a.y == b.y)
            return true; // never crossed by a ray along a row
        const uint32_t e = m_edges.count;
        if (!m_edges.SetCount(e + 1))
            return false;
        m_edges[e] = Edge{a, b};
        const float low = a.y < b.y ? a.y : b.y;
        const float high = a.y < b.y ? b.y : a.y;
        // Rows as Contains finds them: floor(y - top), the same float arithmetic.
        const float first = std::floor(low - m_top);
        const float last = std::floor(high - m_top);
        if (last < 0.0f || first >= static_cast<float>(m_rows))
            return true;
        const uint32_t from = first < 0.0f ? 0u : static_cast<uint32_t>(first);
        const uint32_t to = last >= static_cast<float>(m_rows) ? m_rows - 1 : static_cast<uint32_t>(last);
        for (uint32_t r = from; r <= to; ++r) {
            const uint32_t n = m_nodes.count;
            if (!m_nodes.SetCount(n + 1))
                return false;
            m_nodes[n] = RowNode{e, m_rowHeads[r]};
            m_rowHeads[r] = n;
        }
        return true;
    });
}

bool OutlineHitTest::Contains(const LPointF& p) const
{
    if (!m_rows || !(p.y >= m_top))
        return false;
    const float offset = std::floor(p.y - m_top);
    if (!(offset < static_cast<float>(m_rows)))
        return false;
    // Even-odd: a ray to the right crosses the edges an odd number of times.
    bool inside = false;
    for (uint32_t k = m_rowHeads[static_cast<uint32_t>(offset)]; k != kNoRowNode; k = m_nodes[k].next) {
        const Edge& edge = m_edges[m_nodes[k].edge];
        const LPointF& a = edge.a;
        const LPointF& b = edge.b;
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                           (static_cast<double>(b.y) - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

void TracedRegion::AppendAsSubpath(TracedRegion& other)
{
    if (!points.head)
        return;
    static_cast<PathPoint*>(points.head)->kind = 1;
    while (LListNode* node = points.head) {
        points.head = node->next;
        other.points.Append(node);
    }
    points.tail = nullptr;
}

void TracedRegion::Offset(float dx, float dy)
{
    for (LListNode* node = points.head; node; node = node->next)
        static_cast<PathPoint*>(node)->Offset(dx, dy);
}
