// GPU resampling: a separable two-pass filter whose taps come from a cubic kernel stretched over
// the reduction factor, paired so that one bilinear fetch serves two taps; plus the copy-shader
// choice and the quad that fits a picture into a target with its aspect ratio kept.
#pragma once

#include <cstdint>

class LImage;
struct GpuShaderRef;

// The constant block of the filter pass (480 bytes, read by the shader as registers).
struct ResampleConstants {
    float sourceWidth = 0, sourceHeight = 0, inverseWeightSum = 0, reserved0 = 0;
    float inverseSourceWidth = 0, inverseSourceHeight = 0, snapPosition = 0, reserved1 = 0;
    float chromaWidth = 0, chromaHeight = 0, inverseChromaWidth = 0, inverseChromaHeight = 0;
    float taps[27][4] = {}; // x offset, y offset (texture coordinates), weight, reserved
};
static_assert(sizeof(ResampleConstants) == 480, "the filter block is 480 bytes");

// 1.5 x^3 - 2.5 x^2 + 1 for 0 <= x < 1, else 0.
double CubicWeight(double x);
// Fills the taps for one direction and returns the sum of their weights (as float).
float BuildResampleTaps(ResampleConstants& constants, uint32_t sourceSize, uint32_t destinationSize, bool horizontal);
// Resamples the source (format 0 or 10) into a GPU-held destination of width x height; false
// when the GPU declines, and the caller resamples on the CPU.
bool ResizeOnGpu(LImage& destination, LImage& source, int32_t width, int32_t height);
// The copy pass by source format: 8, 10, or any other.
GpuShaderRef& SelectCopyShader(int32_t pixelFormat);
// The quad {left, top, right, bottom} in normalised device coordinates in which a picture of
// sourceWidth x sourceHeight is drawn centred in a targetWidth x targetHeight target.
void FitQuadToAspect(int32_t sourceHeight, int32_t sourceWidth, double out[4], int32_t targetWidth,
                     int32_t targetHeight);
