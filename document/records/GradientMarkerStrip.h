// The strip of colour-stop markers beside the gradient options window's direction box. It points at
// the window's gradient and keeps which marker is selected; adding, moving and editing markers come
// with the colour panel.
#pragma once

#include "ui/controls/LCustomControl.h"
#include "ui/graphics/LColor.h"

#include <cstdint>

class GradientStyle;

class GradientMarkerStrip : public LCustomControl {
public:
    // The gradient (not owned) is the window's; the owner is the window told of changes.
    GradientMarkerStrip(GradientStyle* gradient, HWND owner) : m_gradient(gradient), m_notifyOwner(owner) {}

    // -1 for none.
    void SetSelection(int index) { m_selected = index; }
    // No marker selected and the first state byte cleared, as for a newly loaded gradient.
    void ClearSelection()
    {
        m_selected = -1;
        m_state[0] = 0;
    }

    int SelectedMarker() const { return m_selected; }
    int SecondMarker() const { return m_secondMarker; }
    uint8_t State(int index) const { return index >= 0 && index < 2 ? m_state[index] : 0; }
    int32_t Value() const { return m_value; }
    LColor Colour() const { return m_colour; }
    uint32_t FrameColour() const { return m_frameColour; }
    const GradientStyle* Gradient() const { return m_gradient; }
    HWND NotifyOwner() const { return m_notifyOwner; }

    // Fills the control with the frame colour.
    void Paint(LGraphics& graphics) override;

private:
    LColor m_colour = {0, 255};
    uint32_t m_frameColour = 0x4B4B4B;
    GradientStyle* m_gradient;
    HWND m_notifyOwner;
    int32_t m_selected = -1;
    int32_t m_secondMarker = -1;
    uint8_t m_state[2] = {};
    int32_t m_value = 0;
};
