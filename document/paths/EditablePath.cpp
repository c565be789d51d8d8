#include "document/paths/EditablePath.h"

#include "document/paths/PathCompare.h"
#include "foundation/memory/LMemory.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

PathArray::~PathArray()
{
    LFree(data);
}

bool PathArray::Reserve(uint32_t n)
{
    if (n <= capacity)
        return true;
    const uint64_t twice = 2ull * capacity;
    const uint64_t wanted = n > twice ? n : twice;
    const uint64_t bytes = wanted * sizeof(PathPoint);
    if (bytes > 0xFFFFFFFFull)
        return false;
    // Large blocks go through the guarded allocation, which refuses what the system cannot spare.
    void* block = bytes > 1000000 ? AllocateChecked(static_cast<size_t>(bytes)) : LMalloc(static_cast<size_t>(bytes));
    if (!block)
        return false;
    if (data && count)
        std::memcpy(block, data, static_cast<size_t>(count) * sizeof(PathPoint));
    LFree(data);
    data = static_cast<PathPoint*>(block);
    capacity = static_cast<uint32_t>(wanted);
    return true;
}

EditablePath::EditablePath(uint32_t width, uint32_t height, LList* anchors)
        : referenceWidth(width), referenceHeight(height)
{
    if (anchors) {
        points.head = anchors->head;
        anchors->head = nullptr;
        anchors->tail = nullptr;
        RelinkTail();
    }
}

EditablePath::EditablePath(const EditablePath& other)
{
    Assign(other);
}

EditablePath& EditablePath::operator=(const EditablePath& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

EditablePath::~EditablePath()
{
    delete pressure;
    points.FreeAll();
}

void EditablePath::Assign(const EditablePath& other)
{
    if (this == &other)
        return;
    referenceWidth = other.referenceWidth;
    referenceHeight = other.referenceHeight;
    editIndex = other.editIndex;
    std::memcpy(editFlags, other.editFlags, sizeof(editFlags));
    editPoint = other.editPoint;
    editValue = other.editValue;
    mirroredCopy = other.mirroredCopy;
    strokeSeed = other.strokeSeed;
    other.CopyPointList(points);
    delete pressure;
    pressure = other.pressure ? PressureSamples::NewCopy(*other.pressure) : nullptr;
}

void EditablePath::RelinkTail()
{
    points.tail = points.head;
    while (points.tail && points.tail->next)
        points.tail = points.tail->next;
}

void EditablePath::AddPoint(PathPoint* anchor, bool dropDuplicate, bool updateCache)
{
    if (!anchor)
        return;
    PathPoint* previous = Last();
    if (dropDuplicate && previous && anchor->Equals(*previous)) {
        LFree(anchor);
        return;
    }
    points.Append(anchor);
    if (!updateCache)
        return;
    if (previous && points.head != previous && outline.HasPoints())
        outline.BezierTo(previous->outgoing, anchor->incoming, anchor->position);
    else
        BuildGdipPath(outline);
}

void EditablePath::ReplaceLastPoint(PathPoint* anchor)
{
    if (!anchor)
        return;
    LFree(points.RemoveLast());
    points.Append(anchor);
}

void EditablePath::RemovePointAt(uint32_t index)
{
    LListNode* cursor = points.GetAt(index);
    if (!cursor)
        return;
    LFree(points.RemoveAtCursor(cursor));
    if (pressure) {
        if (index < pressure->count) {
            std::memmove(pressure->values + index, pressure->values + index + 1,
                         static_cast<size_t>(pressure->count - index - 1) * sizeof(int32_t));
        }
        const uint32_t anchors = GetPointCount();
        if (anchors < pressure->count)
            pressure->count = anchors;
    }
}

void EditablePath::InsertPointAfter(PathPoint* anchor, PathPoint* after)
{
    if (!anchor)
        return;
    if (!after) {
        anchor->next = points.head;
        points.head = anchor;
        if (!points.tail)
            points.tail = anchor;
        return;
    }
    anchor->next = after->next;
    after->next = anchor;
    if (points.tail == after)
        points.tail = anchor;
}

bool EditablePath::InsertPointAt(PathPoint* anchor, uint32_t index)
{
    PathPoint* after = static_cast<PathPoint*>(points.GetAt(index));
    if (!after || !anchor)
        return false;
    InsertPointAfter(anchor, after);
    return true;
}

PathPoint* EditablePath::GetPointAt(int32_t index) const
{
    if (index < 0)
        return nullptr;
    return static_cast<PathPoint*>(points.GetAt(static_cast<uint32_t>(index)));
}

PathPoint* EditablePath::GetPointAtOrLast(int32_t index) const
{
    PathPoint* anchor = GetPointAt(index);
    return anchor ? anchor : Last();
}

void EditablePath::ClearPoints()
{
    points.FreeAll();
}

EditablePath::Neighbours EditablePath::FindNeighbours(const PathPoint* anchor, bool wrap) const
{
    Neighbours result;
    int32_t index = 0;
    PathPoint* before = nullptr;
    bool found = false;
    for (PathPoint* walk = First(); walk; walk = walk->Next(), ++index) {
        if (walk == anchor) {
            found = true;
            if (before) {
                result.previous = before;
                result.previousIndex = index - 1;
            }
            if (walk->next) {
                result.following = walk->Next();
                result.followingIndex = index + 1;
            }
            break;
        }
        before = walk;
    }
    // An anchor of another path has no neighbours here.
    if (!found || !wrap || (result.previous && result.following))
        return result;
    const uint32_t count = GetPointCount();
    if (count > 1 && First()->position.Equals(Last()->position)) {
        if (!result.following) {
            result.following = GetPointAt(1);
            result.followingIndex = 1;
        }
        if (!result.previous) {
            result.previousIndex = static_cast<int32_t>(count) - 2;
            result.previous = GetPointAt(result.previousIndex);
        }
    }
    return result;
}

bool EditablePath::IsClosed() const
{
    return First() && First() != Last() && PointsNear(2, First()->position, Last()->position);
}

void EditablePath::SetPressureSamples(const int32_t* values, uint32_t count, int32_t maximum)
{
    delete pressure;
    pressure = new PressureSamples(maximum, count, values);
}

void EditablePath::CopyPointList(LList& list) const
{
    list.FreeAll();
    for (const PathPoint* anchor = First(); anchor; anchor = anchor->Next()) {
        if (PathPoint* copy = PathPoint::NewCopy(*anchor))
            list.Append(copy);
    }
}

bool EditablePath::CopyPointsToArray(PathArray& array) const
{
    const uint32_t count = GetPointCount();
    if (count == 0)
        return true;
    if (!array.Reserve(count))
        return false;
    uint32_t i = 0;
    for (const PathPoint* anchor = First(); anchor; anchor = anchor->Next(), ++i) {
        array.data[i].next = nullptr;
        array.data[i].CopyFrom(*anchor);
    }
    array.count = count;
    return true;
}

bool EditablePath::MovePointsTo(EditablePath& destination)
{
    if (&destination == this)
        return true;
    bool first = true;
    while (points.head) {
        LListNode* cursor = points.head;
        auto* anchor = static_cast<PathPoint*>(points.RemoveAtCursor(cursor));
        if (first)
            anchor->kind = 1;
        first = false;
        destination.points.Append(anchor);
    }
    return true;
}

void EditablePath::AppendSegments(const BezierPath& segments, bool withEnd)
{
    const BezierSegment* segment = segments.First();
    if (!segment)
        return;
    AddPoint(PathPoint::NewWithHandles(segment->start, segment->start, segment->control1), false, false);
    LPointF incoming = segment->control2;
    const BezierSegment* last = segment;
    // The anchor a move leads to begins a new figure, as in the anchors the segments came from.
    for (segment = segment->Next(); segment; segment = segment->Next()) {
        PathPoint* anchor = PathPoint::NewWithHandles(segment->start, incoming, segment->control1);
        if (anchor && last->kind == 0)
            anchor->kind = 1;
        AddPoint(anchor, false, false);
        incoming = segment->control2;
        last = segment;
    }
    if (withEnd) {
        PathPoint* anchor = PathPoint::NewWithHandles(last->end, incoming, last->end);
        if (anchor && last->kind == 0)
            anchor->kind = 1;
        AddPoint(anchor, false, false);
    }
}

void EditablePath::Rescale(uint32_t width, uint32_t height)
{
    // A reference size of 0 gives no finite scale: such a path is left as it is.
    if (referenceWidth == 0 || referenceHeight == 0)
        return;
    const float sx = static_cast<float>(static_cast<double>(width) / referenceWidth);
    const float sy = static_cast<float>(static_cast<double>(height) / referenceHeight);
    for (PathPoint* anchor = First(); anchor; anchor = anchor->Next())
        anchor->Scale(sx, sy);
    referenceWidth = width;
    referenceHeight = height;
}

void EditablePath::Rotate(float degrees, float cx, float cy)
{
    const float a = degrees * 0.01745329251f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (PathPoint* anchor = First(); anchor; anchor = anchor->Next()) {
        for (LPointF* p : {&anchor->position, &anchor->incoming, &anchor->outgoing}) {
            const float x = p->x - cx;
            const float y = p->y - cy;
            p->x = cx + x * c - y * s;
            p->y = cy + x * s + y * c;
        }
    }
}

void EditablePath::RotateStart(uint32_t index)
{
    PathPoint* first = First();
    if (!first || index == 0)
        return;
    PathPoint* pivot = GetPointAt(static_cast<int32_t>(index));
    if (!pivot)
        return;
    const bool closed = first->position.Equals(Last()->position);
    // The new order: pivot .. last, then the anchors before the pivot.
    PathPoint* beforePivot = GetPointAt(static_cast<int32_t>(index) - 1);
    PathPoint* oldLast = Last();
    beforePivot->next = nullptr;
    PathPoint* beforeHead = first;
    if (closed) {
        // The first anchor repeats the closing one: drop it, the closing anchor takes its handle.
        oldLast->outgoing = first->outgoing;
        beforeHead = first == beforePivot ? nullptr : first->Next();
        LFree(first);
    }
    oldLast->next = beforeHead;
    points.head = pivot;
    RelinkTail();
    if (closed) {
        PathPoint* pivotNow = First();
        if (PathPoint* closing = PathPoint::NewWithHandles(pivotNow->position, pivotNow->incoming, pivotNow->outgoing))
            points.Append(closing);
    }
}
