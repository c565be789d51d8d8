// The direction box of the gradient options window: it shows where a gradient starts and ends (or,
// for a radial gradient, its centre) over a box that stands for the element. It keeps its points in
// its own pixels. Dragging the points and drawing the handles come with the colour panel.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

class GradientPreviewControl : public LCustomControl {
public:
    // Start (0, 100), end (200, 100), linear, not dragging.
    GradientPreviewControl() = default;

    // Takes a gradient's start and end points (box units, 0..1 across the element) as preview
    // pixels. The box shows the gradient coordinates -0.2 to 1.2 inside a margin of 0.7 character
    // widths, so that points may lie outside the element.
    void SetPoints(LPointF start, LPointF end);
    // The pixel of a gradient coordinate along a side of the given length in pixels.
    int CoordinateToPixels(float coordinate, int length) const;

    void SetRadial(bool radial) { m_radial = radial ? 1 : 0; }
    bool IsRadial() const { return m_radial != 0; }
    LPointF StartPixels() const { return m_start; }
    LPointF EndPixels() const { return m_end; }
    // The five drag-state bytes (hovered and dragged handles), all 0 until the box is dragged.
    uint8_t DragState(int index) const { return index >= 0 && index < 5 ? m_dragState[index] : 0; }
    uint32_t FrameColour() const { return m_frameColour; }
    uint32_t SecondColour() const { return m_secondColour; }

    // Fills the control with the frame colour.
    void Paint(LGraphics& graphics) override;

private:
    LPointF m_start = {0, 100};
    LPointF m_end = {200, 100};
    uint8_t m_radial = 0;
    uint8_t m_dragState[5] = {};
    uint32_t m_frameColour = 0x4B4B4B;
    uint32_t m_secondColour = 0x808080;
};
