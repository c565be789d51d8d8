// The steps of the sketch effect (SketchEffectJob.h), apart so that each can be checked on its own.
// Images are 32-bit B, G, R, A (pixel format 0).
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;
struct ToneStop;

// The pencil-hatching picture, a PNG data resource of the program.
constexpr int32_t kPencilTextureResource = 2173;

// The blur radius of the shading for a picture of that size: min(width, height) x 0.00625.
float SketchShadingBlurRadius(int32_t width, int32_t height);

// out becomes the pencil texture stretched bilinearly to width x height (aspect not kept), with every
// pixel whose four bytes are 0 made transparent white. out stays empty when the resource cannot be
// decoded or memory runs out.
void MakePencilTexture(LImage& out, int32_t width, int32_t height);

// Fills table (opaque black first) with the tones of the stop list, entry i taken at i / 256: each
// interval runs from one stop to the next, moving on by one stop when i / 256 passes the next stop;
// the colour is the interval's two colours mixed by round(f x 255), f the place within the interval.
// Past the last stop every entry has the last stop's colour. table holds B, G, R, A words.
void BuildToneTable(uint32_t table[256], const ToneStop* stops);

// Replaces the blue, green and red of every pixel by the tone table's entry at its luminance
// (76 R + 155 G + 25 B) >> 8, alpha kept, asking for a stop about every 1,000,000 pixels. 0 done,
// 1 stopped (the image then partly toned), 2 for an image that is not a valid 32-bit image.
int ApplyToneMap(LTaskContext& context, const ToneStop* stops, LImage& image);

// Brightens (strength above 0) or darkens (below 0) the shading through the curve
// 256 x (1 - (1 - i / 256)^g), g = 10^(strength / 100), on blue, green and red. Strength 0 leaves the
// image as it is. 0 done, 1 stopped, 2 for an image that is not valid ("Out of memory" is reported).
int ApplySketchBrightness(int32_t strength, LTaskContext& context, LImage& image);
