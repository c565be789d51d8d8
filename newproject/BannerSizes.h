// The banner-ad sizes of the new-banner dialog, in its order; the canvas-size dialog's presets list
// them too. Each row also says how a design is laid out at that size: the sample text's size, whether
// text blocks stack (wrap), and the anchor (0..8) and share of the canvas of the text box and the band
// that holds the pictures.
#pragma once

#include <cstdint>

struct BannerSize {
    const wchar_t* name;
    uint32_t width;
    uint32_t height;
    int32_t textSize;
    uint8_t wrap;
    int32_t textAnchor;
    float textWidth; // shares of the canvas width and height
    float textHeight;
    int32_t bandAnchor;
    float bandWidth;
    float bandHeight;
};

constexpr int kBannerSizeCount = 25;
extern const BannerSize kBannerSizes[kBannerSizeCount];
