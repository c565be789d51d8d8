// The pictures of the layers panel (PNG resources of the program), loaded at first use for every panel
// and kept until the program ends, and the flat picture button of the "Layer List" panel.
#pragma once

#include "ui/controls/LCustomControl.h"

class LImage;

// The resource of an icon by its state.
enum LayerIconState : int { kLayerIconNormal = 0, kLayerIconHovered = 1, kLayerIconPressed = 2 };
int EyePicture(bool visible, int state);
int LockPicture(bool locked, int state);
// The expand box and the opacity arrow have no pressed picture: pressed shows as hovered.
int ExpandPicture(bool expanded, int state);
int OpacityArrowPicture(int state);
// The picture of that resource, or null when it does not load.
const LImage* LayerPanelPicture(int resourceId);

// A square button that paints its picture over the panel's ground (lighter while hovered, faded while
// disabled) and sends WM_COMMAND with its id to its owner when clicked.
class LayerPictureButton : public LGdipCustomControl {
public:
    void SetPicture(int resourceId) { m_picture = resourceId; }
    void Paint(LGraphics& graphics) override;
    void OnMouseEnter() override { Invalidate(); }
    void OnMouseLeave() override { Invalidate(); }
    void OnLButtonDown(int, int) override;
    void OnLButtonUp(int x, int y) override;

private:
    int m_picture = 0;
    bool m_pressed = false;
};
