// Sizes of a banner's background picture: the size-list entry of a banner row and the size a picture
// takes on a canvas.
#pragma once

#include "newproject/BannerSizes.h"

#include <cstdint>

struct BannerPictureSize {
    int32_t width;
    int32_t height;
};

// With keepAspect the picture is scaled by max(W / width, H / height), so it covers the whole canvas
// W x H; without it the picture takes the canvas size. A picture without pixels gives the canvas size.
BannerPictureSize FitBannerPicture(uint32_t pictureWidth, uint32_t pictureHeight, uint32_t canvasWidth,
                                   uint32_t canvasHeight, bool keepAspect);

// "Large Rectangle 336 x 280px".
void FormatBannerSizeEntry(const BannerSize& size, wchar_t* out, int capacity);
