#pragma once
// The blur of the raster target's effect images (shadows, bevels, glows): on the GPU
// (LImage::BlurOnGpu at 4 x the radius) when a Direct3D 11 device is available and the image is large
// enough to gain from it, else the box blur of the processors (the radius rounded, 3 passes each way), its
// bands run by the parallel loop's pool.
#include <cstdint>

class LImage;
class LTaskContext;

// Blurs the 32-bit image in place, reporting on the sub-range (offset, length) of the task's
// progress. 0 done, 1 stopped, 2 failed (the image is then unchanged or partly blurred). A GPU blur
// that fails falls back to the processors.
int BlurEffectImage(LImage& image, float radius, LTaskContext* task, double offset, double length);

// Whether an effect image of this size goes to the GPU (when one is available): only from
// kEffectGpuBlurMinPixels pixels on. Below that the processors blur it in a few milliseconds, while the
// GPU first costs the upload, the passes and the download, and on its first use in the process the
// device's detection, which take longer than the whole blur (seconds under a software renderer).
constexpr int64_t kEffectGpuBlurMinPixels = 2000000;
bool EffectBlurWantsGpu(int32_t width, int32_t height);

// Test seam: false keeps the effect blurs on the processors whatever the device; true (the start
// state) lets them use the GPU.
void SetEffectGpuBlurForTesting(bool allowed);
