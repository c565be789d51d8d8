// Conversions among the YUV formats (7 packed 4:2:2, 8 and 9 planar 4:2:0 in video and full
// range, 10 luma plus interleaved chroma), the fast planar-to-B,G,R,A conversions, the float
// YCbCr of a colour for GPU fills, and a comparison of planar images.
//
// Each conversion takes (destination, source) and returns true when it converted. It returns false
// and leaves the destination unchanged when the formats are not the pair it serves, when the sizes
// do not allow it, or when a plane cannot be reached.
#pragma once

#include <cstdint>

class LImage;

// Format 8 (video range) and format 9 (full range) into format 0 with alpha 255, five fractional
// bits. The destination may be larger than the source: the picture is centred in it, starting at
// ((destination width - source width) / 2, (destination height - source height) / 2).
bool ConvertI420ToBgra(LImage& destination, LImage& source);
bool ConvertFullRangeYuvToBgra(LImage& destination, LImage& source);

// Format 8 into format 7 of the same size: output rows 2k and 2k + 1 take their own luma and
// chroma row k. An odd width ends each row with a group holding the last luma twice. A
// destination without storage gets storage for its own descriptor first.
bool ConvertI420ToYuy2(LImage& destination, LImage& source);
// Format 7 into format 8 of the same size: even rows give luma and chroma (Cb from byte 1, Cr
// from byte 3 of each group), odd rows only luma.
bool ConvertYuy2ToI420(LImage& destination, LImage& source);
// Format 10 into format 8: the destination is made format 8 of the source's size unless it
// already is; luma copied, the interleaved chroma split into the two chroma planes.
bool ConvertNv12ToI420(LImage& destination, LImage& source);

// Format 8 into format 9 and back, same size: the range of every sample is mapped.
bool ConvertVideoToFullRange(LImage& destination, LImage& source);
bool ConvertFullToVideoRange(LImage& destination, LImage& source);

// True when both are format 8 of the same size with equal bytes in every luma row (width bytes)
// and every chroma row ((width + 1) / 2 bytes, (height + 1) / 2 rows).
bool ImagesEqualI420(LImage& a, LImage& b);

// Video-range Y, Cb and Cr of a colour, each scaled to 0..1.
struct YuvFloat {
    float y;
    float u;
    float v;
};
YuvFloat ColorToYuvVideoF(uint8_t red, uint8_t green, uint8_t blue);
