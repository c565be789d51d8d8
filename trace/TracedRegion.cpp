#include "trace/TracedRegion.h"

#include "foundation/geometry/VectorMaths.h"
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
