#pragma once
// GDI+ bitmaps over the pixels of an LImage, without copying them.
#include "graphics/GdipForward.h"

#include <cstdint>

class LImage;

// The GDI+ pixel format of an image format code: 0 32bppARGB, 1 24bppRGB, 2 16bppRGB565,
// 3 16bppARGB1555, 4 16bppRGB555; 0 (none) for every other code.
int32_t GdipPixelFormatOf(int32_t formatCode);

// A GDI+ bitmap viewing the image's first plane (its width, height and row stride). Null when the
// image has no pixels or its format has no GDI+ equivalent. The caller disposes the bitmap before
// the image changes.
Gdiplus::GpBitmap* WrapImagePixels(const LImage& image);
// The same view of a rectangle of the image (left, top, width, height, inside the image); null as above
// or for an empty or outside rectangle.
Gdiplus::GpBitmap* WrapImagePart(const LImage& image, int32_t left, int32_t top, int32_t width, int32_t height);
