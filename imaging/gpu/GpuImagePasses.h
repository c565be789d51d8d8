// The image passes that the pixel kernels ask of the Direct3D 11 engine. The engine is not part of the
// program yet, so every pass answers false ("no device") and the callers run their CPU paths.
#pragma once

class LImage;

// A rectangle of four doubles: texture coordinates for a source, clip coordinates for a destination.
struct GpuRect {
    double x0, y0, x1, y1;
};

// Draws the source's rectangle into the destination's rectangle; the destination takes the size and
// format of the size reference. True when the GPU did it.
bool DrawImageRectOnGpu(LImage& destination, LImage& source, const GpuRect& sourceRect, const GpuRect& destinationRect,
                        LImage& sizeReference);

// Runs the colour inversion pass from the source into the destination. True when the GPU did it.
bool InvertColoursOnGpu(LImage& destination, LImage& source);
