// The notification codes of the canvas and the canvas area (WM_APP + 200 + code, sent unless marked
// posted): what the canvas tells its parent for pointer input, tools and keys, and what the canvas area
// passes on to the editor from its tab strip, its panels and their tools. The layers panel's codes are in
// editor/layers/LayerPanelNotify.h, the rulers' in RulerWindow.h.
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

// The canvas's image, scroll position and full-screen view.
constexpr int kCanvasNotifyLayerChanged = 11;
constexpr int kCanvasNotifyImageShown = 40;
constexpr int kCanvasNotifyScrolled = 79;
constexpr int kCanvasNotifyProgress = 28;         // wParam the share done in per mille
constexpr int kCanvasNotifyRefreshed = 126;       // tools took new renders
constexpr int kCanvasNotifyElementRendered = 145; // wParam an element no tool on the canvas is for
constexpr int kCanvasNotifyFullScreenTip = 146;   // wParam the tip's text, lParam its screen point
constexpr int kCanvasNotifyFullScreenTipGone = 147;
constexpr int kCanvasNotifyFullScreen = 148; // the full-screen button was pressed
// A colourise stroke went into the colourise tool's picture (wParam the tool).
constexpr int kCanvasNotifyColouriseCommitted = 157;
constexpr int kCanvasNotifyElementMenu = 56; // the context menu of the active tool's element

// The tab strip's commands.
constexpr int kNotifyCloseDocument = 30;
constexpr int kNotifyActivateDocument = 31;
constexpr int kNotifyNewDocument = 76;
// The tool panels' brush width (wParam, whole units), which the canvas takes.
constexpr int kPanelNotifyToolSize = 36;
// The panels' stroke kind (wParam; the custom brush's lParam is its stamp style), which the canvas's live
// stroke takes, and the notification on which the canvas refreshes its selection boxes.
constexpr int kPanelNotifyStrokeKind = 58;
constexpr int kPanelNotifySelectionBoxes = 156;

// What the canvas area's panels and tools ask of the editor.
constexpr int kCanvasNotifyPanelApplied = 2;       // an option panel applied a setting to the selection
constexpr int kCanvasNotifyApplyToolSettings = 15; // wParam the tool whose element takes the panels' settings
constexpr int kCanvasNotifyToolMoved = 18;         // taken without an action of its own
constexpr int kCanvasNotifyCropRectangle = 25;     // wParam the crop tool's rectangle, a block the canvas handed out
constexpr int kCanvasNotifyPanelChanged = 35;      // a text or tool panel's change
constexpr int kCanvasNotifyStrokePaint = 37;       // the colour panel's stroke paint changed
constexpr int kCanvasNotifySelectToolWanted = 49;  // the Select tool becomes current
constexpr int kCanvasNotifyFillPaint = 62;         // the colour panel's fill paint changed
constexpr int kCanvasNotifyDeferredCommand = 64;   // wParam a command that waited while the editor was busy
constexpr int kCanvasNotifyCurvedTextPreset = 73;  // wParam the preset curve (1 arch, 2 oval, 3 triangle, 4 rectangle)
constexpr int kCanvasNotifyFillSwatches = 80;      // wParam 1 when the Bezier panel's kind has a fill
constexpr int kCanvasNotifyCaretMoved = 85;        // lParam the text window whose caret moved
constexpr int kCanvasNotifyBezierOutline = 93;     // wParam the outline (LGdipPath), lParam the kind text
constexpr int kCanvasNotifyToolWidgetDone = 96;    // the kept tool widget is retired
constexpr int kCanvasNotifyColourToolWanted = 97;  // wParam 1 the fill tool, 0 the eyedropper
constexpr int kCanvasNotifyRotateClosed = 103;     // the rotate control closed
constexpr int kCanvasNotifyRotateApplied = 104;    // the rotate control applied its angle
constexpr int kCanvasNotifyMoveElement = 116;      // wParam 1 one place forward, 0 back
constexpr int kCanvasNotifyFlipImage = 117;        // wParam 1 horizontally, 0 vertically
constexpr int kCanvasNotifyHideElement = 118;
constexpr int kCanvasNotifyDuplicateElement = 119;
constexpr int kCanvasNotifyDeleteElement = 120;
constexpr int kCanvasNotifyNewBanner = 122;       // "Create New Banner Ad" makes the banner project
constexpr int kCanvasNotifyToolBox = 125;         // wParam a box (LRectF, canvas units), lParam the tool
constexpr int kCanvasNotifySearchFocus = 132;     // wParam 0: the feature search shows its results again
constexpr int kCanvasNotifyToolUndoAction = 136;  // wParam a tool's own undo action, handed over
constexpr int kCanvasNotifyBackgroundPaint = 139; // wParam the background paint the render draws first
constexpr int kCanvasNotifyPenToolWanted = 155;   // the pen becomes current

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
