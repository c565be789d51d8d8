#pragma once
// The largest picture an image element makes from sizes that come from files or from the geometry
// stored in them: 150,000,000 pixels, as for rendered SVG documents. Operations that would need more
// fail (2) instead of allocating.
#include <cstdint>

constexpr int64_t kMaxImageElementPixels = 150000000;

// True for a size of at least 1 by 1 pixels within the limit.
inline bool IsPictureSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageElementPixels / height;
}
