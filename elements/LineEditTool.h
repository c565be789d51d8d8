// LineEditTool: the edit tool of a selected line. A handle at each end drags that end (Shift snaps the
// angle to 0, 45 or 90 degrees about the other end; element snapping moves it onto other elements);
// a press on the line away from the handles drags the whole line. The tool's box is the area the
// stroked segment covers.
#pragma once

#include "document/bases/Tool.h"

#include <cstdint>

class LineEditTool : public Tool {
public:
    // What a press touched.
    enum Part : int32_t { PartNone = 0, PartStart = 1, PartEnd = 2, PartLine = 3 };

    // Bound to the line element, for its stroke width and its colour (COLORREF).
    LineEditTool(Element* line, float width, uint32_t colour);

    // Both ends; the box becomes the stroke bounds of the segment (a square of the stroke width
    // for a line of no length), kept as the start box.
    void SetEndpoints(float x1, float y1, float x2, float y2);
    // The ends follow the box linearly from the current box into the new one.
    void SetBounds(const LRectF& box, bool keepAsStart) override;
    // The stroke width the tool's settings hold.
    void SetWidthSetting(float widthSetting);

    bool HitTest(float x, float y) const override { return HitLine(x, y); }
    bool HitLine(float x, float y) const;
    int32_t HitPart(float x, float y) const;
    // The point placed about the fixed one at 45 or 135 degrees (the same distance) near those angles,
    // else straight across or straight down from it.
    static LPointF SnapAngle(LPointF moving, LPointF fixed);

    void PaintFrame(LGraphics& graphics) override;
    void DrawOutline(LGraphics& graphics, bool highlight) override;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // The pointer move with the boxes element snapping compares with.
    bool OnPointerMove(float x, float y, bool& needsRedraw, bool& changedOut, const SelectionBox* boxes);

    LPointF StartPoint() const { return endPoints[0]; }
    LPointF EndPoint() const { return endPoints[1]; }
    float LineWidth() const { return m_width; }
    uint32_t ContrastColour() const { return m_contrast; }
    int32_t LastPart() const { return m_part; }
    bool IsDragging() const { return m_dragging; }
    // True when the contrast line is drawn between the ends (stroke widths of 3 and more).
    bool DrawsContrastLine() const { return m_width >= 3.0f; }

private:
    bool m_dragging = false;
    float m_width;
    uint32_t m_contrast;
    int32_t m_part = PartNone;
    LPointF m_grabStart = {0, 0};
    LPointF m_grabEnd = {0, 0};
};
