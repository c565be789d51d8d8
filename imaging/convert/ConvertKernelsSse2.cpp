// Eight pixels at a time are held as two vectors of eight 16-bit lanes: BG (blue in the low
// byte, green in the high byte) and RA (red, alpha). Every format loads into that form and
// stores from it with the arithmetic of the plain routines; the remaining count % 8 pixels go
// through the plain per-pixel rules.
#include "imaging/convert/ConvertKernelsSse2.h"

#include <emmintrin.h>

#include <cstring>

#include "imaging/PackedPixels.h"
#include "imaging/RgbPixelAccess.h"

#pragma GCC push_options
#pragma GCC target("sse2")
// In the 32-bit build the vector helpers below pass vectors by value; they are all internal to this
// file, so the note about the calling convention does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

struct Lanes {
    __m128i bg;
    __m128i ra;
};

inline __m128i Const16(int v)
{
    return _mm_set1_epi16(short(v));
}

// Eight B,G,R,A words (two vectors) into lanes and back.
inline Lanes FromBgraWords(__m128i lo, __m128i hi)
{
    __m128i bg =
            _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16), _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
    __m128i ra = _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
    return {bg, ra};
}

inline void ToBgraWords(const Lanes& l, __m128i& lo, __m128i& hi)
{
    lo = _mm_unpacklo_epi16(l.bg, l.ra);
    hi = _mm_unpackhi_epi16(l.bg, l.ra);
}

// Red and blue change places; green and alpha stay.
inline Lanes SwapRedBlue(const Lanes& l)
{
    const __m128i low = Const16(0x00FF), high = Const16(0xFF00);
    return {_mm_or_si128(_mm_and_si128(l.ra, low), _mm_and_si128(l.bg, high)),
            _mm_or_si128(_mm_and_si128(l.bg, low), _mm_and_si128(l.ra, high))};
}

// Eight 3-byte pixels into eight words with alpha 255, and back. The words are built in
// registers: storing them to memory and loading a vector back would stall store forwarding.
inline __m128i Load24Quad(const uint8_t* p)
{
    uint32_t a = LoadWord32(p), b = LoadWord32(p + 4), c = LoadWord32(p + 8);
    __m128i v = _mm_set_epi32(int(c >> 8), int((b >> 16) | (c << 16)), int((a >> 24) | (b << 8)), int(a));
    return _mm_or_si128(v, _mm_set1_epi32(int(0xFF000000u)));
}

inline Lanes Load24(const uint8_t* p)
{
    return FromBgraWords(Load24Quad(p), Load24Quad(p + 12));
}

inline void Store24(uint8_t* p, const Lanes& l)
{
    alignas(16) uint32_t px[8];
    __m128i lo, hi;
    ToBgraWords(l, lo, hi);
    _mm_store_si128(reinterpret_cast<__m128i*>(px), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(px + 4), hi);
    for (int half = 0; half < 2; ++half) {
        const uint32_t* q = px + 4 * half;
        StoreWord32(p + 12 * half, (q[0] & 0xFFFFFFu) | (q[1] << 24));
        StoreWord32(p + 12 * half + 4, ((q[1] >> 8) & 0xFFFFu) | (q[2] << 16));
        StoreWord32(p + 12 * half + 8, ((q[2] >> 16) & 0xFFu) | (q[3] << 8));
    }
}

// A 5-bit field at bit 0 of each lane widened by bit replication.
inline __m128i Widen5(__m128i x)
{
    return _mm_or_si128(_mm_slli_epi16(x, 3), _mm_srli_epi16(x, 2));
}

template <int F>
struct Sse2Pixels;

template <>
struct Sse2Pixels<0> {
    static Lanes Load(const uint8_t* p)
    {
        return FromBgraWords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
    }
    static void Store(uint8_t* p, const Lanes& l)
    {
        __m128i lo, hi;
        ToBgraWords(l, lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), hi);
    }
};

template <>
struct Sse2Pixels<5> {
    static Lanes Load(const uint8_t* p) { return SwapRedBlue(Sse2Pixels<0>::Load(p)); }
    static void Store(uint8_t* p, const Lanes& l) { Sse2Pixels<0>::Store(p, SwapRedBlue(l)); }
};

template <>
struct Sse2Pixels<1> {
    static Lanes Load(const uint8_t* p) { return Load24(p); }
    static void Store(uint8_t* p, const Lanes& l) { Store24(p, l); }
};

template <>
struct Sse2Pixels<6> {
    static Lanes Load(const uint8_t* p) { return SwapRedBlue(Load24(p)); }
    static void Store(uint8_t* p, const Lanes& l) { Store24(p, SwapRedBlue(l)); }
};

template <>
struct Sse2Pixels<2> {
    static Lanes Load(const uint8_t* p)
    {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i b = Widen5(_mm_and_si128(w, Const16(0x1F)));
        __m128i g6 = _mm_and_si128(_mm_srli_epi16(w, 5), Const16(0x3F));
        __m128i g = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
        __m128i r = Widen5(_mm_srli_epi16(w, 11));
        return {_mm_or_si128(b, _mm_slli_epi16(g, 8)), _mm_or_si128(r, Const16(0xFF00))};
    }
    static void Store(uint8_t* p, const Lanes& l)
    {
        __m128i r = _mm_slli_epi16(_mm_and_si128(l.ra, Const16(0xF8)), 8);
        __m128i g = _mm_and_si128(_mm_srli_epi16(l.bg, 5), Const16(0x07E0));
        __m128i b = _mm_and_si128(_mm_srli_epi16(l.bg, 3), Const16(0x1F));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(r, _mm_or_si128(g, b)));
    }
};

// The colour fields of 5-5-5 words (bit 15 clear).
inline __m128i Pack555(const Lanes& l)
{
    __m128i r = _mm_slli_epi16(_mm_and_si128(l.ra, Const16(0xF8)), 7);
    __m128i g = _mm_and_si128(_mm_srli_epi16(l.bg, 6), Const16(0x03E0));
    __m128i b = _mm_and_si128(_mm_srli_epi16(l.bg, 3), Const16(0x1F));
    return _mm_or_si128(r, _mm_or_si128(g, b));
}

inline Lanes Unpack555(__m128i w, __m128i alpha)
{
    __m128i b = Widen5(_mm_and_si128(w, Const16(0x1F)));
    __m128i g = Widen5(_mm_and_si128(_mm_srli_epi16(w, 5), Const16(0x1F)));
    __m128i r = Widen5(_mm_and_si128(_mm_srli_epi16(w, 10), Const16(0x1F)));
    return {_mm_or_si128(b, _mm_slli_epi16(g, 8)), _mm_or_si128(r, alpha)};
}

template <>
struct Sse2Pixels<3> {
    static Lanes Load(const uint8_t* p)
    {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Bit 15 spread over the lane gives alpha 255 or 0.
        return Unpack555(w, _mm_and_si128(_mm_srai_epi16(w, 15), Const16(0xFF00)));
    }
    static void Store(uint8_t* p, const Lanes& l)
    {
        __m128i alphaBit = _mm_and_si128(l.ra, Const16(0x8000));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(Pack555(l), alphaBit));
    }
};

template <>
struct Sse2Pixels<4> {
    static Lanes Load(const uint8_t* p)
    {
        return Unpack555(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), Const16(0xFF00));
    }
    // Bit 15 of each destination word stays as it was.
    static void Store(uint8_t* p, const Lanes& l)
    {
        __m128i old = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), Const16(0x8000));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(Pack555(l), old));
    }
};

template <int S, int D>
void ConvertRowSse2(const uint8_t* src, int32_t count, uint8_t* dst)
{
    for (int32_t n = count / 8; n > 0; --n) {
        Sse2Pixels<D>::Store(dst, Sse2Pixels<S>::Load(src));
        src += 8 * RgbPixel<S>::kSize;
        dst += 8 * RgbPixel<D>::kSize;
    }
    for (int32_t n = count % 8; n > 0; --n) {
        RgbPixel<D>::Write(dst, RgbPixel<S>::Read(src));
        src += RgbPixel<S>::kSize;
        dst += RgbPixel<D>::kSize;
    }
}

// 1 <-> 6: bytes 0 and 2 of every 3-byte pixel change places. Sixteen pixels are three vectors;
// a byte's partner lies two places ahead (pixel's first byte) or behind (its last byte), which
// the byte shifts reach across neighbouring vectors. The pattern of positions repeats every
// 48 bytes, so each of the three vectors has its own masks.
void SwapRow24Sse2(const uint8_t* src, int32_t count, uint8_t* dst)
{
    alignas(16) static const uint8_t masks[3][3][16] = {
            // [vector][0: keep (middle bytes), 1: take from 2 ahead (first bytes), 2: take from 2 behind (last bytes)]
            {{0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0},
             {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF},
             {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0}},
            {{0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF},
             {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0},
             {0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}},
            {{0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0},
             {0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0},
             {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF}},
    };
    auto mask = [](int v, int kind) { return _mm_load_si128(reinterpret_cast<const __m128i*>(masks[v][kind])); };
    for (int32_t n = count / 16; n > 0; --n) {
        __m128i v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * k));
        for (int k = 0; k < 3; ++k) {
            __m128i ahead = _mm_srli_si128(v[k], 2);
            if (k < 2)
                ahead = _mm_or_si128(ahead, _mm_slli_si128(v[k + 1], 14));
            __m128i behind = _mm_slli_si128(v[k], 2);
            if (k > 0)
                behind = _mm_or_si128(behind, _mm_srli_si128(v[k - 1], 14));
            __m128i out =
                    _mm_or_si128(_mm_and_si128(v[k], mask(k, 0)),
                                 _mm_or_si128(_mm_and_si128(ahead, mask(k, 1)), _mm_and_si128(behind, mask(k, 2))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * k), out);
        }
        src += 48;
        dst += 48;
    }
    for (int32_t n = count % 16; n > 0; --n) {
        uint8_t b = src[0];
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = b;
        src += 3;
        dst += 3;
    }
}

// Null where the plain routine moves whole words already (appending or dropping alpha without a
// swap, and 3 -> 4); 4 -> 1, 2, 6 share the routines of 3 as the plain table does.
const RowConverter kSse2Converters[7][7] = {
        {nullptr, nullptr, ConvertRowSse2<0, 2>, ConvertRowSse2<0, 3>, ConvertRowSse2<0, 4>, ConvertRowSse2<0, 5>,
         ConvertRowSse2<0, 6>},
        {nullptr, nullptr, ConvertRowSse2<1, 2>, ConvertRowSse2<1, 3>, ConvertRowSse2<1, 4>, ConvertRowSse2<1, 5>,
         SwapRow24Sse2},
        {ConvertRowSse2<2, 0>, ConvertRowSse2<2, 1>, nullptr, ConvertRowSse2<2, 3>, ConvertRowSse2<2, 4>,
         ConvertRowSse2<2, 5>, ConvertRowSse2<2, 6>},
        {ConvertRowSse2<3, 0>, ConvertRowSse2<3, 1>, ConvertRowSse2<3, 2>, nullptr, nullptr, ConvertRowSse2<3, 5>,
         ConvertRowSse2<3, 6>},
        {ConvertRowSse2<4, 0>, ConvertRowSse2<3, 1>, ConvertRowSse2<3, 2>, ConvertRowSse2<4, 3>, nullptr,
         ConvertRowSse2<4, 5>, ConvertRowSse2<3, 6>},
        {ConvertRowSse2<5, 0>, ConvertRowSse2<5, 1>, ConvertRowSse2<5, 2>, ConvertRowSse2<5, 3>, ConvertRowSse2<5, 4>,
         nullptr, nullptr},
        {ConvertRowSse2<6, 0>, SwapRow24Sse2, ConvertRowSse2<6, 2>, ConvertRowSse2<6, 3>, ConvertRowSse2<6, 4>, nullptr,
         nullptr},
};

} // namespace

#pragma GCC diagnostic pop
#pragma GCC pop_options

RowConverter GetRowConverterSse2(int32_t srcFormat, int32_t dstFormat)
{
    if (srcFormat < 0 || srcFormat > 6 || dstFormat < 0 || dstFormat > 6)
        return nullptr;
    return kSse2Converters[srcFormat][dstFormat];
}
