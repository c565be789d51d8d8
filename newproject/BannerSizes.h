// The banner-ad sizes of the new-banner dialog, in its order; the canvas-size dialog's presets list
// them too.
#pragma once

#include <cstdint>

struct BannerSize {
    const wchar_t* name;
    uint32_t width;
    uint32_t height;
};

constexpr int kBannerSizeCount = 25;
extern const BannerSize kBannerSizes[kBannerSizeCount];
