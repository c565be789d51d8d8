// Finding what changed between two renders of a project, so that the canvas lays and presents only that.
#pragma once

#include <windows.h>

class LImage;

// The smallest rectangle of pixels within `area` (clipped to the images) in which the two images of format 0
// differ; empty (left = right) when they are the same there. False, with `changed` left as it was, when
// the images cannot be compared (other sizes or formats, no pixels).
bool FindChangedRect(LImage& before, LImage& after, const RECT& area, RECT& changed);

// Moves the pixels of an image of format 0 by (dx, dy); the pixels uncovered keep what they held.
void ShiftImagePixels(LImage& image, int dx, int dy);

// Fills a rectangle of an image of format 0 (clipped to it) with one pixel value.
void FillImageRect(LImage& image, const RECT& area, uint32_t pixel);

// Gives up the image's pixels: memory pixels are freed on a pool thread (freeing tens of megabytes
// takes the user-interface thread several milliseconds), others at once. The image is left empty.
void ReleaseImageInBackground(LImage& image);
