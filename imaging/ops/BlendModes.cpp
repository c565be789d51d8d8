#include "imaging/ops/BlendModes.h"

#include "imaging/ops/CompositeRows.h"

#include <cmath>

namespace {

// Channel functions of the modes that blend channel by channel (b base, t top, both 0..255).
template <int Mode>
inline uint32_t BlendChannel(uint32_t b, uint32_t t)
{
    if constexpr (Mode == kBlendMultiply) {
        return (b * t) >> 8;
    } else if constexpr (Mode == kBlendColorBurn) {
        if (t == 0)
            return 0;
        int32_t v = 255 - int32_t(((255 - b) * 256) / t);
        return v < 0 ? 0 : uint32_t(v);
    } else if constexpr (Mode == kBlendScreen) {
        return 255 - (((255 - b) * (255 - t)) >> 8);
    } else if constexpr (Mode == kBlendAdd) {
        uint32_t v = b + t;
        return v > 255 ? 255 : v;
    } else if constexpr (Mode == kBlendOverlay) {
        return b < 128 ? (b * t) >> 7 : 255 - (((255 - b) * (255 - t)) >> 7);
    } else if constexpr (Mode == kBlendSoftLight) {
        int32_t m = int32_t((b * t) >> 8);
        int32_t s = 255 - int32_t(((255 - b) * (255 - t)) >> 8);
        return uint32_t(m + (((s - m) * int32_t(b)) >> 8));
    } else if constexpr (Mode == kBlendLinearLight) {
        if (t < 128) {
            int32_t v = int32_t(b + 2 * t) - 255;
            return v < 0 ? 0 : uint32_t(v);
        }
        uint32_t v = b + 2 * (t - 128);
        return v > 255 ? 255 : v;
    } else { // kBlendDodge
        if (t == 255)
            return 255;
        uint32_t v = (b * 256) / (255 - t);
        return v > 255 ? 255 : v;
    }
}

// Modes 1 to 7 and 9: the channel function per colour channel, then the mix by the opacity weighed by
// the top's alpha, so a transparent top (what an element's layer holds outside its shape) leaves the
// base as it is.
// ComposeRow passes the top's alpha as the opacity itself and sets TopAlpha only for Multiply.
template <int Mode, bool TopAlpha = true>
inline void BlendChannels(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out)
{
    uint8_t blended[4] = {uint8_t(BlendChannel<Mode>(base[0], top[0])), uint8_t(BlendChannel<Mode>(base[1], top[1])),
                          uint8_t(BlendChannel<Mode>(base[2], top[2])), base[3]};
    MixKeepAlpha(out, base, blended, TopAlpha ? (uint32_t(top[3]) * opacity) >> 8 : opacity);
}

// Color: the top's hue and chroma on the base's luma; the chroma is held back where the two lumas
// differ so much that the colour would leave the RGB cube.
void BlendColor(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out)
{
    float hb, cb, yb, ht, ct, yt;
    RgbToHueChromaLuma(base[2], base[1], base[0], hb, cb, yb);
    RgbToHueChromaLuma(top[2], top[1], top[0], ht, ct, yt);
    float d = yb - yt;
    float g;
    if (d > 0)
        g = d / (1 - yt);
    else
        g = yt > 0 ? -d / yt : 0.0f; // black over black: 0 / 0 counts as 0
    g = g < 0 ? 0 : g > 1 ? 1 : g;
    float c = 1 - g < ct ? 1 - g : ct;
    uint8_t blended[4] = {0, 0, 0, 255};
    HueChromaLumaToRgb(ht, c, yb, blended[2], blended[1], blended[0]);
    MixKeepAlpha(out, base, blended, (uint32_t(top[3]) * opacity) >> 8);
}

// The top pixel mixed in by the opacity weighed by its own alpha: a transparent top leaves the base.
void BlendReplace(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out)
{
    uint8_t copy[4] = {top[0], top[1], top[2], top[3]}; // out may be top
    MixKeepAlpha(out, base, copy, (uint32_t(top[3]) * opacity) >> 8);
}

void BlendNone(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = Lerp255(base[i], top[i], opacity);
}

inline void BlendOpaqueBlack(uint8_t* out)
{
    out[0] = 0, out[1] = 0, out[2] = 0, out[3] = 255;
}

// round (value x 255) with halves away from zero, clamped to 0..255; negative values clamp to 0 either
// way, so only the positive side rounds. Written out to stay inline in the per-pixel path.
inline uint8_t ToChannel(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0; // also NaN
    if (scaled >= 255.0f)
        return 255;
    const int whole = int(scaled);
    return uint8_t(whole + (scaled - float(whole) >= 0.5f ? 1 : 0));
}

// One row of compositing in one mode, inlined per mode so the loop makes no call per pixel.
template <int Mode>
void ComposeRow(const uint8_t* top, uint8_t* destination, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, top += 4, destination += 4) {
        if (destination[3] == 0) {
            destination[0] = top[0], destination[1] = top[1], destination[2] = top[2], destination[3] = top[3];
            continue;
        }
        if constexpr (Mode == kBlendNone)
            BlendNone(top[3], destination, top, destination);
        else if constexpr (Mode == kBlendColor)
            BlendColor(top[3], destination, top, destination);
        else if constexpr (Mode == kBlendReplace)
            MixKeepAlpha(destination, destination, top, top[3]);
        else if constexpr (Mode < 0)
            BlendOpaqueBlack(destination);
        else
            BlendChannels<Mode, Mode == kBlendMultiply>(top[3], destination, top, destination);
    }
}

// BlendPixel's branch of one mode over a row.
template <typename Blend>
inline void BlendEach(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count,
                      Blend blend)
{
    for (int32_t x = 0; x < count; ++x, base += 4, top += 4, out += 4)
        blend(opacity, base, top, out);
}

} // namespace

void BlendRow(uint8_t opacity, const uint8_t* base, const uint8_t* top, int32_t mode, uint8_t* out, int32_t count)
{
    switch (mode) {
    case kBlendNone:
        return BlendEach(opacity, base, top, out, count, BlendNone);
    case kBlendMultiply:
        return MultiplyRow(opacity, base, top, out, count);
    case kBlendColorBurn:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendColorBurn>);
    case kBlendScreen:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendScreen>);
    case kBlendAdd:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendAdd>);
    case kBlendOverlay:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendOverlay>);
    case kBlendSoftLight:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendSoftLight>);
    case kBlendLinearLight:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendLinearLight>);
    case kBlendColor:
        return BlendEach(opacity, base, top, out, count, BlendColor);
    case kBlendDodge:
        return BlendEach(opacity, base, top, out, count, BlendChannels<kBlendDodge>);
    case kBlendReplace:
        return BlendEach(opacity, base, top, out, count, BlendReplace);
    default:
        for (int32_t x = 0; x < count; ++x)
            BlendOpaqueBlack(out + 4 * x);
        return;
    }
}

void BlendPixel(uint8_t opacity, const uint8_t* base, const uint8_t* top, int32_t mode, uint8_t* out)
{
    switch (mode) {
    case kBlendNone:
        BlendNone(opacity, base, top, out);
        break;
    case kBlendMultiply:
        BlendChannels<kBlendMultiply>(opacity, base, top, out);
        break;
    case kBlendColorBurn:
        BlendChannels<kBlendColorBurn>(opacity, base, top, out);
        break;
    case kBlendScreen:
        BlendChannels<kBlendScreen>(opacity, base, top, out);
        break;
    case kBlendAdd:
        BlendChannels<kBlendAdd>(opacity, base, top, out);
        break;
    case kBlendOverlay:
        BlendChannels<kBlendOverlay>(opacity, base, top, out);
        break;
    case kBlendSoftLight:
        BlendChannels<kBlendSoftLight>(opacity, base, top, out);
        break;
    case kBlendLinearLight:
        BlendChannels<kBlendLinearLight>(opacity, base, top, out);
        break;
    case kBlendColor:
        BlendColor(opacity, base, top, out);
        break;
    case kBlendDodge:
        BlendChannels<kBlendDodge>(opacity, base, top, out);
        break;
    case kBlendReplace:
        BlendReplace(opacity, base, top, out);
        break;
    default:
        BlendOpaqueBlack(out);
        break;
    }
}

const BlendModeName kBlendModeNames[kBlendModeNameCount] = {
        {L"None", kBlendNone, nullptr},
        {L"Multiply", kBlendMultiply, BlendChannels<kBlendMultiply>},
        {L"Color Burn", kBlendColorBurn, BlendChannels<kBlendColorBurn>},
        {L"Screen", kBlendScreen, BlendChannels<kBlendScreen>},
        {L"Add", kBlendAdd, BlendChannels<kBlendAdd>},
        {L"Overlay", kBlendOverlay, BlendChannels<kBlendOverlay>},
        {L"Soft Light", kBlendSoftLight, BlendChannels<kBlendSoftLight>},
        {L"Linear Light", kBlendLinearLight, BlendChannels<kBlendLinearLight>},
        {L"Color", kBlendColor, BlendColor},
        {L"Dodge", kBlendDodge, BlendChannels<kBlendDodge>},
};

void RgbToHueChromaLuma(uint8_t red, uint8_t green, uint8_t blue, float& hue, float& chroma, float& luma)
{
    const float scale = 1.0f / 255.0f;
    float r = red * scale, g = green * scale, b = blue * scale;
    float y = 0.3f * r + 0.59f * g + 0.11f * b;
    luma = y < 0 ? 0 : y > 1 ? 1 : y;
    if (red == green && green == blue) {
        hue = 0;
        chroma = 0;
        return;
    }
    float h;
    float c;
    if (red >= green && red >= blue) {
        c = r - (green < blue ? g : b);
        h = green >= blue ? 60.0f * (g - b) / c : 360.0f - 60.0f * (b - g) / c;
    } else if (green > red && green >= blue) {
        c = g - (red < blue ? r : b);
        h = 120.0f + 60.0f * (b - r) / c;
    } else {
        c = b - (red < green ? r : g);
        h = 240.0f + 60.0f * (r - g) / c;
    }
    hue = h >= 360.0f ? h - 360.0f : h; // fmod (h, 360) for the range the branches give
    chroma = c < 0 ? 0 : c > 1 ? 1 : c;
}

void HueChromaLumaToRgb(float h, float c, float y, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    float r, g, b;
    if (h >= 0 && h < 60) {
        float x = h * c / 60;
        b = y - 0.3f * c - 0.59f * x, r = b + c, g = b + x;
    } else if (h >= 60 && h < 120) {
        float x = (h - 60) * c / 60;
        g = y + 0.3f * x + 0.11f * c, r = g - x, b = g - c;
    } else if (h >= 120 && h < 180) {
        float x = (h - 120) * c / 60;
        r = y - 0.59f * c - 0.11f * x, g = r + c, b = r + x;
    } else if (h >= 180 && h < 240) {
        float x = (h - 180) * c / 60;
        b = y + 0.3f * c + 0.59f * x, r = b - c, g = b - x;
    } else if (h >= 240 && h < 300) {
        float x = (h - 240) * c / 60;
        g = y - 0.11f * c - 0.3f * x, r = g + x, b = g + c;
    } else {
        float x = (h - 300) * c / 60;
        r = y + 0.59f * c + 0.11f * x, b = r - x, g = r - c;
    }
    red = ToChannel(r);
    green = ToChannel(g);
    blue = ToChannel(b);
}

void ComposeBlendRow(const uint8_t* top, uint8_t* destination, int32_t width, int32_t mode)
{
    switch (mode) {
    case kBlendNone:
        ComposeRow<kBlendNone>(top, destination, width);
        break;
    case kBlendMultiply:
        ComposeRow<kBlendMultiply>(top, destination, width);
        break;
    case kBlendColorBurn:
        ComposeRow<kBlendColorBurn>(top, destination, width);
        break;
    case kBlendScreen:
        ComposeRow<kBlendScreen>(top, destination, width);
        break;
    case kBlendAdd:
        ComposeRow<kBlendAdd>(top, destination, width);
        break;
    case kBlendOverlay:
        ComposeRow<kBlendOverlay>(top, destination, width);
        break;
    case kBlendSoftLight:
        ComposeRow<kBlendSoftLight>(top, destination, width);
        break;
    case kBlendLinearLight:
        ComposeRow<kBlendLinearLight>(top, destination, width);
        break;
    case kBlendColor:
        ComposeRow<kBlendColor>(top, destination, width);
        break;
    case kBlendDodge:
        ComposeRow<kBlendDodge>(top, destination, width);
        break;
    case kBlendReplace:
        ComposeRow<kBlendReplace>(top, destination, width);
        break;
    default:
        ComposeRow<-1>(top, destination, width);
        break;
    }
}
