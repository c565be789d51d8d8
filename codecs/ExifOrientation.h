// The Exif orientation of a decoded picture applied with the program's own turn and mirror kernels
// (GDI+'s rotate-flip under Wine swaps orientations 5 and 7).
#pragma once

#include <cstdint>

class LImage;

// Turns the image upright by its Exif orientation: 2 mirror, 3 half turn, 4 flip, 5 quarter turn
// clockwise then mirror (transpose), 6 quarter turn clockwise, 7 quarter turn counter-clockwise then
// mirror (transverse), 8 quarter turn counter-clockwise; any other value leaves it as it is. The
// resolution goes with the axes. 0 done, 2 failed (the image is then left as it was).
int OrientImage(LImage& image, uint16_t orientation);
