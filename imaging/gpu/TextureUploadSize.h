// The size an image takes as a texture on a given adapter.
#pragma once

#include <cstdint>

struct TextureLimits {
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    bool powerOfTwoOnly = false; // POW2 without NONPOW2CONDITIONAL
};

struct TextureUploadPlan {
    int32_t width = 0;
    int32_t height = 0;
    // Resampling passes to reach that size: first to the power-of-two square (method 0, aspect not
    // kept), then to the largest texture (method 1, aspect kept). Both false: uploaded as it is.
    bool squarePass = false;
    bool fitPass = false;
};

// Power-of-two adapters get a square of the smallest power of two not below the larger side, limited to
// the largest power of two that fits the texture limits; an image larger than the limits is then
// shrunk with its aspect kept.
TextureUploadPlan PlanTextureUpload(int32_t width, int32_t height, const TextureLimits& limits);

// Largest power of two not above value (value >= 1), and smallest not below it.
int32_t PowerOfTwoFloor(int32_t value);
int32_t PowerOfTwoCeiling(int32_t value);
