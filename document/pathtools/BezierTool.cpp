// BezierTool: construction, the path operations, the tool's own undo list and the hit tests.
#include "document/pathtools/BezierTool.h"

#include "graphics/LGdipPath.h"

#include <cwchar>
#include <new>

namespace {

void (*g_pathCursorHook)(bool) = nullptr;

bool SamePosition(const PathPoint& a, const PathPoint& b)
{
    return a.position.x == b.position.x && a.position.y == b.position.y;
}

} // namespace

void (*SetPathToolCursorHook(void (*hook)(bool hand)))(bool)
{
    void (*previous)(bool) = g_pathCursorHook;
    g_pathCursorHook = hook;
    return previous;
}

void ShowPathToolCursor(bool hand)
{
    if (g_pathCursorHook)
        g_pathCursorHook(hand);
}

BezierTool::BezierTool(float width, float height) : Tool(L"beziertool", 0, 0)
{
    kind = kBezierToolKind;
    SetBounds(LRectF{0, 0, width, height}, true);
    stackIndex = kTopmostStackIndex;
}

BezierTool::BezierTool(Element* toolElement, bool strokeEditing)
        : Tool(toolElement, strokeEditing ? 1 : 0, strokeEditing ? 1 : 0, strokeEditing, false, 1, false)
{
    stackIndex = kTopmostStackIndex;
}

BezierTool::~BezierTool()
{
    delete mirrorPath;
    delete pathBeforeEdit;
}

void BezierTool::ForgetAnchors()
{
    selectedPoint = nullptr;
    hoveredPoint = nullptr;
    hoveredSegment = nullptr;
    handlePoint = nullptr;
    newPoint = nullptr;
    handleSide = -1;
}

void BezierTool::ForgetAnchor(const PathPoint* anchor)
{
    if (!anchor)
        return;
    if (selectedPoint == anchor)
        selectedPoint = nullptr;
    if (hoveredPoint == anchor)
        hoveredPoint = nullptr;
    if (hoveredSegment == anchor)
        hoveredSegment = nullptr;
    if (handlePoint == anchor) {
        handlePoint = nullptr;
        handleSide = -1;
    }
    if (newPoint == anchor)
        newPoint = nullptr;
    // The segment before the anchor ends at it: its first anchor no longer names that segment.
    hoveredSegment = nullptr;
}

bool BezierTool::RemoveAnchor(PathPoint* anchor)
{
    int32_t index = 0;
    for (PathPoint* point = path.First(); point; point = point->Next(), ++index) {
        if (point == anchor) {
            ForgetAnchor(anchor);
            path.RemovePointAt(static_cast<uint32_t>(index));
            return true;
        }
    }
    return false;
}

void BezierTool::BeginEdit()
{
    delete pathBeforeEdit;
    pathBeforeEdit = new (std::nothrow) EditablePath(path);
}

void BezierTool::DropEditCopy()
{
    delete pathBeforeEdit;
    pathBeforeEdit = nullptr;
}

void BezierTool::AddChange()
{
    if (!pathBeforeEdit)
        return;
    // A step that cannot be had is left out; the tool stays usable.
    if (auto* change = new (std::nothrow) BezierPathChange(*this, path, *pathBeforeEdit))
        undoList.Add(change);
}

void BezierTool::ClosePath()
{
    PathPoint* first = path.First();
    if (!first)
        return;
    path.AddPoint(PathPoint::NewAt(first->position), false, false);
    if (mirrorMode != 0 && mirrorPath)
        mirrorPath->CloseFigure();
}

void BezierTool::ClearPoints()
{
    BeginEdit();
    ForgetAnchors();
    path.ClearPoints();
    AddChange();
    DropEditCopy();
}

void BezierTool::HandOverPath(EditablePath& out)
{
    out.Assign(path);
    ForgetAnchors();
    path.ClearPoints();
    if (mirrorPath)
        mirrorPath->Reset(); // its mirrored copy goes with it
    DropEditCopy();
    DeleteUndoChain(undoList.head);
    undoList.head = nullptr;
    undoList.undoneCount = 0;
}

void BezierTool::RestorePath(const EditablePath& source)
{
    ForgetAnchors();
    path.Assign(source);
}

bool BezierTool::CanUndo() const
{
    return undoList.undoneCount < undoList.GetCount();
}

bool BezierTool::CanRedo() const
{
    return undoList.undoneCount > 0;
}

void BezierTool::GetUndoName(wchar_t* out) const
{
    out[0] = 0;
    if (const UndoAction* action = CanUndo() ? undoList.GetAt(undoList.undoneCount) : nullptr)
        action->GetName(out);
}

void BezierTool::GetRedoName(wchar_t* out) const
{
    out[0] = 0;
    if (const UndoAction* action = CanRedo() ? undoList.GetAt(undoList.undoneCount - 1) : nullptr)
        action->GetName(out);
}

bool BezierTool::IsPathClosed() const
{
    const PathPoint* first = path.First();
    const PathPoint* last = path.Last();
    return first && last && first != last && SamePosition(*first, *last);
}

PathPoint* BezierTool::HitTestPoint(float x, float y, int32_t* index) const
{
    PathPoint* hit = nullptr;
    int32_t hitIndex = -1;
    int32_t i = 0;
    for (PathPoint* point = path.First(); point; point = point->Next(), ++i) {
        if (HitTestHandleKind(4, 0, point->position.x, point->position.y, x, y)) {
            hit = point;
            hitIndex = i;
        }
    }
    if (index)
        *index = hitIndex;
    return hit;
}

PathPoint* BezierTool::HitTestControlHandle(float x, float y, int32_t& side)
{
    auto hits = [&](const PathPoint& anchor, bool outgoing) {
        const LPointF at = outgoing ? anchor.outgoing : anchor.incoming;
        const int angle = static_cast<int>((outgoing ? anchor.spare[1] : anchor.spare[0]) * 100.0f);
        return HitTestHandleKind(9, angle, at.x, at.y, x, y);
    };
    if (selectedPoint) {
        if (hits(*selectedPoint, false)) {
            side = 0;
            return selectedPoint;
        }
        if (selectedPoint == path.Last() && IsPathClosed()) {
            if (PathPoint* first = path.First(); first && hits(*first, true)) {
                side = 1;
                return first;
            }
        } else if (hits(*selectedPoint, true)) {
            side = 1;
            return selectedPoint;
        }
    }
    if (PathPoint* last = path.Last()) {
        if (hits(*last, false)) {
            side = 0;
            return last;
        }
        if (hits(*last, true)) {
            side = 1;
            return last;
        }
    }
    side = -1;
    return nullptr;
}

bool BezierTool::BuildOutline(LGdipPath& out) const
{
    out.Reset();
    out.SetWinding(true);
    const PathPoint* point = path.First();
    if (!point)
        return false;
    if (!point->Next()) {
        out.AddLine(point->position.x, point->position.y, point->position.x, point->position.y);
        return true;
    }
    for (; point->Next(); point = point->Next()) {
        const PathPoint* next = point->Next();
        out.AddBezier(point->position, point->outgoing, next->incoming, next->position);
    }
    return true;
}

BezierPathChange::BezierPathChange(BezierTool& owner, const EditablePath& afterEdit, const EditablePath& beforeEdit)
        : after(afterEdit), before(beforeEdit), tool(&owner)
{}

void BezierPathChange::Undo()
{
    tool->RestorePath(before);
}

void BezierPathChange::Redo()
{
    tool->RestorePath(after);
}

void BezierPathChange::GetName(wchar_t* buffer) const
{
    wcsncpy(buffer, kBezierChangeName, kUndoNameSize - 1);
    buffer[kUndoNameSize - 1] = 0;
}
