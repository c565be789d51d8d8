#include "editor/canvas/ViewScalingRows.h"

#include "foundation/system/CpuFeatures.h"
#include "imaging/LImage.h"

#include <emmintrin.h>

#include <atomic>
#include <cstring>

namespace view_rows {
namespace {

std::atomic<int> g_forcedPath{-1};

bool UseSse2()
{
    const int forced = g_forcedPath.load(std::memory_order_relaxed);
    return forced != 0 && QueryCpuFeatures().sse2;
}

// Two channels of a pixel at once: (p & 0x00FF00FF) holds blue and red, (p >> 8) & 0x00FF00FF green
// and alpha, each with room for a weight of up to 256 above it.
inline uint32_t MixTwo(uint32_t a, uint32_t b, uint32_t wb)
{
    return ((a * (256 - wb) + b * wb) >> 8) & 0x00FF00FFu;
}

// Bilinear mix of four pixels with weights (of the right and of the lower pixels) in 1/256; the second
// step rounds, so that equal pixels keep their value exactly.
inline uint32_t MixFour(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight, uint32_t wx,
                        uint32_t wy)
{
    const uint32_t mask = 0x00FF00FFu;
    const uint32_t topEven = MixTwo(topLeft & mask, topRight & mask, wx);
    const uint32_t topOdd = MixTwo((topLeft >> 8) & mask, (topRight >> 8) & mask, wx);
    const uint32_t bottomEven = MixTwo(bottomLeft & mask, bottomRight & mask, wx);
    const uint32_t bottomOdd = MixTwo((bottomLeft >> 8) & mask, (bottomRight >> 8) & mask, wx);
    const uint32_t even = ((topEven * (256 - wy) + bottomEven * wy + 0x00800080u) >> 8) & mask;
    const uint32_t odd = ((topOdd * (256 - wy) + bottomOdd * wy + 0x00800080u) >> 8) & mask;
    return even | (odd << 8);
}

inline void LayPixel(uint32_t pixel, uint32_t* to)
{
    if ((pixel >> 24) == 255)
        *to = pixel;
    else if ((pixel >> 24) != 0)
        LImage::BlendPixelOverStraight(reinterpret_cast<const uint8_t*>(&pixel), reinterpret_cast<uint8_t*>(to));
}

inline void MixColumn(const uint32_t* upper, const uint32_t* lower, const BilinearColumns& columns, uint32_t wy,
                      int column, uint32_t* out)
{
    const int l = columns.left[column];
    if (l < 0)
        return;
    const int r = l + 1 < columns.sourceWidth ? l + 1 : columns.sourceWidth - 1;
    LayPixel(MixFour(upper[l], upper[r], lower[l], lower[r], static_cast<uint32_t>(columns.weight[column]), wy),
             out + column);
}

// The two pixels at l (left) and l + 1 (right) of row, for view columns a and b, in 16-bit lanes:
// left holds a's then b's left pixel, right their right pixels.
__attribute__((target("sse2"))) inline void LoadPairs(const uint32_t* row, int la, int lb, __m128i& left,
                                                      __m128i& right)
{
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + la));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + lb));
    const __m128i lefts = _mm_unpacklo_epi32(a, b); // la, lb, la + 1, lb + 1
    const __m128i zero = _mm_setzero_si128();
    left = _mm_unpacklo_epi8(lefts, zero);
    right = _mm_unpackhi_epi8(lefts, zero);
}

__attribute__((target("sse2"))) void MixBilinearRowSse2(const uint32_t* upper, const uint32_t* lower,
                                                        const BilinearColumns& columns, uint32_t wy, uint32_t* out)
{
    const int count = columns.count;
    int column = 0;
    // Columns before the source, and the ones whose right neighbour is clamped, go the portable way.
    while (column < count && columns.left[column] < 0)
        MixColumn(upper, lower, columns, wy, column++, out);
    int end = count;
    while (end > column && (columns.left[end - 1] < 0 || columns.left[end - 1] + 1 >= columns.sourceWidth))
        --end;
    const __m128i lowerWeight = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i upperWeight = _mm_set1_epi16(static_cast<short>(256 - wy));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i all = _mm_set1_epi16(256);
    for (; column + 2 <= end; column += 2) {
        const int la = columns.left[column];
        const int lb = columns.left[column + 1];
        const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(columns.weight[column])),
                                              _mm_set1_epi16(static_cast<short>(columns.weight[column + 1])));
        const __m128i wl = _mm_sub_epi16(all, wx);
        __m128i topLeft, topRight, bottomLeft, bottomRight;
        LoadPairs(upper, la, lb, topLeft, topRight);
        LoadPairs(lower, la, lb, bottomLeft, bottomRight);
        const __m128i top =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(topLeft, wl), _mm_mullo_epi16(topRight, wx)), 8);
        const __m128i bottom =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(bottomLeft, wl), _mm_mullo_epi16(bottomRight, wx)), 8);
        const __m128i mixed = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(top, upperWeight), _mm_mullo_epi16(bottom, lowerWeight)),
                              half),
                8);
        const __m128i packed = _mm_packus_epi16(mixed, mixed);
        uint32_t pair[2];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pair), packed);
        if ((pair[0] & pair[1]) >> 24 == 255) {
            std::memcpy(out + column, pair, sizeof(pair));
        } else {
            LayPixel(pair[0], out + column);
            LayPixel(pair[1], out + column + 1);
        }
    }
    for (; column < count; ++column)
        MixColumn(upper, lower, columns, wy, column, out);
}

__attribute__((target("sse2"))) void LayRowOverSse2(const uint32_t* in, int count, uint32_t* out)
{
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // All four alphas 255: set them at once.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, opaque), opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels);
            continue;
        }
        for (int k = i; k < i + 4; ++k)
            LayPixel(in[k], out + k);
    }
    for (; i < count; ++i)
        LayPixel(in[i], out + i);
}

// Four gathered pixels at a time: when all four are opaque they are set at once.
__attribute__((target("sse2"))) bool LayColumnsOverSse2(const uint32_t* in, const int* columns, int count,
                                                        uint32_t* out)
{
    bool whole = true;
    int c = 0;
    for (; c + 4 <= count; c += 4) {
        if ((columns[c] | columns[c + 1] | columns[c + 2] | columns[c + 3]) >= 0) {
            const uint32_t p0 = in[columns[c]], p1 = in[columns[c + 1]];
            const uint32_t p2 = in[columns[c + 2]], p3 = in[columns[c + 3]];
            if ((p0 & p1 & p2 & p3) >> 24 == 255) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c),
                                 _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1),
                                               static_cast<int>(p0)));
                continue;
            }
        }
        for (int k = c; k < c + 4; ++k) {
            if (columns[k] < 0) {
                whole = false;
                continue;
            }
            const uint32_t pixel = in[columns[k]];
            whole = whole && (pixel >> 24) == 255;
            LayPixel(pixel, out + k);
        }
    }
    for (; c < count; ++c) {
        if (columns[c] < 0) {
            whole = false;
            continue;
        }
        const uint32_t pixel = in[columns[c]];
        whole = whole && (pixel >> 24) == 255;
        LayPixel(pixel, out + c);
    }
    return whole;
}

} // namespace

bool LayColumnsOver(const uint32_t* in, const int* columns, int count, uint32_t* out)
{
    if (UseSse2())
        return LayColumnsOverSse2(in, columns, count, out);
    bool whole = true;
    for (int c = 0; c < count; ++c) {
        if (columns[c] < 0) {
            whole = false;
            continue;
        }
        const uint32_t pixel = in[columns[c]];
        whole = whole && (pixel >> 24) == 255;
        LayPixel(pixel, out + c);
    }
    return whole;
}

void MixBilinearRow(const uint32_t* upper, const uint32_t* lower, const BilinearColumns& columns, uint32_t wy,
                    uint32_t* out)
{
    if (UseSse2()) {
        MixBilinearRowSse2(upper, lower, columns, wy, out);
        return;
    }
    for (int column = 0; column < columns.count; ++column)
        MixColumn(upper, lower, columns, wy, column, out);
}

void LayRowOver(const uint32_t* in, int count, uint32_t* out)
{
    if (UseSse2()) {
        LayRowOverSse2(in, count, out);
        return;
    }
    for (int i = 0; i < count; ++i)
        LayPixel(in[i], out + i);
}

void ForceRowPathForTesting(int path)
{
    g_forcedPath.store(path, std::memory_order_relaxed);
}

} // namespace view_rows
