// Geometry of editable paths: segments, GDI+ paths, bounds, containment and the figures of a GDI+
// path. Hit tests use the toolkit's flattened-path tests, which answer the same on every GDI+.
#include "document/paths/EditablePath.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LArray.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"

#include <cfloat>
#include <initializer_list>

void EditablePath::GetSegments(BezierPath& out) const
{
    SegmentsFromAnchors(First(), out);
}

void SegmentsFromAnchors(const PathPoint* anchor, BezierPath& out)
{
    out.FreeAll();
    if (!anchor)
        return;
    auto* open = static_cast<BezierSegment*>(LMalloc(sizeof(BezierSegment)));
    if (!open)
        return;
    open->Init();
    open->start = anchor->position;
    open->control1 = anchor->outgoing;
    if (!anchor->next) {
        // One anchor: one drawn segment collapsed onto it.
        open->control1 = open->control2 = open->end = anchor->position;
        out.Append(open);
        return;
    }
    for (anchor = anchor->Next(); anchor; anchor = anchor->Next()) {
        open->control2 = anchor->incoming;
        open->end = anchor->position;
        if (anchor->kind != 0)
            open->kind = 0;
        out.Append(open);
        open = static_cast<BezierSegment*>(LMalloc(sizeof(BezierSegment)));
        if (!open)
            return;
        open->Init();
        open->start = anchor->position;
        open->control1 = anchor->outgoing;
    }
    LFree(open);
}

bool EditablePath::BuildGdipPath(LGdipPath& path) const
{
    BezierPath segments;
    GetSegments(segments);
    if (!segments.head)
        return false;
    return BezierPath::FillGdipPath(path, segments.First());
}

namespace {

// Every segment, moves included, as one cubic.
void AddAllSegments(LGdipPath& path, const BezierPath& segments)
{
    for (const BezierSegment* s = segments.First(); s; s = s->Next())
        path.AddBezier(s->start, s->control1, s->control2, s->end);
}

} // namespace

LGdipPath* EditablePath::MakeOutlinePath() const
{
    auto* path = new LGdipPath();
    if (!path)
        return nullptr;
    BezierPath segments;
    GetSegments(segments);
    AddAllSegments(*path, segments);
    return path;
}

LRectF EditablePath::GetBounds(float strokeWidth) const
{
    BezierPath segments;
    GetSegments(segments);
    LGdipPath path;
    path.SetWinding(true);
    AddAllSegments(path, segments);
    LRectF box = path.GetFlatBounds();
    if (!box.IsEmpty() || !segments.head)
        return box;
    // A straight horizontal or vertical path has no area: the box of the segment ends, grown by half
    // the stroke on every side.
    box = LRectF{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const BezierSegment* s = segments.First(); s; s = s->Next()) {
        for (const LPointF& p : {s->start, s->end}) {
            box.left = MinFloat(box.left, p.x);
            box.top = MinFloat(box.top, p.y);
            box.right = MaxFloat(box.right, p.x);
            box.bottom = MaxFloat(box.bottom, p.y);
        }
    }
    box.Inflate(strokeWidth * 0.5f);
    return box;
}

void EditablePath::SetFromPolynomialSegments(const PowerSegment* first)
{
    PathPoint* anchor = First();
    if (!anchor || !first)
        return;
    // P0 = a, P1 = a + b/3, P2 = (3a + 2b + c)/3, P3 = a + b + c + d per axis.
    anchor->incoming = LPointF{static_cast<float>(first->xa), static_cast<float>(first->ya)};
    for (const PowerSegment* s = first; s && anchor; s = s->Next()) {
        anchor->outgoing = LPointF{static_cast<float>(s->xa + s->xb / 3.0), static_cast<float>(s->ya + s->yb / 3.0)};
        anchor = anchor->Next();
        if (anchor) {
            anchor->incoming = LPointF{static_cast<float>((3.0 * s->xa + 2.0 * s->xb + s->xc) / 3.0),
                                       static_cast<float>((3.0 * s->ya + 2.0 * s->yb + s->yc) / 3.0)};
        }
    }
}

bool EditablePath::ContainsPoint(LPointF point) const
{
    const LRectF dot{point.x, point.y, point.x, point.y};
    if (!dot.IsInside(GetBounds(1.0f)))
        return false;
    LGdipPath path;
    if (!BuildGdipPath(path))
        return false;
    return path.ContainsPoint(point.x, point.y);
}

bool EditablePath::IsInside(const EditablePath& outer, bool outline) const
{
    const LRectF innerBox = GetBounds(1.0f);
    if (!innerBox.IsInside(outer.GetBounds(1.0f)))
        return false;
    LGdipPath outerPath;
    if (!outer.BuildGdipPath(outerPath))
        return false;
    if (!outline) {
        for (const PathPoint* anchor = First(); anchor; anchor = anchor->Next()) {
            if (!outerPath.ContainsPoint(anchor->position.x, anchor->position.y))
                return false;
        }
        return true;
    }
    LGdipPath innerPath;
    if (!BuildGdipPath(innerPath))
        return false;
    // Shrunk a little about the origin, so that an outline lying on the outer one counts as inside.
    innerPath.Scale(1.0f - 1.0f / innerBox.Width(), 1.0f - 1.0f / innerBox.Height());
    LArray<LPointF> flat;
    const int count = innerPath.GetFlatPoints(flat);
    for (int i = 0; i < count; ++i) {
        if (!outerPath.ContainsPoint(flat[static_cast<uint32_t>(i)].x, flat[static_cast<uint32_t>(i)].y))
            return false;
    }
    return true;
}

bool EditablePath::TouchesFromOutside(const EditablePath& other) const
{
    LGdipPath mine;
    LGdipPath theirs;
    if (!BuildGdipPath(mine) || !other.BuildGdipPath(theirs))
        return false;
    LArray<LPointF> flat;
    const int count = theirs.GetFlatPoints(flat);
    bool touched = false;
    for (int i = 0; i < count; ++i) {
        const LPointF p = flat[static_cast<uint32_t>(i)];
        if (mine.IsOnOutline(p.x, p.y, 2.0f))
            touched = true;
        else if (mine.ContainsPoint(p.x, p.y))
            return false;
    }
    return touched;
}

void AddPointArrayToGdipPath(LGdipPath& path, const PathPoint* anchors, uint32_t count)
{
    path.Reset();
    if (!anchors || count < 2)
        return;
    LPointF position = anchors[0].position;
    LPointF control = anchors[0].outgoing;
    bool figureStart = true;
    for (uint32_t i = 1; i < count; ++i) {
        const PathPoint& anchor = anchors[i];
        if (anchor.kind != 0) {
            path.StartFigure();
            figureStart = true;
        } else if (figureStart) {
            path.AddBezier(position, control, anchor.incoming, anchor.position);
            figureStart = false;
        } else {
            path.BezierTo(control, anchor.incoming, anchor.position);
        }
        position = anchor.position;
        control = anchor.outgoing;
    }
}

void DeleteEditablePath(EditablePath* path)
{
    delete path;
}

void DeleteEditablePathList(EditablePath* head)
{
    while (head) {
        EditablePath* next = head->next;
        delete head;
        head = next;
    }
}

int PathFigureSet::ReadFigures(LTaskContext& task)
{
    LGdipPathIterator walk(&path);
    EditablePath* figure = nullptr;
    PathPoint* pending = nullptr;
    // Appends the pending anchor (if any) to the open figure and pushes the figure on the list.
    auto pushFigure = [&](bool closing) {
        if (!figure)
            return;
        figure->AddPoint(pending, false, false);
        pending = nullptr;
        if (closing && figure->First())
            figure->AddPoint(PathPoint::NewCopy(*figure->First()), false, false);
        figure->next = figures;
        figures = figure;
        figure = nullptr;
    };
    for (; !walk.AtEnd(); walk.Next()) {
        const LPointF* p = walk.CurrentPoints();
        switch (walk.GetSegmentType()) {
        case LGdipPathIterator::TypeStart:
            pushFigure(false);
            figure = new EditablePath(static_cast<uint32_t>(referenceWidth), static_cast<uint32_t>(referenceHeight));
            LFree(pending);
            pending = PathPoint::NewAt(p[0]);
            break;
        case LGdipPathIterator::TypeLine:
            if (figure)
                figure->AddPoint(pending, false, false);
            else
                LFree(pending);
            pending = PathPoint::NewAt(p[0]);
            break;
        case LGdipPathIterator::TypeBezier:
            if (pending)
                pending->outgoing = p[0];
            if (figure)
                figure->AddPoint(pending, false, false);
            else
                LFree(pending);
            pending = PathPoint::NewWithHandles(p[2], p[1], p[2]);
            break;
        case LGdipPathIterator::CloseBit:
            pushFigure(true);
            if (task.IsStopRequested()) {
                LFree(pending);
                return 1;
            }
            break;
        default:
            break;
        }
    }
    pushFigure(false);
    LFree(pending);
    return 0;
}
