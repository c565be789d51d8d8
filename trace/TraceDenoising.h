// The noise reduction step of tracing, in one place: the pipeline and the set-up dialog call it before
// they blur. It stands between them and the denoiser so that both run it the same way.
#pragma once

class LImage;
class LTaskContext;

// Denoises the image in place: 0 done, 1 stopped, 2 failed (the model could not be loaded or memory
// ran out).
int DenoiseForTracing(LTaskContext& task, LImage& image);
