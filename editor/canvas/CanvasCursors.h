// The cursors of the canvas and the tools on it: one process-wide cursor kind, one remembered image
// cursor, and the choice of cursor per drawing mode. Every operation runs on the user-interface thread.
#pragma once

#include <cstdint>

class CanvasView;
class LImage;

// CanvasCursorKind values.
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorSizeNwse = 1;
constexpr int32_t kCursorSizeNesw = 2;
constexpr int32_t kCursorSizeWe = 3;
constexpr int32_t kCursorSizeNs = 4;
constexpr int32_t kCursorMove = 5;
constexpr int32_t kCursorHand = 6;
constexpr int32_t kCursorCross = 7;
constexpr int32_t kCursorImage = 8;

// Cursor picture resources.
constexpr int kOpenHandCursorResource = 433;
constexpr int kClosedHandCursorResource = 434;
constexpr int kSelectionPlusResource = 2174;
constexpr int kSelectionMinusResource = 2176;
constexpr int kOpenHandImageResource = 2177;
constexpr int kClosedHandImageResource = 2178;
constexpr int kCropImageResource = 2182;
constexpr int kEyedropperImageResource = 2186;

void SetCanvasCursorKind(int32_t kind);
int32_t GetCanvasCursorKind();

// Each deletes the current image cursor (the cursor before it comes back) and shows its cursor.
void SetCanvasArrowCursor();
void SetCanvasSizeNwseCursor();
void SetCanvasSizeNeswCursor();
void SetCanvasSizeWeCursor();
void SetCanvasSizeNsCursor();
void SetCanvasMoveCursor();
void SetCanvasHandCursor();
void SetCanvasCrossCursor();
void SetCanvasTextCursor();
void SetCanvasOpenHandCursor();
void SetCanvasGrabCursor();
// Remembers a copy of the image and the hot spot and shows a cursor made from them. False (the
// previous cursor stays) when the image is not valid or no cursor could be made.
bool SetCanvasImageCursor(const LImage& image, int hotX, int hotY);
// Deletes the image cursor, when one is shown.
void ReleaseCanvasImageCursor();
bool IsCanvasImageCursorShown();
// Shows the cursor of the current kind; kind 8 rebuilds the image cursor from the remembered image.
void ApplyCanvasCursorKind();
// The crop tool's cursor: the crop picture with hot spot 0, 0.
void ShowCropCursor();
// The remembered image of the image cursor (tests).
const LImage& RememberedCanvasCursorImage();

// The brush-cursor radius for a brush diameter at a zoom: diameter x zoom x 0.5, rounded.
int BrushCursorRadius(float diameter, float zoom);
// The canvas's cursor for its mode (the body of its mouse-enter operation).
void UpdateCanvasCursor(CanvasView& canvas);
