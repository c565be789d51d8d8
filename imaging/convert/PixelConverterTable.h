// Which whole-image pixel-format conversions exist, and the routine of each ordered pair of the
// thirteen formats. A pair without a routine is converted through format 0 (source to 0, then 0
// to destination) by the caller.
//
// Direct routines: every pair of the RGB class (0 to 6); RGB class into 7, 8 and 9; 7 into 0 to 4
// and 8; 8 into 0 to 4, 7, 9 and 10; 9 into 0 to 4 and 8; 10 into 8; and each format into itself
// (a pixel copy).
#pragma once

#include <cstdint>

#include "imaging/convert/PixelConverter.h"

// The converter of (source format, destination format), both 0 to 12; null where there is none.
// The destination must already be allocated in its format with the source's width and height.
PixelConverter GetPixelConverter(int32_t srcFormat, int32_t dstFormat);

// The converter of every pair of different RGB-class formats: row by row with the row routine of
// the two images' own formats. False (destination untouched) unless both are RGB-class of the same
// size and both have rows.
bool ConvertRgbImage(LImage& destination, LImage& source);

// The same-format entry: LImage::CopyPixelsFrom.
bool CopyPixelsSameFormat(LImage& destination, LImage& source);
