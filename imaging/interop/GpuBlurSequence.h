// The pass sequence of LImage::BlurOnGpu, apart from the passes themselves: step 0 runs the first
// pass from the source, step 1 the second pass into the destination, step 2 the first pass again
// from the destination. Passes are paired: after each second pass the radius is quartered and the
// blur ends once it is below 4; a stop request between pairs gives 1.
#pragma once

class LTaskContext;

using GpuBlurPass = bool (*)(void* data, int step, float radius);

// 0 done, 1 stopped, 2 when a pass fails.
int RunGpuBlurSequence(LTaskContext* task, float radius, GpuBlurPass pass, void* data);
