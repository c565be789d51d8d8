// Blend modes: how the pixels of an element combine with the pixels beneath it. Pixels are B,G,R,A byte
// quadruples; base is the pixel already present, top the one laid over it. Integer arithmetic
// throughout, except the Color mode, which works in hue, chroma and luma.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LImage;

enum BlendMode : int32_t {
    kBlendNone = 0,
    kBlendMultiply = 1,
    kBlendColorBurn = 2,
    kBlendScreen = 3,
    kBlendAdd = 4,
    kBlendOverlay = 5,
    kBlendSoftLight = 6,
    kBlendLinearLight = 7,
    kBlendColor = 8,
    kBlendDodge = 9,
    kBlendReplace = 10, // unnamed: the top pixel mixed in by the opacity
    // Not a blend mode: a copied property record keeps the mode its target already has.
    kBlendKeepTargetMode = 11,
};

// (((255 - f) x a + b x f + 1) x 257) >> 16: a at f = 0, b at f = 255.
inline uint8_t Lerp255(uint32_t a, uint32_t b, uint32_t f)
{
    return uint8_t((((255 - f) * a + b * f + 1) * 257) >> 16);
}

// Factor 0 gives base; otherwise B, G, R move from base towards blended by the factor and A is base's.
inline void MixKeepAlpha(uint8_t* out, const uint8_t* base, const uint8_t* blended, uint32_t factor)
{
    if (factor == 0) {
        out[0] = base[0], out[1] = base[1], out[2] = base[2], out[3] = base[3];
        return;
    }
    out[0] = Lerp255(base[0], blended[0], factor);
    out[1] = Lerp255(base[1], blended[1], factor);
    out[2] = Lerp255(base[2], blended[2], factor);
    out[3] = base[3];
}

// The blend operator: out receives base blended with top in the mode at the opacity, weighed by the
// top's alpha in every mode but None. out may be base or top. Codes outside 0 to 10 give opaque black.
void BlendPixel(uint8_t opacity, const uint8_t* base, const uint8_t* top, int32_t mode, uint8_t* out);
// BlendPixel over count pixels in a row, the mode chosen once (Multiply through its vector rows); out
// may be base or top.
void BlendRow(uint8_t opacity, const uint8_t* base, const uint8_t* top, int32_t mode, uint8_t* out, int32_t count);

// One mode's branch of BlendPixel, reached through the name table.
using BlendRoutine = void (*)(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out);

struct BlendModeName {
    const wchar_t* name;
    int32_t mode;
    BlendRoutine routine; // null for mode 0
};

// The named modes 0 to 9 in code order, as the option panels list them.
constexpr int32_t kBlendModeNameCount = 10;
extern const BlendModeName kBlendModeNames[kBlendModeNameCount];

// Hue in degrees [0, 360), chroma and luma 0..1 (luma weights 0.3, 0.59, 0.11), in single precision.
void RgbToHueChromaLuma(uint8_t red, uint8_t green, uint8_t blue, float& hue, float& chroma, float& luma);
// The colour of that hue and chroma whose luma is the given one; channels rounded and clamped.
void HueChromaLumaToRgb(float hue, float chroma, float luma, uint8_t& red, uint8_t& green, uint8_t& blue);

// Composes one row of 32-bit B,G,R,A pixels: where the destination's alpha is 0 the top pixel is
// copied, elsewhere the mode's blend mixed in by the top's alpha (Multiply and Color by alpha x alpha
// >> 8, as BlendPixel with the top's alpha as the opacity gives them).
void ComposeBlendRow(const uint8_t* top, uint8_t* destination, int32_t width, int32_t mode);

// Lays the top image over the destination in the mode, pixel by pixel, on band workers. Both images
// must be valid and of the same size; false otherwise (the destination is then unchanged).
bool ComposeWithBlendMode(LImage& top, LImage& destination, int32_t mode);

// Writes the source with B, G and R inverted and A kept into the destination. Both must be valid
// 32-bit images of the same size; 0 done, 2 otherwise (nothing written). The GPU runs it when it can.
int InvertColours32(LImage& destination, LImage& source);
// In place: InvertColours32 keeps alpha; InvertColours24 inverts the three bytes of every pixel of a
// 24-bit image. 0 done, 2 for an invalid image or another format.
int InvertColours32(LImage& image);
int InvertColours24(LImage& image);
