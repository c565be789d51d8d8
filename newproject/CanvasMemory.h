// The memory rule of new and resized canvases: width x height x 48 bytes must stay below 4 GB and fit
// into half of the available memory; a size that does not is shrunk, keeping its proportions.
#pragma once

#include <cstdint>

// True when width x height x 48 (in 64 bits) is below 2^32 and at most half of the available memory (QueryAvailableMemory, AvailableMemory.h).
bool IsImageSizeAffordable(uint32_t width, uint32_t height);

// Shrinks the size to what the rule affords: with ratio = width / height (single precision) the height
// becomes floor(sqrt(min(available / 96, 89,478,485) / ratio)) and the width floor(height x ratio),
// so that the result passes IsImageSizeAffordable. A zero height or width is left as it is.
void ShrinkSizeToMemory(uint32_t& height, uint32_t& width);
