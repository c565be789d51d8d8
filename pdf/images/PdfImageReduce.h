// Area reduction of a decoded image to the size it covers on the device: every output pixel is the
// mean of the source area it covers (partial pixels weighted), as a page renderer shrinks images.
#pragma once

#include <cstdint>

class LImage;

// Reduces source (format 0, straight alpha, or format 1) to width x height pixels in its own format;
// colours of format 0 are averaged by their alpha. False when the format is another, the target is
// larger than the source either way or empty, or the picture cannot be made.
bool ReduceImageArea(const LImage& source, int32_t width, int32_t height, LImage& out);
