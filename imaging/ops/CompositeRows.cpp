#include "imaging/ops/CompositeRows.h"

#include <immintrin.h>

#include <atomic>

#include "foundation/system/CpuFeatures.h"
#include "imaging/ops/BlendModes.h"

namespace {

// -1 while no path is forced.
std::atomic<int32_t> g_forcedPath{-1};

inline uint8_t PremultipliedChannel(uint32_t s, uint32_t d, uint32_t sa)
{
    uint32_t c = s + d - ((sa * d) >> 8);
    return uint8_t(c >= 255 ? 255 : c);
}

constexpr composite_rows::OverReciprocals MakeReciprocals()
{
    composite_rows::OverReciprocals table{};
    for (uint32_t a = 1; a < 256; ++a)
        table.values[a] = ((uint32_t(1) << 24) + a - 1) / a;
    return table;
}

// Lanes of 32 bits holding values below 2^16: x / 255 rounded down, exact for x <= 65535.
__attribute__((target("sse4.1"), always_inline)) inline __m128i Div255(__m128i x)
{
    return _mm_srli_epi32(_mm_mulhi_epu16(x, _mm_set1_epi32(0x8081)), 7);
}

// The product of two such lanes holding values below 256 (the high halves stay 0).
__attribute__((target("sse4.1"), always_inline)) inline __m128i Mul(__m128i a, __m128i b)
{
    return _mm_mullo_epi16(a, b);
}

// Two pixels in 16-bit lanes: premultiplied over of the colour lanes and of the alpha lanes (left for
// the pack to clamp at 255).
__attribute__((target("sse4.1"), always_inline)) inline __m128i PremultipliedHalf(__m128i s, __m128i d)
{
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i da = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF);
    const __m128i colour = _mm_sub_epi16(_mm_add_epi16(s, d), _mm_srli_epi16(_mm_mullo_epi16(sa, d), 8));
    const __m128i product = _mm_mullo_epi16(da, sa);
    const __m128i alpha = _mm_sub_epi16(_mm_add_epi16(sa, da),
                                        _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(short(0x8081))), 7));
    return _mm_blendv_epi8(colour, alpha, _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0));
}

// Two pixels in 16-bit lanes: Multiply's channels ((b x t) >> 8) mixed into the base by the factor
// (top alpha x opacity) >> 8 as Lerp255 does, the base's alpha kept.
__attribute__((target("sse4.1"), always_inline)) inline __m128i MultiplyHalf(__m128i b, __m128i t, __m128i opacity)
{
    const __m128i ta = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    const __m128i factor = _mm_srli_epi16(_mm_mullo_epi16(ta, opacity), 8);
    const __m128i blended = _mm_srli_epi16(_mm_mullo_epi16(b, t), 8);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), factor), b),
                                                    _mm_mullo_epi16(blended, factor)),
                                      _mm_set1_epi16(1));
    const __m128i mixed = _mm_mulhi_epu16(sum, _mm_set1_epi16(257));
    return _mm_blendv_epi8(mixed, b, _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0));
}

} // namespace

namespace composite_rows {

// Four pixels a step.
__attribute__((target("sse4.1"))) void MultiplyRowSse41(uint8_t opacity, const uint8_t* base, const uint8_t* top,
                                                        uint8_t* out, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(opacity);
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 4 * x));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * x));
        const __m128i low = MultiplyHalf(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(t, zero), factor);
        const __m128i high = MultiplyHalf(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(t, zero), factor);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x)
        BlendPixel(opacity, base + 4 * x, top + 4 * x, kBlendMultiply, out + 4 * x);
}

constinit const OverReciprocals kReciprocals = MakeReciprocals();

// Four pixels a step, each channel in a 32-bit lane.
__attribute__((target("sse4.1"))) void OverStraightRowSse41(const uint8_t* source, uint8_t* destination, int32_t count)
{
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i full = _mm_set1_epi32(255);
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x));
        const __m128i sa = _mm_srli_epi32(s, 24);
        const int transparent = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(sa, _mm_setzero_si128())));
        if (transparent == 15)
            continue;
        uint8_t* out = destination + 4 * x;
        if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(sa, full))) == 15) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i da = _mm_srli_epi32(d, 24);
        const __m128i inverse = _mm_sub_epi32(full, sa);
        const __m128i a = _mm_add_epi32(sa, Div255(Mul(da, inverse)));
        const __m128i r = _mm_set_epi32(
                int(kReciprocals.values[_mm_extract_epi32(a, 3)]), int(kReciprocals.values[_mm_extract_epi32(a, 2)]),
                int(kReciprocals.values[_mm_extract_epi32(a, 1)]), int(kReciprocals.values[_mm_extract_epi32(a, 0)]));
        __m128i result = _mm_slli_epi32(a, 24);
        for (int shift = 0; shift < 24; shift += 8) {
            const __m128i sc = _mm_and_si128(_mm_srli_epi32(s, shift), low);
            const __m128i dc = _mm_and_si128(_mm_srli_epi32(d, shift), low);
            const __m128i v = _mm_add_epi32(Div255(Mul(Div255(Mul(dc, da)), inverse)), Div255(Mul(sc, sa)));
            const __m128i q = _mm_srli_epi32(_mm_mullo_epi32(Mul(v, full), r), 24);
            result = _mm_or_si128(result, _mm_slli_epi32(q, shift));
        }
        if (transparent)
            result = _mm_blendv_epi8(result, d, _mm_cmpeq_epi32(sa, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
    }
    for (; x < count; ++x)
        OverStraightPixel(source + 4 * x, destination + 4 * x);
}

// Four pixels a step, as eight 16-bit lanes of two pixels each.
__attribute__((target("sse4.1"))) void OverPremultipliedRowSse41(const uint8_t* source, uint8_t* destination,
                                                                 int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + 4 * x));
        const __m128i low = PremultipliedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = PremultipliedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4 * x), _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x)
        OverPremultipliedPixel(source + 4 * x, destination + 4 * x);
}

} // namespace composite_rows

bool CanRunCompositeRowPath(CompositeRowPath path)
{
    switch (path) {
    case CompositeRowPath::Plain:
        return true;
    case CompositeRowPath::Sse41:
        return QueryCpuFeatures().sse41;
    case CompositeRowPath::Avx2:
        return QueryCpuFeatures().avx2;
    case CompositeRowPath::Avx512:
        return QueryCpuFeatures().avx2 && QueryCpuFeatures().avx512bw;
    }
    return false;
}

CompositeRowPath GetCompositeRowPath()
{
    const int32_t forced = g_forcedPath.load(std::memory_order_relaxed);
    if (forced >= 0)
        return CompositeRowPath(forced);
    static const CompositeRowPath s_best = CanRunCompositeRowPath(CompositeRowPath::Avx512)  ? CompositeRowPath::Avx512
                                           : CanRunCompositeRowPath(CompositeRowPath::Avx2)  ? CompositeRowPath::Avx2
                                           : CanRunCompositeRowPath(CompositeRowPath::Sse41) ? CompositeRowPath::Sse41
                                                                                             : CompositeRowPath::Plain;
    return s_best;
}

bool ForceCompositeRowPath(CompositeRowPath path)
{
    if (!CanRunCompositeRowPath(path))
        return false;
    g_forcedPath.store(int32_t(path), std::memory_order_relaxed);
    return true;
}

void StopForcingCompositeRowPath()
{
    g_forcedPath.store(-1, std::memory_order_relaxed);
}

bool OverStraightPixel(const uint8_t* s, uint8_t* d)
{
    uint32_t sa = s[3];
    if (sa == 0)
        return false;
    if (sa == 255) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
        return true;
    }
    uint32_t da = d[3], inverse = 255 - sa;
    uint32_t a = sa + da * inverse / 255;
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t(((d[i] * da / 255) * inverse / 255 + s[i] * sa / 255) * 255 / a);
    d[3] = uint8_t(a);
    return true;
}

void OverPremultipliedPixel(const uint8_t* s, uint8_t* d)
{
    uint32_t sa = s[3], da = d[3];
    uint8_t out[4];
    for (int i = 0; i < 3; ++i)
        out[i] = PremultipliedChannel(s[i], d[i], sa);
    out[3] = uint8_t(sa + da - da * sa / 255);
    d[0] = out[0], d[1] = out[1], d[2] = out[2], d[3] = out[3];
}

void OverStraightRow(const uint8_t* source, uint8_t* destination, int32_t count)
{
    switch (GetCompositeRowPath()) {
    case CompositeRowPath::Avx512:
        composite_rows::OverStraightRowAvx512(source, destination, count);
        return;
    case CompositeRowPath::Avx2:
        composite_rows::OverStraightRowAvx2(source, destination, count);
        return;
    case CompositeRowPath::Sse41:
        composite_rows::OverStraightRowSse41(source, destination, count);
        return;
    case CompositeRowPath::Plain:
        break;
    }
    for (int32_t x = 0; x < count; ++x)
        OverStraightPixel(source + 4 * x, destination + 4 * x);
}

void OverPremultipliedRow(const uint8_t* source, uint8_t* destination, int32_t count)
{
    switch (GetCompositeRowPath()) {
    case CompositeRowPath::Avx512:
        composite_rows::OverPremultipliedRowAvx512(source, destination, count);
        return;
    case CompositeRowPath::Avx2:
        composite_rows::OverPremultipliedRowAvx2(source, destination, count);
        return;
    case CompositeRowPath::Sse41:
        composite_rows::OverPremultipliedRowSse41(source, destination, count);
        return;
    case CompositeRowPath::Plain:
        break;
    }
    for (int32_t x = 0; x < count; ++x)
        OverPremultipliedPixel(source + 4 * x, destination + 4 * x);
}

void MultiplyRow(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
{
    switch (GetCompositeRowPath()) {
    case CompositeRowPath::Avx512:
        composite_rows::MultiplyRowAvx512(opacity, base, top, out, count);
        return;
    case CompositeRowPath::Avx2:
        composite_rows::MultiplyRowAvx2(opacity, base, top, out, count);
        return;
    case CompositeRowPath::Sse41:
        composite_rows::MultiplyRowSse41(opacity, base, top, out, count);
        return;
    case CompositeRowPath::Plain:
        break;
    }
    for (int32_t x = 0; x < count; ++x)
        BlendPixel(opacity, base + 4 * x, top + 4 * x, kBlendMultiply, out + 4 * x);
}
