#pragma once
// The edit tool of shapes edited by their box alone (the filled path), as the elements see it: the
// element, its pen width, render cache, box, rotation and group, and whether it is the rounded
// rectangle's tool or a background element. The drawing tools give it handles and dragging on the
// canvas; the element creates it and takes its box (and angle) back.
#include "document/elements/Tool.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class Element;

class ShapeEditTool : public Tool {
public:
    uint8_t roundedRectangleTool = 0;
    uint8_t backgroundElement = 0;

    // For the element, with the pen width in whole units.
    ShapeEditTool(Element* element, int32_t penWidth);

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
