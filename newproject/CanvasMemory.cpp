#include "newproject/CanvasMemory.h"

#include "foundation/memory/AvailableMemory.h"

#include <cmath>

namespace {

constexpr uint64_t kBytesPerPixel = 48;
// The largest pixel count whose 48 bytes each stay below 2^32.
constexpr uint64_t kMaxAffordablePixels = 89478485;

} // namespace

bool IsImageSizeAffordable(uint32_t width, uint32_t height)
{
    const uint64_t bytes = static_cast<uint64_t>(width) * height * kBytesPerPixel;
    return bytes < (uint64_t{1} << 32) && bytes <= QueryAvailableMemory() / 2;
}

void ShrinkSizeToMemory(uint32_t& height, uint32_t& width)
{
    if (height == 0 || width == 0)
        return;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // Half of the memory over 48 bytes a pixel, and never more pixels than 4 GB of them.
    uint64_t pixels = QueryAvailableMemory() / (2 * kBytesPerPixel);
    if (pixels > kMaxAffordablePixels)
        pixels = kMaxAffordablePixels;
    const double newHeight = std::floor(std::sqrt(static_cast<double>(pixels) / ratio));
    height = static_cast<uint32_t>(newHeight);
    width = static_cast<uint32_t>(std::floor(newHeight * ratio));
}
