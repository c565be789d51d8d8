// The per-pixel colour passes of the GPU engine on 32-bit images: a colour transform, a saturation
// change and colour bounds. Each writes the destination (made GPU-held at the source's size; it may be
// the source itself) and answers false when the GPU cannot do it, the images then unchanged.
#pragma once

class LImage;

// matrix: 16 floats, row by row, applied to (R, G, B, A) in 0..1; results clamped to 0..1.
bool TransformColoursOnGpu(LImage& destination, LImage& source, const float matrix[16]);
// 0 grey (luma weights 0.299, 0.587, 0.114), 1 unchanged, above 1 more saturated.
bool SaturateOnGpu(LImage& destination, LImage& source, float saturation);
// lower and upper: R, G, B bounds in 0..1; alpha is kept.
bool ClampColoursOnGpu(LImage& destination, LImage& source, const float lower[3], const float upper[3]);
// The grey of ConvertToGreyscale's weights (76, 155, 25) / 256 through the colour transform, in place.
bool GreyImageOnGpu(LImage& image);
