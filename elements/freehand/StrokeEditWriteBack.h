#pragma once
// The stroke edit tool's pending change written into a freehand element's record: edited anchors, one
// added, removed or moved anchor, a rotation, a flip, or a new box, in that order of precedence. Each
// case that changes the record stores it once through SetProperties, so one hand-back of the tool is
// one PropertyChangeAction in the caller's container (or the element's undo list). One template serves
// every freehand record kind; the kind only decides the stroke width (FreehandElement::GetStrokeWidth).
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/freehand/StrokeEditTool.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

template <typename P>
class FreehandElement;
class UndoActionGroup;

namespace stroke_write_back {

template <typename P>
LRectF RecordBounds(const FreehandElement<P>& element, const P& record)
{
    return record.GetPathBounds(element.GetStrokeWidth(record));
}

// The centre of the tool's (unrotated) box.
inline LPointF BoxCentre(const StrokeEditTool& tool)
{
    LRectF box{};
    tool.GetBox(box);
    return {(box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f};
}

inline void SetToolBox(StrokeEditTool& tool, const LRectF& box)
{
    tool.SetBox(box.left, box.top, box.right, box.bottom, true);
}

// One anchor of the tool was added, removed or moved: the same edit on the record's paths. False when
// the record has no path or the tool's selected anchor is missing where it is needed.
template <typename P>
bool ApplyChangedAnchor(StrokeEditTool& tool, P& record)
{
    if (!record.smoothed)
        return false;
    const uint32_t toolCount = tool.anchors.GetPointCount();
    const uint32_t recordCount = record.smoothed->GetPointCount();
    const PathPoint* selected = tool.anchors.GetPointAt(tool.selectedAnchor);
    const auto changedIndex = static_cast<uint32_t>(tool.changedAnchor); // -1 is past every end
    if (toolCount < recordCount) {
        record.DeletePoint(changedIndex);
        return true;
    }
    if (!selected)
        return false;
    if (toolCount == recordCount) {
        record.MovePoint(changedIndex, *selected);
        return true;
    }
    if (selected == tool.anchors.Last()) {
        record.AppendPoint(PathPoint::NewWithHandles(selected->position, selected->incoming, selected->outgoing));
        return true;
    }
    // The tool split a segment at the selected anchor: its neighbours may have new control points.
    const EditablePath::Neighbours around = tool.anchors.FindNeighbours(selected, false);
    if (!around.previous) {
        // A new first anchor: both paths gain it at the front.
        if (record.input)
            record.input->InsertPointAfter(PathPoint::NewCopy(*selected), nullptr);
        record.smoothed->InsertPointAfter(PathPoint::NewCopy(*selected), nullptr);
        if (around.following)
            record.MovePoint(1, *around.following);
        return true;
    }
    const auto before = static_cast<uint32_t>(around.previousIndex);
    record.MovePoint(before, *around.previous);
    record.InsertPointAfter(PathPoint::NewCopy(*selected), before);
    if (around.following)
        record.MovePoint(before + 2, *around.following);
    return true;
}

} // namespace stroke_write_back

// Fits both paths from the record's bounds onto the tool's box and stores the record. False, with
// nothing stored, when the box equals the bounds.
template <typename P>
bool FitStrokeToToolBox(StrokeEditTool& tool, FreehandElement<P>& element, bool addUndo, UndoActionGroup* container)
{
    P record = element.GetProperties();
    const LRectF bounds = stroke_write_back::RecordBounds(element, record);
    LRectF box{};
    tool.GetBox(box);
    if (!bounds.Differs(box))
        return false;
    record.FitPathsToRect(bounds, box);
    element.SetProperties(record, addUndo, container);
    return true;
}

// Writes the tool's one pending change into the element's record. True when the record was set (the
// caller then reloads the tool from the record); false when there was nothing to write or the change
// could not be applied, the element and the tool then as they were.
template <typename P>
bool StrokeEditWriteBack(FreehandElement<P>& element, StrokeEditTool& tool, bool addUndo, UndoActionGroup* container)
{
    using namespace stroke_write_back;
    P record = element.GetProperties();

    if (tool.pointListEdited) {
        record.TakeEditedPoints(tool);
        element.SetProperties(record, addUndo, container);
        SetToolBox(tool, RecordBounds(element, record));
        tool.rotation = 0.0f;
        tool.pointListEdited = false;
        tool.pointChanged = false;
        return true;
    }

    if (tool.pointChanged) {
        if (!ApplyChangedAnchor(tool, record))
            return false;
        element.SetProperties(record, addUndo, container);
        tool.rotation = 0.0f;
        SetToolBox(tool, RecordBounds(element, record));
        tool.pointListEdited = false;
        tool.pointChanged = false;
        return true;
    }

    // The box rotation of the gesture (the tool's GetRotation answers the rotation applied so far).
    if (tool.rotation != 0.0f || tool.rotationCommitted) {
        const float angle = tool.rotation;
        const LPointF centre = BoxCentre(tool);
        record.RotatePaths(angle, centre.x, centre.y);
        record.EraseMaskList::Rotate(angle, centre.x, centre.y);
        element.SetProperties(record, addUndo, container);
        if (record.smoothed)
            tool.LoadPath(*record.smoothed, -1.0f);
        SetToolBox(tool, RecordBounds(element, record));
        if (tool.rotationCommitted) {
            tool.FinishRotation();
        } else {
            tool.rotation = 0.0f;
            tool.pointListEdited = false;
            tool.pointChanged = false;
        }
        return true;
    }

    if (tool.flipPending) {
        const LPointF centre = BoxCentre(tool);
        record.Flip(tool.flipHorizontal, centre.x, centre.y);
        record.EraseMaskList::Flip(tool.flipHorizontal, centre.x, centre.y, 0.0f);
        element.SetProperties(record, addUndo, container);
        tool.FinishFlip();
        return true;
    }

    if (!FitStrokeToToolBox(tool, element, addUndo, container))
        return false;
    const P fitted = element.GetProperties();
    if (fitted.smoothed)
        tool.LoadPath(*fitted.smoothed, element.GetStrokeWidth(fitted));
    return true;
}
