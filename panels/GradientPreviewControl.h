// The gradient editor's direction box: gradient coordinates -0.2 to 1.2 on both axes (so that end points
// may lie outside the element's box), the element's box in white, the start handle and, for a linear
// gradient, the end handle with an arrow head. Dragging a handle sends the owner dialog command 2010 on
// every move and 2001 when the button is released.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

constexpr int kGradientHandleDragged = 2010;
constexpr int kGradientHandleReleased = 2001;

class GradientPreviewControl : public LGdipCustomControl {
public:
    // Gradient coordinates and box coordinates (0 to 1 across the inner box).
    static float ToBox(float gradient) { return (gradient + 0.2f) / 1.4f; }
    static float FromBox(float box) { return box * 1.4f - 0.2f; }

    // The gradient's points in gradient coordinates, kept as box points.
    void SetPoints(LPointF startGradient, LPointF endGradient);
    LPointF StartInGradient() const { return {FromBox(start.x), FromBox(start.y)}; }
    LPointF EndInGradient() const { return {FromBox(end.x), FromBox(end.y)}; }
    // The margin around the inner box (0.7 character widths) and the inner box's size.
    int Margin() const;
    int InnerWidth() const;
    int InnerHeight() const;
    // A box point in the control's pixels.
    POINT ToPixels(LPointF box) const;

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseLeave() override;

    LPointF start = {0.2f / 1.4f, 0.7f / 1.4f}; // box coordinates
    LPointF end = {1.2f / 1.4f, 0.7f / 1.4f};
    uint8_t radial = 0;
    uint8_t hoverStart = 0;
    uint8_t hoverEnd = 0;
    uint8_t draggingStart = 0;
    uint8_t draggingEnd = 0;
    COLORREF background = 0x4B4B4B;

private:
    bool IsNear(LPointF box, int x, int y) const;
    float DragCoordinate(int mouse, int inner) const;
    void SendOwnerCommand(int command);
};
