#pragma once
// The blur of the raster target's effect images (shadows, bevels, glows): on the GPU
// (LImage::BlurOnGpu at 4 x the radius) when a Direct3D 11 device is available, else the band-parallel
// box blur of the processors (the radius rounded, 3 passes each way).
#include <cstdint>

class LImage;
class LTaskContext;

// Blurs the 32-bit image in place, reporting on the sub-range (offset, length) of the task's
// progress. 0 done, 1 stopped, 2 failed (the image is then unchanged or partly blurred). A GPU blur
// that fails falls back to the processors.
int BlurEffectImage(LImage& image, float radius, LTaskContext* task, double offset, double length);

// Test seam: false keeps the effect blurs on the processors whatever the device; true (the start
// state) lets them use the GPU.
void SetEffectGpuBlurForTesting(bool allowed);
