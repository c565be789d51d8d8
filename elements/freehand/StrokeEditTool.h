#pragma once
// The edit tool of freehand strokes as the elements see it: the anchors the user edits, the handle
// size, the closed-outline and fill-clip flags, the fill outline and paints, the line style, the
// flips, the box and the distance within which the stroke is picked. The drawing tools give it its
// handles and dragging; the strokes create it and take its anchors and box back.
#include "document/elements/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class ElementGroup;

class StrokeEditTool : public Tool {
public:
    EditablePath anchors{0, 0};          // the anchors as the user edits them, in path order
    EditablePath* fillOutline = nullptr; // owned; the filled outline, none without a fill
    PaintValue fill;
    PaintValue stroke;
    ElementGroup* group = nullptr; // not owned
    float handleSize = 5.0f;
    float strokeHalfWidth = 0.0f;
    int32_t selectedAnchor = -1;
    int32_t lineJoin = 2;
    int32_t lineCaps = 2;
    int32_t lineStyle = 0;
    bool closedOutline = false;
    bool fillClip = true;
    bool drawn = false;
    bool flippedHorizontally = false;
    bool flippedVertically = false;
    bool dragging = false; // a drag is under way; cleared with the drag state

    // The change the tool hands back to its element (taken over by StrokeEditWriteBack). The
    // rotation angle is Tool::rotation, in degrees about the box centre.
    bool pointListEdited = false;   // anchors were edited in place (their count unchanged)
    bool pointChanged = false;      // one anchor was added, removed or moved
    int32_t changedAnchor = -1;     // the index of that anchor
    bool rotationCommitted = false; // the rotation drag ended
    bool flipPending = false;
    bool flipHorizontal = true; // the axis of the pending flip

    // The handle size is the stroke width rounded; closed for outlines (star, bubble, poly line and
    // converted shapes).
    StrokeEditTool(float size, bool closed);
    ~StrokeEditTool() override;

    bool IsForElement(const Element* element) const override { return element && element == m_element; }
    int32_t GetKind() const override { return m_typeId; }

    // Makes the tool edit the element, the bounds being those of its stroke.
    void AttachToElement(Element* element, const LRectF& bounds);
    Element* GetElement() const { return m_element; }
    void GetBox(LRectF& out) const { out = m_box; }
    void SetBox(float left, float top, float right, float bottom, bool remember);

    // Copies the path's anchors (keeping the selected anchor by index); a size above 0 becomes the
    // handle size, at least 5; -1 keeps it.
    void LoadPath(const EditablePath& path, float size);
    // The outline the fill follows: a copy of path, or none for null.
    void SetFillOutline(const EditablePath* path);
    void SetStrokeHalfWidth(float halfWidth) { strokeHalfWidth = halfWidth; }
    // Forgets the pressed point, the drag start and the change flags.
    void ResetDragState();
    // The pending flip was written: the flag is cleared and the tool's own flip for that axis toggles.
    void FinishFlip();
    // The rotation was written: both angles are 0, the committed flag is cleared and the current box
    // becomes the reference box.
    void FinishRotation();
    // The box the tool measures its drags from (the last box set with remember).
    void GetReferenceBox(LRectF& out) const { out = m_remembered; }

private:
    Element* m_element = nullptr; // not owned
    int32_t m_typeId = 0;
    LRectF m_box = {0, 0, 0, 0};
    LRectF m_remembered = {0, 0, 0, 0};
};
