// Drawing an image that the world transform and the destination size enlarge, without handing GDI+
// more than the clip shows. GDI+ under Wine resamples every device pixel the transformed image covers
// within the device, whatever the clip, at a few hundred nanoseconds a pixel: one element snapshot
// drawn at zoom 8 costs most of a second, a group of them minutes a frame. Here the part of the image
// the clip shows is scaled once with nearest pixels and set through GDI+ untransformed, one to one;
// other transforms (turned, or shrinking) get only the part of the source the clip can show.
#pragma once

#include <cstdint>

class LGraphics;
class LImage;

// Draws the image (format 0) into the destination rectangle (world units) through the graphics' world
// transform when the transform is axis-aligned, not mirrored, and the image shows enlarged on both
// axes (at least 1 device pixel per image pixel, more on one): nearest pixels, the opacity applied by
// GDI+ on the one-to-one draw. When the graphics draw on a 32-bit DIB section in a memory DC, one to
// one with rectangular clips, the part is composited straight on its pixels instead (premultiplied
// over, within 1 a channel of what GDI+ gives). True when it handled the draw (also when the clip shows nothing of it);
// false leaves the draw to the caller.
bool DrawMagnifiedNearest(LGraphics& graphics, const LImage& image, float x, float y, float width, float height,
                          float opacity);

// The source rectangle (image pixels, whole) that can reach the visible clip through the world
// transform and the destination rectangle, grown by a pixel for the interpolation's neighbours and
// held within the image. False when the clip shows nothing of the image; the whole image when the
// clip or the transform cannot be read.
bool VisibleSourcePart(LGraphics& graphics, int imageWidth, int imageHeight, float x, float y, float width,
                       float height, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);

// The device rectangle the clip lets through (left, top, right, bottom); false when it cannot be read.
bool VisibleDeviceRect(LGraphics& graphics, double& left, double& top, double& right, double& bottom);

// The device area (pixels) of every image GDI+ was asked to resample through a scale or turn since the
// program started: tests see that an enlarged draw hands GDI+ no more than the clip.
uint64_t GdipResampledAreaForTesting();
// The device area (pixels) composited straight on a DIB's pixels since the program started.
uint64_t DirectlyCompositedAreaForTesting();
void CountGdipResampledArea(double area);
