// What the canvas area asks of the option panels and the tool settings above it while it routes its
// children's notifications. The editor gives it one; without it those parts do nothing.
#pragma once

class CanvasAreaPanels {
public:
    virtual ~CanvasAreaPanels() = default;
    // The crop panel: set up for a crop of the selected area, or reset.
    virtual void PrepareCropPanel(bool areaSelection) { (void)areaSelection; }
    // The crop panel shows the frame's size (canvas pixels) in its unit.
    virtual void ShowCropSize(int width, int height)
    {
        (void)width;
        (void)height;
    }
    // The crop panel's pending flag is cleared.
    virtual void ClearCropPending() {}
    // The triangle settings take the direction of a two-point drag (0 to 3); the preview element follows.
    virtual void SetTriangleDirection(int direction) { (void)direction; }
    // The Center Guide panel shows which ruler has the centre guide (1 vertical, 2 horizontal, 0 none)
    // and whether it is at the centre.
    virtual void UpdateCentreGuidePanel(int which, bool centred)
    {
        (void)which;
        (void)centred;
    }
};
