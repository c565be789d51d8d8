#pragma once
// ShapeEditTool: the edit tool of rectangles, rounded rectangles and filled paths. It moves, resizes
// and turns the box with the tool base's transform handles and paints the transform frame around the
// shape; the element takes the box (and angle) back when a drag ends.
#include "document/bases/Tool.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class Element;

class ShapeEditTool : public Tool {
public:
    int32_t shapeParameter = 0; // the triangle's corner layout or the polygon's side count in subclasses
    uint8_t noPreviewFlag = 0;  // the element's record asks for no transform preview on the canvas
    uint8_t roundedRectangle = 0;
    // How far the element's painting reaches beyond its box (effect extent plus half the stroke width):
    // the first margin for rectangles and filled paths, the second for the subclasses that keep it there.
    float marginX = 0.0f;
    float marginY = 0.0f;
    float savedMargin = 0.0f; // the margin before the last change made outside a drag

    // Bound to the element with both construction flags; the smallest box a resize makes is 1 by 1.
    ShapeEditTool(Element* element, bool aspect, int32_t strokeWidth, bool moveBand, int32_t extra = 0);
    // For the element with the pen width in whole units (filled paths: no aspect, no band).
    ShapeEditTool(Element* element, int32_t penWidth) : ShapeEditTool(element, false, penWidth, false, 1) {}

    // The transform frame: the box with handles, the rotation picture and the centre mark, without room
    // for a sharp corner.
    // A watermark whose frame flag is clear paints none.
    void PaintFrame(LGraphics& graphics) override;
    // The box outline (DrawBoxOutline).
    void DrawOutline(LGraphics& graphics, bool highlight) override { DrawBoxOutline(graphics, highlight); }
    float GetMargin() const override { return GetMarginX(); }
    // None while the element's record asks for none (noPreviewFlag).
    bool HasTransformPreview() const override { return noPreviewFlag == 0; }
    // The box, rotation and stroke width, and the margins of the element's painting.
    bool FollowElementTool(Tool& fresh) override;

    // The margins: extent plus half the stroke width. Outside a drag the old margin is saved first.
    float GetMarginX() const { return marginX; }
    float GetMarginY() const { return marginY; }
    void SetMarginX(float extent, float strokeWidth);
    void SetMarginY(float extent, float strokeWidth);

    // The tool's box as a rectangle handed to the element outline with the element's stroke width;
    // nothing for a watermark whose frame flag is clear. Shared with the picture's transform tool.
    void DrawBoxOutline(LGraphics& graphics, bool highlight) const { DrawToolBoxOutline(*this, graphics, highlight); }
    static void DrawToolBoxOutline(const Tool& tool, LGraphics& graphics, bool highlight);
    // Whether the tool paints its frame and outline: not a watermark (kind 29) whose frame flag is clear.
    static bool ShowsFrame(const Tool& tool);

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
