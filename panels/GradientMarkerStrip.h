// The gradient editor's marker strip: the gradient drawn from top (position 0) to bottom (1) with a
// marker for every stop. Inner markers can be dragged; a click on the strip adds a stop with the colour
// there and opens the colour dialog on it; a click on a marker opens the dialog on the stop's colour.
// Completed changes reach the owner dialog as command 2203.
#pragma once

#include "document/records/PaintValue.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

constexpr int kGradientStripChanged = 2203;

class GradientMarkerStrip : public LGdipCustomControl {
public:
    // The margin m (1.17 character widths, whole pixels) and the strip's length L.
    int Margin() const;
    int Length() const;
    // The position along the strip of a mouse y, (y - m) / L; and the pixel row of a position.
    float PositionAt(int y) const;
    int RowOf(float position) const;
    // The stop whose marker lies under the mouse y; -1 none.
    int StopAt(int y) const;

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseLeave() override;

    LColor colour = {0, 255}; // the colour of the marker being edited
    uint8_t dragging = 0;
    uint8_t moved = 0;
    int selected = -1;
    int hovered = -1;
    int dragStart = 0; // mouse y less m at the press
    GradientStyle* gradient = nullptr;
    COLORREF background = 0x4B4B4B;

private:
    void ClickOnStrip(int y);
    void EditSelectedStop();
    void SendOwnerCommand(int command);
    HWND DialogOwner() const;
};
