// Where inserted pictures go: one picture is centred in the visible part of the canvas, several
// cascade to the right of each other and start new rows below, and pictures larger than the canvas
// shrink to fit it. The state carries over from one insert to the next for the whole run.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

struct ImagePlacementState {
    float largestHeight = 0.0f; // the tallest picture placed so far
    float lastStep = 0.0f;      // the indent of the last new row
    int32_t rowCounter = 0;     // rows that ran off the canvas's bottom
};

// The rectangle (canvas units) of a picture of w x h on a canvas of canvasWidth x canvasHeight, with
// the visible area of the view. previous is the rectangle of the picture placed just before in the
// same insert (null or empty for the first); centre asks for the visible area's centre.
LRectF PlaceInsertedImage(ImagePlacementState& state, float canvasWidth, float canvasHeight, float w, float h,
                          const LRectF& visible, const LRectF* previous, bool centre);

// True when a picture of that size may be loaded for editing: width x height x 20 bytes must be at most
// half of the available memory and less than the free disk space of the folder (unlimited when that
// cannot be read).
bool IsImageAffordableToLoad(uint32_t width, uint32_t height, const wchar_t* folder);
