// The measures of the layers panel: the zones of a layer row, the heights of items and element lists,
// the place of the "Layer List" buttons, and the opacity as a percent and as a byte. Lengths come in
// pixels per average character width and per text line (8 vertical dialog units), so the functions
// need no window.
#pragma once

#include <windows.h>

#include <cstdint>

// The zones of a layer row, as its hit test names them.
enum LayerRowZone : int {
    kLayerZoneEye = 0,
    kLayerZoneLock = 1,
    kLayerZoneName = 2,
    kLayerZoneRow = 3, // anything else: selects, or starts a drag
    kLayerZoneExpand = 4,
    kLayerZoneOpacity = 5,
    kLayerZoneNone = 6,
};

struct LayerRowZones {
    RECT expand;
    RECT name;
    RECT opacityText;
    RECT opacityArrow;
    RECT eye;
    RECT lock;
    bool narrow; // only the expand box shows
};

// The zones of a row width x height pixels: the expand box at the left, the name, the opacity text with
// its arrow, the eye and the lock at the right with a margin of two characters. A row whose expand box
// and its margins fill the width is narrow: its other zones are empty.
LayerRowZones ComputeLayerRowZones(int width, int height, float charWidth, float line);
// The zone under the point: lock, eye, name, expand box, opacity text or arrow, else the row.
int HitTestLayerRow(const LayerRowZones& zones, int x, int y);

// A layer row (and the background row) is 2.343 text lines high.
constexpr float kLayerRowLines = 2.343f;
// An expanded element list is at least 4.187 text lines high.
constexpr float kMinimumElementListLines = 4.187f;
// The width of the panel's content: 172 horizontal dialog units.
constexpr int kLayerPanelWidthUnits = 172;

// The height of an expanded element list of count rows, each rowHeight pixels high.
int ElementListHeight(uint32_t count, int rowHeight, float line);

// The whole percent a row shows for an opacity byte, and the byte a percent gives (halves round up).
uint32_t OpacityPercent(uint8_t alpha);
uint8_t OpacityFromPercent(int percent);

// The position counted from the bottom of a list of count rows for a row at index from the top.
int32_t IndexFromBottom(int32_t indexFromTop, int32_t count);

// The drop index over an element list: the pointer's y over whole rows, rounded to the nearer row
// boundary, between 0 and the row count.
int ElementDropIndex(int y, int rowHeight, int rowCount);
// The interval of the drag-scroll timer while the pointer is distance pixels beyond an edge.
unsigned DragScrollInterval(int distance);

// The four buttons of "Layer List": s pixels square, the i-th at x = X7 + i x (X4 + s), y = Y4.
struct LayerButtonsLayout {
    int side;
    int top;
    int left[4];
};
// unitX and unitY: pixels per horizontal and vertical dialog unit.
LayerButtonsLayout ComputeLayerButtons(float unitX, float unitY);
// The height the panel wants for the content height, and what it gets under the limit of 65 % of the
// work area less its top and the caption.
int LayerListWantedHeight(const LayerButtonsLayout& buttons, int contentHeight, float unitY);
int LayerListHeightLimit(int workAreaHeight, int panelTop);
