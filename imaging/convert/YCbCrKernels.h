// Conversions between the RGB-class formats (0 to 6) and the YCbCr formats: packed 4:2:2
// (format 7, video range) and planar 4:2:0 (format 8 video range, format 9 full range).
// BT.601 in integer fixed point with 10 fractional bits. Each routine is instantiated per RGB
// format, so the per-pixel work is inlined; the getters pick the routine once per image.
#pragma once

#include <cstdint>

// The three planes of a planar 4:2:0 image: luma, Cb and Cr, each with its row stride.
struct YuvPlanes {
    uint8_t* y;
    uint8_t* cb;
    uint8_t* cr;
    int32_t yStride;
    int32_t cbStride;
    int32_t crStride;
};

// One row of `width` RGB pixels into packed Y0 Cb Y1 Cr groups; an odd last pixel fills a
// group alone with its luma in both luma slots.
using Yuv422EncodeRow = void (*)(const uint8_t* src, int32_t width, uint8_t* dst);
// One row of packed groups into `width` pixels. For an odd width the last pixel is decoded from
// the final group when `srcStride` reaches the group's end, else written black.
using Yuv422DecodeRow = void (*)(const uint8_t* src, int32_t width, int32_t srcStride, uint8_t* dst);
// Two RGB rows (src1 null: a last single row) into their luma rows and one row of each chroma
// plane; each chroma sample comes from the sum of the pixels of its block.
using Yuv420EncodeRows = void (*)(const uint8_t* src0, const uint8_t* src1, int32_t width, uint8_t* y0, uint8_t* y1,
                                  uint8_t* cb, uint8_t* cr);
// Two luma rows (y1 and dst1 null: a last single row) with their chroma row into RGB rows; the
// chroma sample is repeated over its 2 x 2 block.
using Yuv420DecodeRows = void (*)(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr,
                                  int32_t width, uint8_t* dst0, uint8_t* dst1);

// Source formats 0 to 6; null otherwise. The vector rows of the processor's path where there are
// some, which give the plain loops' bytes.
Yuv422EncodeRow GetYuv422EncodeRow(int32_t srcFormat);
// The plain loops of source formats 0 to 6; null otherwise.
Yuv422EncodeRow GetPlainYuv422EncodeRow(int32_t srcFormat);
// Destination formats 0 to 4; null otherwise. The vector rows of the processor's path, which give
// the bytes of the plain ones.
Yuv422DecodeRow GetYuv422DecodeRow(int32_t dstFormat);
// The plain loops of destination formats 0 to 4; null otherwise.
Yuv422DecodeRow GetPlainYuv422DecodeRow(int32_t dstFormat);
// Source formats 0 to 6, video range (format 8) or full range (format 9); null otherwise. The
// vector rows of the processor's path where there are some, which give the plain loops' bytes.
Yuv420EncodeRows GetYuv420EncodeRows(int32_t srcFormat, bool fullRange);
// The plain loops of source formats 0 to 6; null otherwise.
Yuv420EncodeRows GetPlainYuv420EncodeRows(int32_t srcFormat, bool fullRange);
// Destination formats 1 to 4; null otherwise. Formats 1 to 4 take the vector row kernels of the
// processor's path (YuvToBgrRows.h, YuvToRgb16Rows.h), which give the bytes of the plain ones.
// streaming: rows for a destination much larger than the cache (see GetYuvToBgrRows).
Yuv420DecodeRows GetYuv420DecodeRows(int32_t dstFormat, bool fullRange, bool streaming = false);
// The plain loops of destination formats 1 to 4; null otherwise.
Yuv420DecodeRows GetPlainYuv420DecodeRows(int32_t dstFormat, bool fullRange);

// Whole frames over raw planes: false (nothing written) when the format pair has no routine or
// the size is empty.
bool EncodeYuv422Frame(int32_t srcFormat, const uint8_t* src, int32_t srcStride, int32_t width, int32_t height,
                       uint8_t* dst, int32_t dstStride);
bool DecodeYuv422Frame(int32_t dstFormat, const uint8_t* src, int32_t srcStride, int32_t width, int32_t height,
                       uint8_t* dst, int32_t dstStride);
bool EncodeYuv420Frame(int32_t srcFormat, bool fullRange, const uint8_t* src, int32_t srcStride, int32_t width,
                       int32_t height, const YuvPlanes& dst);
bool DecodeYuv420Frame(int32_t dstFormat, bool fullRange, const YuvPlanes& src, int32_t width, int32_t height,
                       uint8_t* dst, int32_t dstStride);
