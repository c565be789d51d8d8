// Noise reduction of images: a small residual convolutional network over the luminance estimates each
// pixel's noise, which is taken away. The weights come from the model file "mldenoiser_float.nn" of
// the component "mldenoiser_float". The network runs on the GPU when float passes are available, else
// on the processor in overlapping 30 x 30 tiles spread over the worker pool.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;
struct Denoiser;

// A new denoiser (model not loaded, empty cache); the caller deletes it with DeleteDenoiser. Null when
// memory runs out.
Denoiser* CreateDenoiser();
void DeleteDenoiser(Denoiser* denoiser);

// Reads the model from the component folder. 0 done, 1 stopped, 2 when the component or its model file
// cannot be had or the file is not a readable model.
int LoadDenoiserModel(Denoiser& denoiser, LTaskContext& task);

// Denoises the image in place (its format, size and alpha kept; only luminance changes). Loads the model
// on first use. A second run on the same pixels gives the cached result without running the network.
// 0 done, 1 stopped (the image then unchanged), 2 failed (an empty image, no model, no memory).
int RunDenoiser(Denoiser& denoiser, LTaskContext& task, LImage& image);
