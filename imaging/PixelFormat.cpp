#include "imaging/PixelFormat.h"

namespace {

struct FormatSizes {
    int8_t bits;
    int8_t bytes;
};

constexpr FormatSizes kFormatSizes[kPixelFormatCount] = {
        {32, 4}, {24, 3}, {16, 2}, {16, 2}, {16, 2}, {32, 4}, {24, 3},
        {16, 2}, {12, 0}, {12, 0}, {12, 0}, {4, 1},  {8, 1},
};

} // namespace

int32_t GetBitsPerPixel(int32_t format)
{
    if (format < 0 || format >= kPixelFormatCount)
        return 0;
    return kFormatSizes[format].bits;
}

int32_t GetBytesPerPixel(int32_t format)
{
    if (format < 0 || format >= kPixelFormatCount)
        return 0;
    return kFormatSizes[format].bytes;
}

int32_t GetDibStride(int32_t width, int32_t format)
{
    if (IsPlanarFormat(format))
        return width;
    int64_t row = int64_t(width) * GetBytesPerPixel(format);
    return int32_t((row + 3) & ~int64_t(3));
}
