#include "imaging/convert/YCbCrKernels.h"

#include <cstddef>

#include "imaging/RgbPixelAccess.h"
#include "imaging/convert/YCbCrCoefficients.h"
#include "imaging/convert/YuvClampTable.h"
#include "imaging/convert/RgbToYuv420Rows.h"
#include "imaging/convert/Yuv422DecodeRows.h"
#include "imaging/convert/YuvToBgrRows.h"
#include "imaging/convert/YuvToRgb16Rows.h"

namespace {

template <class Range>
inline uint8_t Luma(const RgbaChannels& c)
{
    return uint8_t(
            (Range::kYr * int32_t(c.r) + Range::kYg * int32_t(c.g) + Range::kYb * int32_t(c.b) + Range::kYRound) >> 10);
}

// Channel sums over the 2^S pixels that share one chroma sample.
struct ChannelSums {
    int32_t r = 0, g = 0, b = 0;
    void Add(const RgbaChannels& c)
    {
        r += int32_t(c.r);
        g += int32_t(c.g);
        b += int32_t(c.b);
    }
};

// The rounding constant is one less than half the divisor, so exact halves round down.
template <class Range, int S>
inline uint8_t ChromaBlue(const ChannelSums& s)
{
    return uint8_t(((Range::kCbB * s.b + Range::kCbG * s.g + Range::kCbR * s.r + (1 << (9 + S)) - 1) >> (10 + S)) +
                   128);
}

template <class Range, int S>
inline uint8_t ChromaRed(const ChannelSums& s)
{
    return uint8_t(((Range::kCrR * s.r + Range::kCrG * s.g + Range::kCrB * s.b + (1 << (9 + S)) - 1) >> (10 + S)) +
                   128);
}

// The chroma part of each channel, computed once per chroma sample (rounding included).
struct ChromaTerms {
    int32_t r, g, b;
};

template <class Range>
inline ChromaTerms MakeChromaTerms(uint32_t cb, uint32_t cr)
{
    int32_t d = int32_t(cb) - 128;
    int32_t e = int32_t(cr) - 128;
    return {Range::kRE * e + 512, Range::kGD * d + Range::kGE * e + 512, Range::kBD * d + 512};
}

template <int D, class Range>
inline void DecodePixel(uint8_t* dst, uint32_t y, const ChromaTerms& t, const uint8_t* clamp)
{
    int32_t l = Range::kL * (int32_t(y) - Range::kYBase);
    RgbaChannels c{clamp[(l + t.r) >> 10], clamp[(l + t.g) >> 10], clamp[(l + t.b) >> 10], 255};
    RgbPixel<D>::Write(dst, c);
}

// ---- packed 4:2:2 ----

template <int S>
void EncodeRow422(const uint8_t* src, int32_t width, uint8_t* dst)
{
    using In = RgbPixel<S>;
    for (int32_t pairs = width / 2; pairs > 0; --pairs) {
        RgbaChannels p0 = In::Read(src);
        RgbaChannels p1 = In::Read(src + In::kSize);
        ChannelSums sums;
        sums.Add(p0);
        sums.Add(p1);
        dst[0] = Luma<VideoRange>(p0);
        dst[1] = ChromaBlue<VideoRange, 1>(sums);
        dst[2] = Luma<VideoRange>(p1);
        dst[3] = ChromaRed<VideoRange, 1>(sums);
        src += 2 * In::kSize;
        dst += 4;
    }
    if (width & 1) {
        RgbaChannels p = In::Read(src);
        ChannelSums sums;
        sums.Add(p);
        dst[0] = dst[2] = Luma<VideoRange>(p);
        dst[1] = ChromaBlue<VideoRange, 0>(sums);
        dst[3] = ChromaRed<VideoRange, 0>(sums);
    }
}

template <int D>
void DecodeRow422(const uint8_t* src, int32_t width, int32_t srcStride, uint8_t* dst)
{
    using Out = RgbPixel<D>;
    const uint8_t* clamp = YuvClampTable + kYuvClampTableOffset;
    int32_t pairs = width / 2;
    for (int32_t k = pairs; k > 0; --k) {
        ChromaTerms t = MakeChromaTerms<VideoRange>(src[1], src[3]);
        DecodePixel<D, VideoRange>(dst, src[0], t, clamp);
        DecodePixel<D, VideoRange>(dst + Out::kSize, src[2], t, clamp);
        src += 4;
        dst += 2 * Out::kSize;
    }
    if (width & 1) {
        if (int64_t(srcStride) >= 4 * (int64_t(pairs) + 1)) {
            // The encoder wrote the last pixel's luma into both slots; the second one is used.
            ChromaTerms t = MakeChromaTerms<VideoRange>(src[1], src[3]);
            DecodePixel<D, VideoRange>(dst, src[2], t, clamp);
        } else {
            Out::Write(dst, RgbaChannels{0, 0, 0, 255});
        }
    }
}

// ---- planar 4:2:0 ----

template <int S, class Range>
void EncodeRows420(const uint8_t* src0, const uint8_t* src1, int32_t width, uint8_t* y0, uint8_t* y1, uint8_t* cb,
                   uint8_t* cr)
{
    using In = RgbPixel<S>;
    int32_t blocks = width / 2;
    if (src1) {
        for (int32_t k = 0; k < blocks; ++k) {
            RgbaChannels a = In::Read(src0), b = In::Read(src0 + In::kSize);
            RgbaChannels c = In::Read(src1), d = In::Read(src1 + In::kSize);
            y0[0] = Luma<Range>(a);
            y0[1] = Luma<Range>(b);
            y1[0] = Luma<Range>(c);
            y1[1] = Luma<Range>(d);
            ChannelSums sums;
            sums.Add(a);
            sums.Add(b);
            sums.Add(c);
            sums.Add(d);
            *cb++ = ChromaBlue<Range, 2>(sums);
            *cr++ = ChromaRed<Range, 2>(sums);
            src0 += 2 * In::kSize;
            src1 += 2 * In::kSize;
            y0 += 2;
            y1 += 2;
        }
        if (width & 1) {
            RgbaChannels a = In::Read(src0), c = In::Read(src1);
            y0[0] = Luma<Range>(a);
            y1[0] = Luma<Range>(c);
            ChannelSums sums;
            sums.Add(a);
            sums.Add(c);
            *cb = ChromaBlue<Range, 1>(sums);
            *cr = ChromaRed<Range, 1>(sums);
        }
        return;
    }
    // A last single row: blocks of two pixels side by side, then one pixel for an odd width.
    for (int32_t k = 0; k < blocks; ++k) {
        RgbaChannels a = In::Read(src0), b = In::Read(src0 + In::kSize);
        y0[0] = Luma<Range>(a);
        y0[1] = Luma<Range>(b);
        ChannelSums sums;
        sums.Add(a);
        sums.Add(b);
        *cb++ = ChromaBlue<Range, 1>(sums);
        *cr++ = ChromaRed<Range, 1>(sums);
        src0 += 2 * In::kSize;
        y0 += 2;
    }
    if (width & 1) {
        RgbaChannels a = In::Read(src0);
        y0[0] = Luma<Range>(a);
        ChannelSums sums;
        sums.Add(a);
        *cb = ChromaBlue<Range, 0>(sums);
        *cr = ChromaRed<Range, 0>(sums);
    }
}

template <int D, class Range>
void DecodeRows420(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, int32_t width,
                   uint8_t* dst0, uint8_t* dst1)
{
    using Out = RgbPixel<D>;
    const uint8_t* clamp = YuvClampTable + kYuvClampTableOffset;
    int32_t blocks = width / 2;
    for (int32_t k = 0; k < blocks; ++k) {
        ChromaTerms t = MakeChromaTerms<Range>(cb[k], cr[k]);
        DecodePixel<D, Range>(dst0, y0[0], t, clamp);
        DecodePixel<D, Range>(dst0 + Out::kSize, y0[1], t, clamp);
        y0 += 2;
        dst0 += 2 * Out::kSize;
        if (y1) {
            DecodePixel<D, Range>(dst1, y1[0], t, clamp);
            DecodePixel<D, Range>(dst1 + Out::kSize, y1[1], t, clamp);
            y1 += 2;
            dst1 += 2 * Out::kSize;
        }
    }
    if (width & 1) {
        ChromaTerms t = MakeChromaTerms<Range>(cb[blocks], cr[blocks]);
        DecodePixel<D, Range>(dst0, y0[0], t, clamp);
        if (y1)
            DecodePixel<D, Range>(dst1, y1[0], t, clamp);
    }
}

const Yuv422EncodeRow kRowEncoders422[7] = {EncodeRow422<0>, EncodeRow422<1>, EncodeRow422<2>, EncodeRow422<3>,
                                            EncodeRow422<4>, EncodeRow422<5>, EncodeRow422<6>};
const Yuv422DecodeRow kRowDecoders422[5] = {DecodeRow422<0>, DecodeRow422<1>, DecodeRow422<2>, DecodeRow422<3>,
                                            DecodeRow422<4>};
const Yuv420EncodeRows kRowEncoders420[2][7] = {
        {EncodeRows420<0, VideoRange>, EncodeRows420<1, VideoRange>, EncodeRows420<2, VideoRange>,
         EncodeRows420<3, VideoRange>, EncodeRows420<4, VideoRange>, EncodeRows420<5, VideoRange>,
         EncodeRows420<6, VideoRange>},
        {EncodeRows420<0, FullRange>, EncodeRows420<1, FullRange>, EncodeRows420<2, FullRange>,
         EncodeRows420<3, FullRange>, EncodeRows420<4, FullRange>, EncodeRows420<5, FullRange>,
         EncodeRows420<6, FullRange>},
};
const Yuv420DecodeRows kRowDecoders420[2][4] = {
        {DecodeRows420<1, VideoRange>, DecodeRows420<2, VideoRange>, DecodeRows420<3, VideoRange>,
         DecodeRows420<4, VideoRange>},
        {DecodeRows420<1, FullRange>, DecodeRows420<2, FullRange>, DecodeRows420<3, FullRange>,
         DecodeRows420<4, FullRange>},
};

} // namespace

Yuv422EncodeRow GetPlainYuv422EncodeRow(int32_t srcFormat)
{
    return srcFormat >= 0 && srcFormat <= 6 ? kRowEncoders422[srcFormat] : nullptr;
}

Yuv422EncodeRow GetYuv422EncodeRow(int32_t srcFormat)
{
    // Vector rows of the same sums for the 24-bit and 32-bit sources (RgbToYuv420Rows.h).
    if (srcFormat < 0 || srcFormat > 6)
        return nullptr;
    return GetRgbToYuv422Row(srcFormat, GetYuvRowPath());
}

Yuv422DecodeRow GetPlainYuv422DecodeRow(int32_t dstFormat)
{
    if (dstFormat < 0 || dstFormat > 4)
        return nullptr;
    EnsureYuvClampTable();
    return kRowDecoders422[dstFormat];
}

Yuv422DecodeRow GetYuv422DecodeRow(int32_t dstFormat)
{
    // Vector rows of the same arithmetic (Yuv422DecodeRows.h).
    return GetYuv422DecodeRowOnPath(dstFormat, GetYuvRowPath());
}

Yuv420EncodeRows GetPlainYuv420EncodeRows(int32_t srcFormat, bool fullRange)
{
    return srcFormat >= 0 && srcFormat <= 6 ? kRowEncoders420[fullRange ? 1 : 0][srcFormat] : nullptr;
}

Yuv420EncodeRows GetYuv420EncodeRows(int32_t srcFormat, bool fullRange)
{
    // Vector rows of the same sums for the 24-bit and 32-bit sources (RgbToYuv420Rows.h).
    if (srcFormat < 0 || srcFormat > 6)
        return nullptr;
    return GetRgbToYuv420Rows(srcFormat, fullRange, GetYuvRowPath());
}

Yuv420DecodeRows GetPlainYuv420DecodeRows(int32_t dstFormat, bool fullRange)
{
    if (dstFormat < 1 || dstFormat > 4)
        return nullptr;
    EnsureYuvClampTable();
    return kRowDecoders420[fullRange ? 1 : 0][dstFormat - 1];
}

Yuv420DecodeRows GetYuv420DecodeRows(int32_t dstFormat, bool fullRange, bool streaming)
{
    // 24-bit and 16-bit rows have vector kernels of the same arithmetic.
    if (dstFormat == 1)
        return GetYuvToBgrRows(fullRange, GetYuvRowPath(), streaming);
    if (dstFormat >= 2 && dstFormat <= 4)
        return GetYuvToRgb16Rows(dstFormat, fullRange, GetYuvRowPath());
    return GetPlainYuv420DecodeRows(dstFormat, fullRange);
}

bool EncodeYuv422Frame(int32_t srcFormat, const uint8_t* src, int32_t srcStride, int32_t width, int32_t height,
                       uint8_t* dst, int32_t dstStride)
{
    Yuv422EncodeRow encode = GetYuv422EncodeRow(srcFormat);
    if (!encode || !src || !dst || width <= 0 || height <= 0)
        return false;
    for (int32_t row = 0; row < height; ++row)
        encode(src + ptrdiff_t(row) * srcStride, width, dst + ptrdiff_t(row) * dstStride);
    return true;
}

bool DecodeYuv422Frame(int32_t dstFormat, const uint8_t* src, int32_t srcStride, int32_t width, int32_t height,
                       uint8_t* dst, int32_t dstStride)
{
    Yuv422DecodeRow decode = GetYuv422DecodeRow(dstFormat);
    if (!decode || !src || !dst || width <= 0 || height <= 0)
        return false;
    for (int32_t row = 0; row < height; ++row)
        decode(src + ptrdiff_t(row) * srcStride, width, srcStride, dst + ptrdiff_t(row) * dstStride);
    return true;
}

bool EncodeYuv420Frame(int32_t srcFormat, bool fullRange, const uint8_t* src, int32_t srcStride, int32_t width,
                       int32_t height, const YuvPlanes& dst)
{
    Yuv420EncodeRows encode = GetYuv420EncodeRows(srcFormat, fullRange);
    if (!encode || !src || !dst.y || !dst.cb || !dst.cr || width <= 0 || height <= 0)
        return false;
    for (int32_t row = 0; row < height; row += 2) {
        const uint8_t* s0 = src + ptrdiff_t(row) * srcStride;
        bool pair = row + 1 < height;
        uint8_t* y0 = dst.y + ptrdiff_t(row) * dst.yStride;
        encode(s0, pair ? s0 + srcStride : nullptr, width, y0, pair ? y0 + dst.yStride : nullptr,
               dst.cb + ptrdiff_t(row / 2) * dst.cbStride, dst.cr + ptrdiff_t(row / 2) * dst.crStride);
    }
    return true;
}

bool DecodeYuv420Frame(int32_t dstFormat, bool fullRange, const YuvPlanes& src, int32_t width, int32_t height,
                       uint8_t* dst, int32_t dstStride)
{
    Yuv420DecodeRows decode = GetYuv420DecodeRows(dstFormat, fullRange);
    if (!decode || !src.y || !src.cb || !src.cr || !dst || width <= 0 || height <= 0)
        return false;
    for (int32_t row = 0; row < height; row += 2) {
        const uint8_t* y0 = src.y + ptrdiff_t(row) * src.yStride;
        bool pair = row + 1 < height;
        uint8_t* d0 = dst + ptrdiff_t(row) * dstStride;
        decode(y0, pair ? y0 + src.yStride : nullptr, src.cb + ptrdiff_t(row / 2) * src.cbStride,
               src.cr + ptrdiff_t(row / 2) * src.crStride, width, d0, pair ? d0 + dstStride : nullptr);
    }
    return true;
}
