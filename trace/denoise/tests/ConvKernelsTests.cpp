#include "trace/denoise/ConvKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The kernels this processor runs agree with the portable ones on odd tile sizes (the AVX2 layer
// takes two pixels a step and finishes a row's last one alone).
TEST(ConvKernels, ChosenKernelsMatchPortableOnes)
{
    const ConvKernels& chosen = GetConvKernels();
    const ConvKernels& portable = GetPortableConvKernels();
    uint32_t state = 99;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24) - 0.5f;
    };
    for (int32_t channels : {1, 32}) {
        const ConvLayerShape shape = {7, 5, channels};
        const size_t padded = size_t(shape.width + 2) * (shape.height + 2);
        std::vector<float> input(padded * channels, 0.0f), packed(size_t(9) * channels * 32), factor(32), offset(32);
        for (int32_t y = 1; y <= shape.height; ++y)
            for (int32_t x = 1; x <= shape.width; ++x)
                for (int32_t k = 0; k < channels; ++k)
                    input[(size_t(y) * (shape.width + 2) + x) * channels + k] = next();
        for (float& w : packed)
            w = next();
        for (int32_t f = 0; f < 32; ++f) {
            factor[f] = 1.0f + next();
            offset[f] = next();
        }
        std::vector<float> a(padded * 32, 0.0f), b(padded * 32, 0.0f);
        chosen.layer32(shape, input.data(), packed.data(), factor.data(), offset.data(), true, a.data());
        portable.layer32(shape, input.data(), packed.data(), factor.data(), offset.data(), true, b.data());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR(a[i], b[i], 1e-4f) << chosen.name << " channels " << channels << " at " << i;
        if (channels == 32) {
            std::vector<float> c(size_t(shape.width) * shape.height), d(c.size());
            chosen.layer1(shape, input.data(), packed.data(), 0.25f, c.data());
            portable.layer1(shape, input.data(), packed.data(), 0.25f, d.data());
            for (size_t i = 0; i < c.size(); ++i)
                ASSERT_NEAR(c[i], d[i], 1e-4f) << i;
        }
    }
}

} // namespace
