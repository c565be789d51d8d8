#pragma once
// The raster target's Direct3D 9 route of stamped strokes: the brush compositor stamps the stroke's
// tip, or its custom-brush stamp, into a device texture of the work image's size, and the result is
// read back into the work image. Used by the tip-stamp and the custom-brush renderers.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class LImage;
struct CustomBrushStyle;
struct PathPoint;
struct PressureSamples;

enum class GpuStampResult {
    kDrawn,       // the work image holds the stroke
    kUnavailable, // no device of that size could be had: the processor route draws instead
    kFailed,      // the device failed while stamping: the stroke is not drawn
};

// True when stamped strokes take the GPU route: the compositor is usable and the program does not run
// under Wine (IsRunningOnWine), whose Direct3D 9 is too slow and too loose for it. Tests reach the
// route by replacing the Wine answer (SetWineAnswerForTesting).
bool IsStrokeGpuRouteOn();

// Stamps the tip of tipType (the drawing records' tip shapes, in colour, a COLORREF) along the anchors
// moved by origin into work, an image of the stroke colour at alpha 0: the shared generator is seeded
// with the tip type before the tip is built and with seed before the stamps are placed. The stamps'
// sizes follow the pressure samples as on the processor route ((sample + 512) / maximum of the width).
// The device's coverage becomes the work image's alpha; its colour stays the stroke's. work is left
// as it was unless the result is kDrawn.
GpuStampResult StampTipOnGpu(LImage& work, LPointF origin, int tipType, uint32_t colour, float width, uint32_t seed,
                             PathPoint* points, const PressureSamples* pressure);

// Stamps the custom brush along the anchors moved by origin into work, a cleared image, with the
// style's count, scatter, turn and size jitter; the pressure samples (sample / maximum) weight the
// stamps. picture is the style's picture prepared by PrepareCustomBrushStamp (null for none); stamp
// is the square the processor route stamps (the picture centred, its longer side 2 x size), which
// the device stamps too, at its own side, one every spacing x 2 x size. The shared generator is not
// seeded. work is left as it was unless the result is kDrawn.
GpuStampResult StampCustomBrushOnGpu(LImage& work, LPointF origin, const CustomBrushStyle& style, LImage* picture,
                                     LImage& stamp, PathPoint* points, const PressureSamples* pressure);

// Gives the compositor's built-in brushes the drawing records' tip shapes (BuildBrushTipPath), so
// both routes stamp the same tips. Installed with the raster targets at start-up; the GPU route
// installs it too before its first stroke.
void InstallRasterBrushShapes();
