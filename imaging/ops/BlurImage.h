// Blurring a whole image by a radius: three box passes each way (the box blur's running sums, in bands
// on the worker pool), so the cost per pixel is the same for any radius. Small radii blur lightly:
// below 6 the blurred pixels are mixed with the unblurred ones by round(radius x 42.67) / 256.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LImage;
class LTaskContext;

struct BlurSetting {
    float radius = 0.0f;    // as given; a negative radius asks for the GPU where one would serve
    uint32_t boxRadius = 0; // of each box pass: the radius's magnitude rounded, at least 1 when blurring
    uint32_t mixWeight = 0; // share of the blurred pixels out of 256; 0 means no blur

    // Sets the radius and recomputes the box radius and the mix weight; 0 means no blur.
    void SetRadius(float newRadius);
};

// Blurs the source into the destination (freed and made again at the source's size and format), or in
// place when both are the same image. The GPU blur is a kernel of another shape, so both signs of the
// radius run the box passes here and every run gives the same pixels. 32-bit formats only. 0 done, 1
// stopped (the destination then holds a partly blurred picture), 2 when the source is not a valid 32-bit
// image or memory runs out.
int BlurImage(const BlurSetting& setting, LTaskContext& context, LImage& destination, LImage& source);
