// Pixel format codes of raster images and the small helpers that classify a code.
#pragma once

#include <cstdint>

// A pixel format code is a signed 32-bit value; -1 means no format.
enum : int32_t {
    kPixelFormatNone = -1,
    kPixelFormatBGRA32 = 0,    // bytes B, G, R, A
    kPixelFormatBGR24 = 1,     // bytes B, G, R
    kPixelFormat565 = 2,       // 16-bit word: R5 G6 B5
    kPixelFormat1555 = 3,      // 16-bit word: alpha bit 15, R5 G5 B5
    kPixelFormat555 = 4,       // 16-bit word: R5 G5 B5, bit 15 unused
    kPixelFormatRGBA32 = 5,    // bytes R, G, B, A
    kPixelFormatRGB24 = 6,     // bytes R, G, B
    kPixelFormatYuv422 = 7,    // packed Y0 Cb Y1 Cr, video range
    kPixelFormatI420 = 8,      // planar 4:2:0, video range
    kPixelFormatI420Full = 9,  // planar 4:2:0, full range
    kPixelFormatNv12 = 10,     // luma plane plus interleaved Cb,Cr plane, video range
    kPixelFormatIndexed4 = 11, // 4-bit palette indices
    kPixelFormatIndexed8 = 12, // 8-bit palette indices
    kPixelFormatCount = 13
};

// Bits per pixel of a code; 0 for an unknown code.
int32_t GetBitsPerPixel(int32_t format);
// Bytes per pixel used for GDI strides; 0 for the planar codes 8 to 10 and unknown codes.
int32_t GetBytesPerPixel(int32_t format);

inline bool IsRgbFormat(int32_t format)
{
    return format >= 0 && format <= 6;
}
inline bool IsYuvFormat(int32_t format)
{
    return format >= 7 && format <= 10;
}
inline bool IsPlanarFormat(int32_t format)
{
    return format >= 8 && format <= 10;
}
// The two 32-bit layouts with four 8-bit channels (BGRA and RGBA).
inline bool Is32BitFormat(int32_t format)
{
    return format == kPixelFormatBGRA32 || format == kPixelFormatRGBA32;
}
inline bool HasAlphaChannel(int32_t format)
{
    return format == 0 || format == 3 || format == 5;
}

// Row stride for GDI: the width for planar codes, else width x bytes per pixel rounded up to 4.
int32_t GetDibStride(int32_t width, int32_t format);
