// Noise reduction of images: a small residual convolutional network over the luminance estimates each
// pixel's noise, which is taken away. The weights come from the model file "mldenoiser_float.nn" of
// the component "mldenoiser_float". The network runs on the GPU when its float passes are available,
// else on the processor in overlapping 30 x 30 tiles spread over the worker pool.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;
struct Denoiser;

// A new denoiser (model not loaded, empty cache); the caller deletes it with DeleteDenoiser. Null when
// memory runs out.
Denoiser* CreateDenoiser();
void DeleteDenoiser(Denoiser* denoiser);

// True once the model is loaded when the GPU engine's float passes run the network (tiles of up to
// 360 x 360 overlapping like the processor's, written up to the image's edge); the processor path
// leaves the image's last two columns and rows as they are.
bool DenoiserRunsOnGpu(const Denoiser& denoiser);
// Keeps the denoiser on the processor path even where the GPU could run it.
void SetDenoiserProcessorOnlyForTesting(Denoiser& denoiser, bool processorOnly);
// Denoisers made from now on keep to the processor path (false restores the choice). For the tests of
// the denoiser's callers: the test display's GPU is a software rasteriser, far slower than the
// processor's kernels, and the GPU path has tests of its own.
void SetNewDenoisersProcessorOnlyForTesting(bool processorOnly);
// GPU tiles of side x side (5 to 360) stepping by side - 4 in place of 360 x 360: with 30 they lie
// where the processor's do.
void SetDenoiserGpuTileSideForTesting(Denoiser& denoiser, int32_t side);

// Reads the model from the component folder. 0 done, 1 stopped, 2 when the component or its model file
// cannot be had or the file is not a readable model.
int LoadDenoiserModel(Denoiser& denoiser, LTaskContext& task);

// Denoises the image in place (its format, size and alpha kept; only luminance changes). Loads the model
// on first use. A second run on the same pixels gives the cached result without running the network.
// 0 done, 1 stopped (the image then unchanged), 2 failed (an empty image, no model, no memory).
int RunDenoiser(Denoiser& denoiser, LTaskContext& task, LImage& image);
