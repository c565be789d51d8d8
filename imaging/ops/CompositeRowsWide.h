// The over and Multiply rows written once for the wide vector paths: AVX2 (eight pixels a step) and
// AVX-512 (sixteen) run the same arithmetic, each through a small set of operations of its width (Ops).
// Only CompositeRowsAvx2.cpp and CompositeRowsAvx512.cpp include this, inside the target pragma of their
// instruction set, after defining their Ops; the templates live in each unit's anonymous namespace, so
// every unit compiles its own copy for its own instructions.
//
// Ops provides: V (integer vector), F (float vector), Mask (result of a 32-bit compare), kPixels, the
// loads, stores and lane operations named below, and the narrower rows that take a row's last pixels.
#pragma once

#include <cstdint>

namespace {

template <class Ops>
struct WideRows {
    using V = typename Ops::V;
    using F = typename Ops::F;
    using Mask = typename Ops::Mask;

    // 16-bit lanes: x / 255 rounded down, exact for every x.
    static inline V Div255x16(V x) { return Ops::template Srli16<7>(Ops::Mulhi16(x, Ops::Set16(short(0x8081)))); }

    // Pixels in 16-bit lanes (two in each 128-bit part): premultiplied over of the colour lanes and of the
    // alpha lanes (left for the pack to clamp at 255).
    static inline V PremultipliedHalf(V s, V d)
    {
        const V sa = Ops::AlphaSpread(s);
        const V da = Ops::AlphaSpread(d);
        const V colour = Ops::Sub16(Ops::Add16(s, d), Ops::template Srli16<8>(Ops::Mullo16(sa, d)));
        const V alpha = Ops::Sub16(Ops::Add16(sa, da), Div255x16(Ops::Mullo16(da, sa)));
        return Ops::TakeAlphaLanes(colour, alpha);
    }

    // Pixels in 16-bit lanes: Multiply's channels mixed into the base, the base's alpha kept.
    static inline V MultiplyHalf(V b, V t, V opacity)
    {
        const V ta = Ops::AlphaSpread(t);
        const V factor = Ops::template Srli16<8>(Ops::Mullo16(ta, opacity));
        const V blended = Ops::template Srli16<8>(Ops::Mullo16(b, t));
        const V sum = Ops::Add16(
                Ops::Add16(Ops::Mullo16(Ops::Sub16(Ops::Set16(255), factor), b), Ops::Mullo16(blended, factor)),
                Ops::Set16(1));
        const V mixed = Ops::Mulhi16(sum, Ops::Set16(257));
        return Ops::TakeAlphaLanes(mixed, b);
    }

    // floor(v x 255 / a) for one colour channel, v in the low 16 bits of each pixel's lane and reciprocal
    // holding 1 / a, as (v x 255 + 1/2) times the float reciprocal, truncated (v x 255 + 1/2 is exact in a
    // float): its error stays below 2^-22 of a value below 256, far less than the 1 / (2a) that parts it
    // from an integer.
    static inline V StraightQuotient(V v, F reciprocal)
    {
        const F scaled = Ops::AddF(Ops::MulF(Ops::ToFloat(v), Ops::SetF(255.0f)), Ops::SetF(0.5f));
        return Ops::Truncate(Ops::MulF(scaled, reciprocal));
    }

    // The straight-alpha over's v = (dc x da / 255) x (255 - sa) / 255 + sc x sa / 255 (each step rounded
    // down) of two channels at once: s and d hold one channel of a pixel in each 16-bit lane, sa16 and
    // da16 the pixel's alphas in both lanes, inverse 255 - sa.
    static inline V StraightSum(V s, V d, V sa16, V da16, V inverse)
    {
        return Ops::Add16(Div255x16(Ops::Mullo16(Div255x16(Ops::Mullo16(d, da16)), inverse)),
                          Div255x16(Ops::Mullo16(s, sa16)));
    }

    static void Multiply(uint8_t opacity, const uint8_t* base, const uint8_t* top, uint8_t* out, int32_t count)
    {
        const V zero = Ops::Zero();
        const V factor = Ops::Set16(opacity);
        int32_t x = 0;
        for (; x + Ops::kPixels <= count; x += Ops::kPixels) {
            const V b = Ops::Load(base + 4 * x);
            const V t = Ops::Load(top + 4 * x);
            const V low = MultiplyHalf(Ops::UnpackLo8(b, zero), Ops::UnpackLo8(t, zero), factor);
            const V high = MultiplyHalf(Ops::UnpackHi8(b, zero), Ops::UnpackHi8(t, zero), factor);
            Ops::Store(out + 4 * x, Ops::PackUs16(low, high));
        }
        if (x < count)
            Ops::MultiplyTail(opacity, base + 4 * x, top + 4 * x, out + 4 * x, count - x);
    }

    // The channels stay in the pixel's own 32-bit lane: blue and red in the 16-bit halves of one vector,
    // green (and alpha) of another, so no step moves data across lanes and the reciprocal of each pixel's
    // alpha lines up with its channels.
    static void OverStraight(const uint8_t* source, uint8_t* destination, int32_t count)
    {
        const V full = Ops::Set32(255);
        const V zero = Ops::Zero();
        const V evenBytes = Ops::Set32(0x00FF00FF);
        const V lowHalf = Ops::Set32(0xFFFF);
        int32_t x = 0;
        for (; x + Ops::kPixels <= count; x += Ops::kPixels) {
            const V s = Ops::Load(source + 4 * x);
            const V sa = Ops::template Srli32<24>(s);
            const Mask clear = Ops::Equal32(sa, zero);
            if (Ops::All(clear))
                continue;
            uint8_t* out = destination + 4 * x;
            if (Ops::All(Ops::Equal32(sa, full))) {
                Ops::Store(out, s);
                continue;
            }
            const V d = Ops::Load(out);
            const V da = Ops::template Srli32<24>(d);
            const V sa16 = Ops::Or(sa, Ops::template Slli32<16>(sa));
            const V da16 = Ops::Or(da, Ops::template Slli32<16>(da));
            const V inverse = Ops::Sub16(Ops::Set16(255), sa16);
            const V a = Ops::And(Ops::Add16(sa16, Div255x16(Ops::Mullo16(da16, inverse))), lowHalf);
            // Blue and red; green and alpha (whose v is not used).
            const V blueRed = StraightSum(Ops::And(s, evenBytes), Ops::And(d, evenBytes), sa16, da16, inverse);
            const V greenAlpha =
                    StraightSum(Ops::template Srli16<8>(s), Ops::template Srli16<8>(d), sa16, da16, inverse);
            V colours;
            if (Ops::All(Ops::Equal32(da, full))) {
                // Over an opaque backdrop a is 255 and each quotient is v itself.
                colours = Ops::Or(blueRed, Ops::template Slli32<8>(greenAlpha));
            } else {
                const F reciprocal = Ops::DivF(Ops::SetF(1.0f), Ops::ToFloat(a));
                const V blue = StraightQuotient(Ops::And(blueRed, lowHalf), reciprocal);
                const V green = StraightQuotient(Ops::And(greenAlpha, lowHalf), reciprocal);
                const V red = StraightQuotient(Ops::template Srli32<16>(blueRed), reciprocal);
                colours = Ops::Or(Ops::Or(blue, Ops::template Slli32<8>(green)), Ops::template Slli32<16>(red));
            }
            V result = Ops::Or(Ops::And(colours, Ops::Set32(0x00FFFFFF)), Ops::template Slli32<24>(a));
            // A transparent source leaves its destination pixel as it was.
            if (Ops::Any(clear))
                result = Ops::Select32(clear, d, result);
            Ops::Store(out, result);
        }
        if (x < count)
            Ops::OverStraightTail(source + 4 * x, destination + 4 * x, count - x);
    }

    static void OverPremultiplied(const uint8_t* source, uint8_t* destination, int32_t count)
    {
        const V zero = Ops::Zero();
        int32_t x = 0;
        for (; x + Ops::kPixels <= count; x += Ops::kPixels) {
            const V s = Ops::Load(source + 4 * x);
            const V d = Ops::Load(destination + 4 * x);
            const V lowHalf = PremultipliedHalf(Ops::UnpackLo8(s, zero), Ops::UnpackLo8(d, zero));
            const V highHalf = PremultipliedHalf(Ops::UnpackHi8(s, zero), Ops::UnpackHi8(d, zero));
            Ops::Store(destination + 4 * x, Ops::PackUs16(lowHalf, highHalf));
        }
        if (x < count)
            Ops::OverPremultipliedTail(source + 4 * x, destination + 4 * x, count - x);
    }
};

} // namespace
