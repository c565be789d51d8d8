// BT.601 coefficients of the YCbCr conversions in integer fixed point with 10 fractional bits,
// shared by the plain kernels and the vector row kernels so that both compute the same sums.
#pragma once

#include <cstdint>

// Forward coefficients scaled by 1,024. Video range puts luma in 16..235 (16,896 is 16.5 x
// 1,024: the offset plus rounding); full range in 0..255, as in JPEG files.
struct VideoRange {
    static constexpr int32_t kYr = 263, kYg = 516, kYb = 100, kYRound = 16896;
    static constexpr int32_t kCbB = 450, kCbG = -298, kCbR = -152;
    static constexpr int32_t kCrR = 450, kCrG = -377, kCrB = -73;
    // Inverse: luma term kL x (Y - kYBase), chroma terms on D = Cb - 128 and E = Cr - 128.
    static constexpr int32_t kL = 1192, kYBase = 16;
    static constexpr int32_t kRE = 1634, kGD = -401, kGE = -832, kBD = 2066;
};

struct FullRange {
    static constexpr int32_t kYr = 306, kYg = 601, kYb = 117, kYRound = 512;
    static constexpr int32_t kCbB = 512, kCbG = -339, kCbR = -173;
    static constexpr int32_t kCrR = 512, kCrG = -429, kCrB = -83;
    static constexpr int32_t kL = 1024, kYBase = 0;
    static constexpr int32_t kRE = 1436, kGD = -352, kGE = -731, kBD = 1815;
};
