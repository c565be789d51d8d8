#pragma once
// StrokeEditTool: the edit tool of every freehand stroke (pen, pencil, brush, crayon, marker, spray and
// custom brush). On one canvas object it offers the transform box (move, resize, rotate), point editing
// of the stroke's anchors and their control handles (select, drag, insert, delete, convert, close), a
// point mode in which a click deletes or inserts an anchor, and three warps of the whole stroke by its
// box: distort (four free corners), skew and perspective (edge handles).
//
// The tool changes only its own copy of the anchors. The element takes the result when the tool is
// applied to it (FreehandElement::ApplyEditTool through StrokeEditWriteBack), reading the flags below,
// and records the undoable change itself. Anchors are referred to by index only, so a delete, clear,
// undo or reload never leaves the tool pointing at a freed anchor.
#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"

#include <cstdint>
#include <memory>
#include <vector>

class LBrushHolder;

// Command codes the tool takes through Tool::OnCommand (the canvas passes the editor's tool commands
// and the ids of the tool's own context menu).
enum StrokeEditCommand : int {
    kStrokeDeletePoint = 1,
    kStrokeDistort = 2,
    kStrokeCurvedText = 3,
    kStrokeClosePath = 4,
    kStrokeSkew = 5,
    kStrokePerspective = 6,
    kStrokeInsertPoint = 7,
    kStrokeFlipHorizontal = 8,
    kStrokeFlipVertical = 9,
    kStrokeConvertToCurve = 12,
    kStrokeConvertToAngle = 13,
    kStrokeApplyBox = 14,
};

// Hit codes of the tool beyond the transform box's: an anchor and a control handle of the selected one.
constexpr int32_t kStrokeHitAnchor = 11;
constexpr int32_t kStrokeHitControl = 13;
// The command the tool hands the editor for "curved text on the path".
constexpr int kCurvedTextOnPathCommand = 2106;

class StrokeEditTool : public Tool {
public:
    EditablePath anchors{0, 0};          // the anchors as the user edits them, in path order
    EditablePath* fillOutline = nullptr; // owned; the filled outline, none without a fill
    PaintValue fill;
    PaintValue stroke;    // the live preview's paint (opaque black until the element sets it)
    PaintValue warpFill;  // the paint of the filled preview during a warp
    float handleSize = 5; // the width of the hit outline and highlights, at least 5
    // Custom brush strokes: the brush list position of the panel's style.
    int32_t brushNumber = -1;
    float strokeHalfWidth = 0;
    int32_t lineJoin = 2;
    int32_t lineCaps = 2;
    int32_t lineStyle = 0;
    bool closedOutline = false; // a closed shape outline: the knife may cut it
    bool fillClip = true;
    bool drawn = false;
    bool flippedHorizontally = false; // the element's flips, toggled when a flip is taken
    bool flippedVertically = false;

    // Anchor references, by index (-1 none).
    int32_t selectedAnchor = -1;
    int32_t hoveredAnchor = -1;
    int32_t draggedAnchor = -1; // the anchor whose drag has passed the 10-pixel threshold
    int32_t draggedHandle = 0;  // 0 the incoming, 1 the outgoing control point of the selected anchor
    int32_t hoveredHandle = -1;
    int32_t hoveredSegment = -1; // the index of the first anchor of the segment under the pointer
    float pressX = 0, pressY = 0;
    float insertX = 0, insertY = 0;
    int32_t cursorState = -1; // -1 none, 0 plain pen, 1 pen with plus, 2 pen with minus

    bool pointEditMode = false;
    bool pointEditSaved = false;
    bool pointModeClick = false;
    bool pointDragActive = false;
    bool distortMode = false;
    bool skewMode = false;
    bool perspectiveMode = false;
    bool boxRequest = false;
    float appliedRotation = 0; // rotation already applied to the element's points

    // The change the tool hands back to its element (taken over by StrokeEditWriteBack). The box
    // rotation of a gesture is Tool::rotation, in degrees about the box centre.
    bool pathChanged = false;       // the points were edited
    bool pointsWarped = false;      // a warp changed the points
    bool pointListEdited = false;   // anchors were edited in place (their count unchanged)
    bool pointChanged = false;      // one anchor was added, removed or moved
    int32_t changedAnchor = -1;     // the index of that anchor
    bool rotationCommitted = false; // the rotation drag ended
    bool flipPending = false;
    bool flipHorizontal = true; // the axis of the pending flip

    // The handle size is the stroke width rounded; closed for outlines (star, bubble, poly line and
    // converted shapes), which the knife may cut.
    StrokeEditTool(float size, bool closed);
    ~StrokeEditTool() override;

    // Makes the tool edit the element (its key, name, kind and visibility), the box being the bounds
    // of its stroke.
    void AttachToElement(Element* target, const LRectF& bounds);
    Element* GetElement() const { return element; }
    // The box the tool measures its drags from (the last box set with remember).
    void GetReferenceBox(LRectF& out) const { out = boundsAtStart; }

    // Copies the path's anchors (keeping the selected anchor by index) and rebuilds the hit outline; a
    // size above 0 becomes the handle size, at least 5; -1 keeps it.
    void LoadPath(const EditablePath& path, float size);
    // The outline the fill follows: a copy of path, or none for null.
    void SetFillOutline(const EditablePath* path);
    // The distance from the path within which the tool picks the stroke; the old value becomes the
    // preview margin unless the preview copies are kept.
    void SetStrokeHalfWidth(float halfWidth);
    // Point editing on or off (off also ends point mode and drops the hovered anchor).
    void SetPointEditMode(bool on);
    // Point mode (a click deletes or inserts an anchor), only while point editing is on.
    void SetPointModeClick(bool on);
    void SetWarpPaint(const PaintValue& paint) { warpFill = paint; }
    // A second hit area the element may supply; null empties it.
    void SetExtraOutline(const LGdipPath* path);
    // The last anchor is not the first and lies on it within 10^-2.
    bool IsPathClosed() const;
    // Copies the anchors node by node into a list of the same length; false, nothing copied, otherwise.
    bool CopyPointsTo(EditablePath& list) const;
    // Forgets the pressed point, the drag and the change flags.
    void ResetDragState();
    // The pending flip was written: the flag is cleared and the tool's own flip for that axis toggles.
    void FinishFlip();
    void ApplyFlip() { FinishFlip(); }
    // The rotation was written: the box rotation and the box request are cleared, the committed flag
    // too, and the current box becomes the reference box and the preview's bounds.
    void FinishRotation();
    // Moves the warped points into the anchors. True (pointsWarped and pointListEdited set, the move
    // band back) when any anchor changed.
    bool TakeWarpedPoints();
    bool InWarpMode() const { return distortMode || skewMode || perspectiveMode; }
    // The anchors as a warp has moved them so far (the anchors themselves outside a warp).
    const std::vector<PathPoint>& GetWarpPoints() const { return m_warpPoints; }
    const LGdipPath& GetOutline() const { return m_outline; }

    // --- Tool ---
    float GetMargin() const override { return strokeHalfWidth; }
    float GetRotation() const override { return appliedRotation; }
    void SetRotation(float degrees) override;
    void SetScale(float s) override;
    bool CanDragOnSelect() const override { return !dragging; }
    // The anchors are edited, or the box warps them.
    bool IsEditing() const override { return pointEditMode || InWarpMode(); }
    // The box and the stroke as the fresh tool has them: anchors (the chosen anchor kept by index),
    // fill outline, paints, widths, flips and line style. Refused during a warp, whose handles measure
    // from the box it began with, and while an anchor is dragged. Point editing stays as it is.
    bool FollowElementTool(Tool& fresh) override;
    bool HitTest(float x, float y) const override;
    bool IsCuttableShape() const override { return closedOutline; }
    bool IntersectsPath(const EditablePath& path) const override;
    void PaintFrame(LGraphics& graphics) override;
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    bool HasPendingChange() const override;
    void DiscardPendingChange() override;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    void OnRightButtonDown(float x, float y, void** menu) override;
    bool OnDoubleClick(float x, float y, bool& needsRedraw, bool& changedOut) override;
    void UpdateCorners() override;
    bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut) override;

    // --- the tool's own hit tests and frames ---
    // The hit code at the point: an anchor (11), a control handle of the selected anchor (13), the
    // warp corners (1-4) or edge midpoints (5-8), the box (9), else the transform hit test.
    int32_t HitTestHandles(float x, float y) const;
    // The last anchor within 5 screen pixels, or -1.
    int32_t HitTestAnchor(float x, float y) const;
    // Which control point of the selected anchor lies under the point (0 incoming, 1 outgoing), or -1.
    int32_t HitTestControlHandle(float x, float y) const;
    // The index of the first anchor of the segment under the point, or -1.
    int32_t HitTestSegment(float x, float y) const;
    void PaintDistortFrame(LGraphics& graphics);
    void PaintWarpFrame(LGraphics& graphics);
    // While a corner or an edge of the box is dragged: the map of the box at the press onto the box
    // now, through which the stroke is previewed (false otherwise).
    bool GetResizePreviewTransform(LMatrix4& out) const;

private:
    void RebuildOutline();
    void FillWarpPointsFromAnchors();
    void TakeUnitCoordinates(bool withCentre);
    void ApplyWarp(int32_t code);
    void BeginWarpDrag(int32_t code);
    void DragWarpHandle(float x, float y);
    void OffsetWarpFrame(float dx, float dy);
    bool DeleteSelectedAnchor();
    bool InsertAnchorOnSegment(float x, float y);
    bool ClosePath();
    bool CloseAtFirstAnchor();
    bool ConvertSelected(bool toCurve);
    void MarkPointChanged(int32_t index);
    void ClearAnchorReferences();
    bool HoverPointEditing(float x, float y, bool& needsRedraw, bool& pointModeTaken);
    void BuildStrokePath(LGdipPath& path, const PathPoint* points, uint32_t count, bool forHighlight) const;
    void PaintAnchors(LGraphics& graphics);
    void PaintSegmentHighlight(LGraphics& graphics);
    void PaintWarpFill(LGraphics& graphics);
    // The brush of a warp preview paint over the box: a pattern at the tool's opacity, else the paint's
    // own brush (its gradient on the box or its colour).
    std::unique_ptr<LBrushHolder> MakeWarpBrush(PaintValue& paint, const LRectF& box);

    LGdipPath m_outline;
    LGdipPath m_extraOutline;
    LImage m_cursorImages[4]; // rotation arrow, pen with plus, pen with minus, plain pen
    std::vector<PathPoint> m_warpPoints;
    std::vector<PathPoint> m_dragStartPoints;
    std::vector<LPointF> m_unitCoords;
    std::vector<LPointF> m_centreCoords;
    // The box when the warp mode began: the edge drags measure from it, so that drags taken by the
    // element one by one (its box growing to the warped points) go on from where the last ended.
    LRectF m_warpBox = {0, 0, 0, 0};
    LPointF m_startCorner = {0, 0};
    float m_edgeGrab = 0;
    int32_t m_lastWarpHandle = 0;
    LRectF m_pressBox = {0, 0, 0, 0};
    int32_t m_pressedAnchorBefore = -1; // the selected anchor before the press on an anchor
    bool m_warpDragged = false;         // a warp drag moved the warp points since they were filled
};
