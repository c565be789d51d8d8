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

    // Even-odd: a ray to the right crosses the closed figures' edges an odd number of times.
    bool Contains(const LPointF& p) const
    {
        bool inside = false;
        uint32_t figure = 0;
        while (figure < points.count) {
            uint32_t end = figure + 1;
            while (end < points.count && !starts[end])
                ++end;
            for (uint32_t i = figure; i < end; ++i) {
                const LPointF& a = points[i];
                const LPointF& b = points[i + 1 < end ? i + 1 : figure];
                if ((a.y > p.y) != (b.y > p.y)) {
                    const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                                   (static_cast<double>(b.y) - a.y);
                    if (p.x < x)
                        inside = !inside;
                }
            }
            figure = end;
        }
        return inside;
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

    // The walk starts again from the first point after every removal, until a pass removes nothing.
    bool removed = true;
    while (removed) {
        removed = false;
        uint32_t index = 0;
        for (const LListNode* a = destination.points.head; a && a->next && a->next->next; a = a->next, ++index) {
            const LPointF& pa = static_cast<const PathPoint*>(a)->position;
            const LPointF& pb = static_cast<const PathPoint*>(a->next)->position;
            const LPointF& pc = static_cast<const PathPoint*>(a->next->next)->position;
            if (IsRemovable(pa, pb, pc, tolerance, straightAngle)) {
                destination.RemovePointAt(index + 1);
                removed = true;
                break;
            }
        }
    }
    return true;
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
    bool removed = true;
    while (removed) {
        removed = false;
        uint32_t index = 0;
        for (LListNode* node = points.head; node && node->next && node->next->next; node = node->next, ++index) {
            auto* a = static_cast<PathPoint*>(node);
            auto* b = static_cast<PathPoint*>(node->next);
            auto* c = static_cast<PathPoint*>(node->next->next);
            const double angle = AngleDegrees(a->position, b->position, c->position);
            const float stretch = PointDistance(a->position, b->position) + PointDistance(b->position, c->position);
            if (angle >= kStraightEnough || (stretch < kShortStretch && angle > kGentleBend)) {
                if (angle < kStretchLimit) {
                    const PathPoint copy = *b;
                    ExtendHandlesOverRemovedPoint(*c, *a, copy);
                }
                RemovePointAt(index + 1);
                removed = true;
                break;
            }
        }
    }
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
    FlatOutline mine;
    FlatOutline theirs;
    if (!mine.Build(points) || !theirs.Build(other.points))
        return false;
    for (uint32_t i = 0; i < mine.points.count; ++i) {
        if (!theirs.Contains(mine.points[i]))
            return false;
    }
    return true;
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
