// Skewed and distorted copies of a 32-bit image: a shear along either axis (SkewImage), a projective
// mapping of the image rectangle onto any four corners (DistortImage) and its trapezoid case
// (TaperImage). Every destination pixel is mapped back into the source and sampled there, at the
// nearest pixel or bilinearly; the four channels are treated alike.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class LImage;

// Shears the source by sx pixels along x (a positive shear moves the top row right, a negative one the
// bottom row) and sy along y (below half a pixel no vertical shear is made) into a destination of
// W + ceil|sx| by H + ceil|sy| pixels. Pixels from outside the source are transparent black. False,
// the destination empty, when the source is not a 32-bit image or the destination cannot be made.
bool SkewImage(LImage& source, LImage& destination, float sx, float sy, bool bilinear);

// Maps the source rectangle onto the corners (top-left, top-right, bottom-right, bottom-left, source
// pixels) into a destination over the box the left, top, right and bottom corners span; its pixel
// (i, j) stands for (floor(left) + i, floor(top) + j). Pixels outside the quadrilateral are transparent
// white. False, the destination empty, when the source is not a 32-bit image or the box is empty or
// above the picture limits.
bool DistortImage(LImage& source, LImage& destination, bool bilinear, const LPointF corners[4]);

// DistortImage onto (a, 0), (W - a, 0), (W - b, H), (b, H).
bool TaperImage(LImage& source, LImage& destination, float topInset, float bottomInset, bool bilinear);

// The source pixel at (round x, round y) into out; false (out untouched) when that lies outside.
bool SampleNearest(LImage& source, float x, float y, uint32_t& out);
// The four pixels around (x, y) blended by their distances (each channel clamped and truncated); a
// whole-number point gives its pixel exactly. False (out untouched) when any of the four lies outside.
bool SampleBilinear(LImage& source, float x, float y, uint32_t& out);
