// ColourSliderBar: one row's bar of the colour dialog, a horizontal gradient through its stops with a
// thumb at the value. Dragging with the primary mouse button moves the value and sends the bar's command
// to the owner dialog.
#pragma once

#include "foundation/memory/LArray.h"
#include "graphics/LColorArray.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

class ColourSliderBar : public LGdipCustomControl {
public:
    // Range 0 to 100, value 0; the command is sent to the owner on every change by the mouse.
    explicit ColourSliderBar(int command = 0);

    // Minimum 0, the maximum and the value 0, redrawn; nothing when the range is already 0 to maximum.
    void SetRange(float maximum);
    // Stores and redraws only when the value differs.
    void SetValue(float value);
    // Appends an opaque gradient stop at a position 0 to 1.
    void AddStop(COLORREF colour, float position);
    void ClearStops();
    void SetCommand(int command) { m_command = command; }

    float Minimum() const { return m_minimum; }
    float Maximum() const { return m_maximum; }
    float Value() const { return m_value; }
    int Command() const { return m_command; }
    uint32_t StopCount() const { return m_colours.count; }
    LColor StopColour(uint32_t index) const { return m_colours.items[index]; }
    float StopPosition(uint32_t index) const { return m_positions[index]; }

    // The value the mouse at x gives: clamp(x, 0, W) / W x (maximum - minimum) + minimum.
    float ValueAt(int x) const;
    // The thumb's left edge and width in pixels.
    int ThumbX() const;
    int ThumbWidth() const;

    void Paint(LGraphics& graphics) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;

private:
    void Track(int x);
    void Release();

    float m_minimum = 0.0f;
    float m_maximum = 100.0f;
    float m_value = 0.0f;
    int m_command = 0;
    LColorArray m_colours;
    LArray<float> m_positions;
    uint8_t m_tracking = 0;
};
