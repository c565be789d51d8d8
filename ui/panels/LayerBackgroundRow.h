#pragma once
// LayerBackgroundRow: the layers panel's row below the last layer row that stands for the project's
// background. The panel places it as wide as the layer rows and 2.343 text lines high and calls
// Layout with that width; Layout fixes where the caption "Background" and the colour swatch go.
#include "foundation/geometry/LGeometry.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

constexpr const wchar_t* kBackgroundRowCaption = L"Background";
constexpr const wchar_t* kBackgroundRowTooltip = L"Click to change the background color";

struct BackgroundRowGeometry {
    LRectF caption = {}; // pixels from the row's top-left corner
    RECT swatch = {};
};

// The geometry of a row width pixels wide, with charWidth pixels per average character and a row
// height of rowHeight pixels: the caption from one character in to one character before the swatch,
// which starts at 0.8 width minus one character and ends one character before the right edge, half a
// character below the top; both end one character above the bottom. Nothing is clamped.
BackgroundRowGeometry ComputeBackgroundRowGeometry(int32_t width, int32_t charWidth, int32_t rowHeight);

class LayerBackgroundRow : public LCustomControl {
public:
    LRectF caption = {};
    RECT swatch = {};
    uint32_t colour = 0; // the project's background as a COLORREF, shown in the swatch

    // One character width and 2.343 lines through the owner dialog (6 and 13 a line without one).
    void Layout(int32_t width);
    // Fills the swatch with the colour; the caption and the row's frame are the editor's to draw.
    void Paint(LGraphics& graphics) override;
};
