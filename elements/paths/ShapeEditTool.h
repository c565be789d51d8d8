#pragma once
// ShapeEditTool: the edit tool of rectangles, rounded rectangles and filled paths. It moves, resizes
// and turns the box with the tool base's transform handles and paints the transform frame around the
// shape; the element takes the box (and angle) back when a drag ends.
#include "document/elements/Tool.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class Element;

class ShapeEditTool : public Tool {
public:
    int32_t shapeParameter = 0; // the triangle's corner layout or the polygon's side count in subclasses
    uint8_t noPreviewFlag = 0;  // the element's record asks for no transform preview on the canvas
    uint8_t roundedRectangle = 0;

    // Bound to the element with both construction flags; the smallest box a resize makes is 1 by 1.
    ShapeEditTool(Element* element, bool aspect, int32_t strokeWidth, bool moveBand, int32_t extra = 0);
    // For the element with the pen width in whole units (filled paths: no aspect, no band).
    ShapeEditTool(Element* element, int32_t penWidth) : ShapeEditTool(element, false, penWidth, false, 1) {}

    // The transform frame: the box with handles, the rotation picture and the centre mark, without room
    // for a sharp corner.
    void PaintFrame(LGraphics& graphics) override;

    // The unrotated box (kept as centre and size). The remember flag makes it the box the edit
    // started from, which a cancelled drag returns to.
    void SetBox(float left, float top, float right, float bottom, bool remember)
    {
        SetBounds(LRectF{left, top, right, bottom}, remember);
    }
    void GetBox(LRectF& out) const { out = GetBounds(); }
    void SetAngle(float degrees) { SetRotation(degrees); }
    float GetAngle() const { return GetRotation(); }
};
