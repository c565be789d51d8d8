// The notification codes the canvas sends its parent for pointer input, tools and keys (WM_APP + 200 +
// code, sent unless marked posted). The codes of the image, the scroll position and the full-screen
// button are in CanvasView.h.
#pragma once

#include <cstdint>

constexpr int kCanvasNotifyDragFinished = 1;      // wParam the EditablePath, handed over
constexpr int kCanvasNotifyToolChanged = 7;       // wParam the tool, lParam 1
constexpr int kCanvasNotifyColourPicked = 10;     // wParam the picked LColor
constexpr int kCanvasNotifyCropMade = 24;         // wParam 1 when a crop tool was made, else 0
constexpr int kCanvasNotifyCropSize = 26;         // wParam, lParam the frame's width and height, canvas units
constexpr int kCanvasNotifyToolBounds = 27;       // wParam a box {left, top, right, bottom}, lParam the flag
constexpr int kCanvasNotifyPointerMoved = 34;     // posted: wParam the point block, lParam the colour block
constexpr int kCanvasNotifyWheel = 39;            // wParam the notches (signed)
constexpr int kCanvasNotifyLayerMessage = 63;     // wParam the text
constexpr int kCanvasNotifyDragDirection = 68;    // wParam 0 to 3
constexpr int kCanvasNotifyOutsideSelection = 70; // wParam the text
constexpr int kCanvasNotifyToolState = 98;        // wParam a stroke edit or pixel brush tool that took a press
constexpr int kCanvasNotifyPan = 101;             // wParam 1 starts, 0 ends
// Notification 121, on which the floating tool window follows the tools: wParam 1 after a tool took a
// press or a tool left the canvas, 0 before a release and after a zoom moved the view.
constexpr int kCanvasNotifyToolPress = 121;
constexpr int kCanvasNotifyMarkedElement = 129;
constexpr int kCanvasNotifyAltKey = 149;         // wParam 1 at a press, 0 at a release
constexpr int kCanvasNotifyBurstEnded = 152;     // wParam 1, lParam 1 when the last stroke erased
constexpr int kCanvasNotifyStrokeFinished = 159; // posted: wParam the path, lParam the mirrored path or 0

// The blocks of notification 34: the point in canvas units and the colour under it (a COLORREF). Each
// is made with new; the receiver that takes one from the canvas's ledger deletes it. Both have one size,
// so a block read as the other kind never reads past its end.
struct CanvasPointerPoint {
    int32_t x = 0;
    int32_t y = 0;
};
struct CanvasPointerColour {
    uint32_t colorref = 0;
    uint32_t unused = 0;
};

// The message shown when a click on an empty layer has found nothing three times.
constexpr const wchar_t* kEmptyLayerMessage =
        L"The current layer is empty, perhaps the item you wish to select is on a different layer?";

// The message shown when a stroke starts outside the active selection (at most three times).
constexpr const wchar_t* kOutsideSelectionMessage =
        L"While a selection is active, you can only draw inside the selected area.";
