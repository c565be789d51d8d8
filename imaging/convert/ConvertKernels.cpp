// Every routine handles eight pixels per step and then the remaining count % 8 one by one.
// The 24- and 32-bit byte moves work on whole 32-bit words; the other pairs read each pixel
// into 8-bit channels and write it in the destination layout (RgbPixelAccess.h), which the
// compiler inlines into the loop.
#include "imaging/convert/ConvertKernels.h"

#include <cstring>

#include "foundation/system/CpuFeatures.h"
#include "imaging/convert/ConvertKernelsSse2.h"
#include "imaging/PackedPixels.h"
#include "imaging/RgbPixelAccess.h"

namespace {

// Exchanges bytes 0 and 2 of a word; bytes 1 and 3 stay.
inline uint32_t SwapRedBlue(uint32_t v)
{
    return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}

template <int S, int D>
void ConvertRow(const uint8_t* src, int32_t count, uint8_t* dst)
{
    using In = RgbPixel<S>;
    using Out = RgbPixel<D>;
    for (int32_t n = count / 8; n > 0; --n) {
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            Out::Write(dst + i * Out::kSize, In::Read(src + i * In::kSize));
        src += 8 * In::kSize;
        dst += 8 * Out::kSize;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        Out::Write(dst, In::Read(src));
        src += In::kSize;
        dst += Out::kSize;
    }
}

// 0 <-> 5: swap red and blue.
void SwapRow32(const uint8_t* src, int32_t count, uint8_t* dst)
{
    for (int32_t n = count / 8; n > 0; --n) {
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            StoreWord32(dst + 4 * i, SwapRedBlue(LoadWord32(src + 4 * i)));
        src += 32;
        dst += 32;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        StoreWord32(dst, SwapRedBlue(LoadWord32(src)));
        src += 4;
        dst += 4;
    }
}

// Four 3-byte pixels held in three words come apart into four words (low 24 bits used).
inline void Split24(const uint8_t* src, uint32_t* px)
{
    uint32_t a = LoadWord32(src), b = LoadWord32(src + 4), c = LoadWord32(src + 8);
    px[0] = a;
    px[1] = (a >> 24) | (b << 8);
    px[2] = (b >> 16) | (c << 16);
    px[3] = c >> 8;
}

// Four words (low 24 bits used) go together into three words of 3-byte pixels.
inline void Join24(const uint32_t* px, uint8_t* dst)
{
    StoreWord32(dst, (px[0] & 0xFFFFFFu) | (px[1] << 24));
    StoreWord32(dst + 4, ((px[1] >> 8) & 0xFFFFu) | (px[2] << 16));
    StoreWord32(dst + 8, ((px[2] >> 16) & 0xFFu) | (px[3] << 8));
}

// 1 -> 0 and 6 -> 5: append alpha 255. With Swap, 1 -> 5 and 6 -> 0: swap red and blue as well.
template <bool Swap>
void AppendAlphaRow(const uint8_t* src, int32_t count, uint8_t* dst)
{
    for (int32_t n = count / 8; n > 0; --n) {
        uint32_t px[8];
        Split24(src, px);
        Split24(src + 12, px + 4);
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            uint32_t v = px[i] | 0xFF000000u;
            StoreWord32(dst + 4 * i, Swap ? SwapRedBlue(v) : v);
        }
        src += 24;
        dst += 32;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        dst[0] = Swap ? src[2] : src[0];
        dst[1] = src[1];
        dst[2] = Swap ? src[0] : src[2];
        dst[3] = 255;
        src += 3;
        dst += 4;
    }
}

// 0 -> 1 and 5 -> 6: drop alpha. With Swap, 0 -> 6 and 5 -> 1: swap red and blue as well.
template <bool Swap>
void DropAlphaRow(const uint8_t* src, int32_t count, uint8_t* dst)
{
    for (int32_t n = count / 8; n > 0; --n) {
        uint32_t px[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            uint32_t v = LoadWord32(src + 4 * i);
            px[i] = Swap ? SwapRedBlue(v) : v;
        }
        Join24(px, dst);
        Join24(px + 4, dst + 12);
        src += 32;
        dst += 24;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        dst[0] = Swap ? src[2] : src[0];
        dst[1] = src[1];
        dst[2] = Swap ? src[0] : src[2];
        src += 4;
        dst += 3;
    }
}

// 1 <-> 6: swap red and blue of 3-byte pixels.
void SwapRow24(const uint8_t* src, int32_t count, uint8_t* dst)
{
    for (int32_t n = count / 8; n > 0; --n) {
        uint32_t px[8];
        Split24(src, px);
        Split24(src + 12, px + 4);
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            px[i] = SwapRedBlue(px[i]);
        Join24(px, dst);
        Join24(px + 4, dst + 12);
        src += 24;
        dst += 24;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        uint8_t b = src[0];
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = b;
        src += 3;
        dst += 3;
    }
}

// 3 -> 4: the 15 colour bits and bit 15 are copied as they are.
void CopyWordRow(const uint8_t* src, int32_t count, uint8_t* dst)
{
    if (count > 0)
        std::memmove(dst, src, size_t(count) * 2);
}

// 0 -> 2: the top bits of R, G and B of each word, alpha dropped.
void PackBGRARow565(const uint8_t* src, int32_t count, uint8_t* dst)
{
    for (int32_t n = count / 8; n > 0; --n) {
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            uint32_t v = LoadWord32(src + 4 * i);
            StoreWord16(dst + 2 * i, uint16_t(((v >> 8) & 0xF800u) | ((v >> 5) & 0x07E0u) | ((v >> 3) & 0x001Fu)));
        }
        src += 32;
        dst += 16;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        StoreWord16(dst, PackBGRTo565(src));
        src += 4;
        dst += 2;
    }
}

// Rows by source format, columns by destination format. Pairs with the same arithmetic share
// one routine: 3 and 4 into 1, 2 and 6 (alpha plays no part), and 1 -> 0 with 6 -> 5.
const RowConverter kRowConverters[7][7] = {
        {nullptr, DropAlphaRow<false>, PackBGRARow565, ConvertRow<0, 3>, ConvertRow<0, 4>, SwapRow32,
         DropAlphaRow<true>},
        {AppendAlphaRow<false>, nullptr, ConvertRow<1, 2>, ConvertRow<1, 3>, ConvertRow<1, 4>, AppendAlphaRow<true>,
         SwapRow24},
        {ConvertRow<2, 0>, ConvertRow<2, 1>, nullptr, ConvertRow<2, 3>, ConvertRow<2, 4>, ConvertRow<2, 5>,
         ConvertRow<2, 6>},
        {ConvertRow<3, 0>, ConvertRow<3, 1>, ConvertRow<3, 2>, nullptr, CopyWordRow, ConvertRow<3, 5>,
         ConvertRow<3, 6>},
        {ConvertRow<4, 0>, ConvertRow<3, 1>, ConvertRow<3, 2>, ConvertRow<4, 3>, nullptr, ConvertRow<4, 5>,
         ConvertRow<3, 6>},
        {SwapRow32, DropAlphaRow<true>, ConvertRow<5, 2>, ConvertRow<5, 3>, ConvertRow<5, 4>, nullptr,
         DropAlphaRow<false>},
        {AppendAlphaRow<true>, SwapRow24, ConvertRow<6, 2>, ConvertRow<6, 3>, ConvertRow<6, 4>, AppendAlphaRow<false>,
         nullptr},
};

} // namespace

void PackBGRARowTo565(const uint8_t* src, int32_t n, uint16_t* dst)
{
    PackBGRARow565(src, n, reinterpret_cast<uint8_t*>(dst));
}

RowConverter GetRowConverterPlain(int32_t srcFormat, int32_t dstFormat)
{
    if (srcFormat < 0 || srcFormat > 6 || dstFormat < 0 || dstFormat > 6)
        return nullptr;
    return kRowConverters[srcFormat][dstFormat];
}

RowConverter GetRowConverter(int32_t srcFormat, int32_t dstFormat)
{
#if defined(__x86_64__)
    const bool sse2 = true; // part of the 64-bit instruction set
#else
    const bool sse2 = g_CpuHasSse2;
#endif
    if (sse2) {
        if (RowConverter vector = GetRowConverterSse2(srcFormat, dstFormat))
            return vector;
    }
    return GetRowConverterPlain(srcFormat, dstFormat);
}
