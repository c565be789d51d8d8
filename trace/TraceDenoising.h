// The noise reduction step of tracing, in one place: the pipeline and the set-up dialog call it before
// they blur. It stands between them and the denoiser so that both run it the same way.
#pragma once

class LImage;
class LTaskContext;

// Denoises the image in place with a denoiser made for this run (see RunDenoiser): 0 done, 1 stopped
// (the image unchanged), 2 failed (the model component or its file cannot be had, or memory ran out).
int DenoiseForTracing(LTaskContext& task, LImage& image);
