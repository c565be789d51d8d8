// The figures of the canvas-size commands: the size an aspect ratio gives and the new canvas of
// Resize Canvas in the old canvas's coordinates.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// The twelve aspect ratios of commands 3800 to 3811 (index = command - 3800).
constexpr int kAspectRatioCount = 12;
const wchar_t* AspectRatioName(int index);
float AspectRatioValue(int index);

// The canvas size for the ratio of that index: the longer side of width x height stays, the other
// follows the ratio, and a side over 5000 is brought back to 5000 with the other following. False for
// an index out of range.
bool SizeForAspectRatio(int index, int32_t width, int32_t height, int32_t& newWidth, int32_t& newHeight);

// The new canvas (-ox, -oy, newWidth - ox, newHeight - oy) in the old canvas's coordinates for the anchor
// button of the canvas-size dialog (115 to 124; any other id anchors top left).
LRectF CanvasRectForAnchor(int anchorButton, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);
