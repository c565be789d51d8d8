// The compositing row kernels on every path the processor runs, against the plain per-pixel loops: every
// pair of alphas with every source and destination value, every value pair at chosen alphas, odd row
// starts and lengths (the tails), and the image operations that use them.
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/CompositeRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const CompositeRowPath kVectorPathsCompositeRows[] = {CompositeRowPath::Sse41, CompositeRowPath::Avx2,
                                                      CompositeRowPath::Avx512};

const char* PathName(CompositeRowPath path)
{
    switch (path) {
    case CompositeRowPath::Plain:
        return "plain";
    case CompositeRowPath::Sse41:
        return "SSE4.1";
    case CompositeRowPath::Avx2:
        return "AVX2";
    case CompositeRowPath::Avx512:
        return "AVX-512";
    }
    return "?";
}

// Forces a path for the life of the object.
struct ForcedPath {
    explicit ForcedPath(CompositeRowPath path) : forced(ForceCompositeRowPath(path)) {}
    ~ForcedPath() { StopForcingCompositeRowPath(); }
    bool forced;
};

using RowKernelCompositeRows = std::function<void(const uint8_t* source, uint8_t* destination, int32_t count)>;
using PixelKernel = std::function<void(const uint8_t* source, uint8_t* destination)>;

// Runs the row kernel on a row of pixels starting one pixel in (so that the row is neither aligned nor
// a whole number of steps) and compares every byte with the pixel kernel; the first wrong pixel or -1.
int64_t FirstWrongPixel(const std::vector<uint8_t>& source, const std::vector<uint8_t>& destination,
                        const RowKernelCompositeRows& row, const PixelKernel& pixel)
{
    const int32_t count = int32_t(source.size() / 4) - 1;
    std::vector<uint8_t> expected(destination), actual(destination);
    for (int32_t x = 1; x <= count; ++x)
        pixel(source.data() + 4 * x, expected.data() + 4 * x);
    row(source.data() + 4, actual.data() + 4, count);
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return int64_t(i / 4);
    return -1;
}

// For every alpha pair (sa, da): 257 pixels whose channels run through every source value and every
// destination value (in differing orders per channel).
void ExpectEveryAlphaPair(const RowKernelCompositeRows& row, const PixelKernel& pixel, const char* name)
{
    std::vector<uint8_t> source(257 * 4), destination(257 * 4);
    for (int sa = 0; sa < 256; ++sa)
        for (int da = 0; da < 256; ++da) {
            for (int i = 0; i < 257; ++i) {
                uint8_t* s = source.data() + 4 * i;
                uint8_t* d = destination.data() + 4 * i;
                s[0] = uint8_t(i), s[1] = uint8_t(255 - i), s[2] = uint8_t(i * 37 + sa), s[3] = uint8_t(sa);
                d[0] = uint8_t(i * 167 + sa * 31 + da * 7), d[1] = uint8_t(i), d[2] = uint8_t(i * 91 + da),
                d[3] = uint8_t(da);
            }
            const int64_t wrong = FirstWrongPixel(source, destination, row, pixel);
            ASSERT_EQ(wrong, -1) << name << ": alphas " << sa << ", " << da;
        }
}

// Every pair of channel values at every source alpha and a few destination alphas.
void ExpectEveryValuePair(const RowKernelCompositeRows& row, const PixelKernel& pixel, const char* name)
{
    std::vector<uint8_t> source(65537 * 4), destination(65537 * 4);
    for (int da : {0, 1, 127, 254, 255})
        for (int sa = 0; sa < 256; ++sa) {
            for (int i = 0; i < 65537; ++i) {
                uint8_t* s = source.data() + 4 * i;
                uint8_t* d = destination.data() + 4 * i;
                s[0] = uint8_t(i), s[1] = uint8_t(i >> 8), s[2] = uint8_t(i * 7), s[3] = uint8_t(sa);
                d[0] = uint8_t(i >> 8), d[1] = uint8_t(i), d[2] = uint8_t(i * 13 >> 8), d[3] = uint8_t(da);
            }
            const int64_t wrong = FirstWrongPixel(source, destination, row, pixel);
            ASSERT_EQ(wrong, -1) << name << ": alphas " << sa << ", " << da;
        }
}

} // namespace

TEST(CompositeRows, TheBestPathIsOneTheProcessorRuns)
{
    EXPECT_TRUE(CanRunCompositeRowPath(CompositeRowPath::Plain));
    EXPECT_TRUE(CanRunCompositeRowPath(GetCompositeRowPath()));
    {
        ForcedPath plain(CompositeRowPath::Plain);
        EXPECT_EQ(GetCompositeRowPath(), CompositeRowPath::Plain);
    }
    EXPECT_TRUE(CanRunCompositeRowPath(GetCompositeRowPath()));
}

TEST(CompositeRows, StraightOverOnEveryPathEqualsThePixelLoop)
{
    const PixelKernel pixel = [](const uint8_t* s, uint8_t* d) { OverStraightPixel(s, d); };
    for (CompositeRowPath path : kVectorPathsCompositeRows) {
        ForcedPath forced(path);
        if (!forced.forced)
            continue;
        const char* name = PathName(path);
        ExpectEveryAlphaPair(OverStraightRow, pixel, name);
        ExpectEveryValuePair(OverStraightRow, pixel, name);
    }
}

TEST(CompositeRows, PremultipliedOverOnEveryPathEqualsThePixelLoop)
{
    const PixelKernel pixel = [](const uint8_t* s, uint8_t* d) { OverPremultipliedPixel(s, d); };
    for (CompositeRowPath path : kVectorPathsCompositeRows) {
        ForcedPath forced(path);
        if (!forced.forced)
            continue;
        const char* name = PathName(path);
        ExpectEveryAlphaPair(OverPremultipliedRow, pixel, name);
        ExpectEveryValuePair(OverPremultipliedRow, pixel, name);
    }
}

TEST(CompositeRows, MultiplyRowsOnEveryPathEqualBlendPixelInPlace)
{
    // The blend layer blends in place: the output is the base row. The top plays the source here.
    for (int opacity : {0, 1, 128, 255}) {
        const RowKernelCompositeRows row = [opacity](const uint8_t* top, uint8_t* base, int32_t count) {
            MultiplyRow(uint8_t(opacity), base, top, base, count);
        };
        const PixelKernel pixel = [opacity](const uint8_t* top, uint8_t* base) {
            BlendPixel(uint8_t(opacity), base, top, kBlendMultiply, base);
        };
        for (CompositeRowPath path : kVectorPathsCompositeRows) {
            ForcedPath forced(path);
            if (!forced.forced)
                continue;
            const char* name = PathName(path);
            ExpectEveryAlphaPair(row, pixel, name);
            if (opacity == 255)
                ExpectEveryValuePair(row, pixel, name);
        }
    }
}

TEST(CompositeRows, BlendRowEqualsBlendPixelInEveryMode)
{
    std::vector<uint8_t> base(67 * 4), top(67 * 4);
    for (size_t i = 0; i < base.size(); ++i) {
        base[i] = uint8_t(i * 73 + 5);
        top[i] = uint8_t(i * 151 + 11);
    }
    for (int32_t mode = -1; mode <= 11; ++mode) {
        std::vector<uint8_t> expected(base.size()), actual(base.size());
        for (size_t x = 0; x < 67; ++x)
            BlendPixel(200, base.data() + 4 * x, top.data() + 4 * x, mode, expected.data() + 4 * x);
        BlendRow(200, base.data(), top.data(), mode, actual.data(), 67);
        EXPECT_EQ(actual, expected) << "mode " << mode;
    }
}

TEST(CompositeRows, DrawOverOfWholeImagesEqualsThePixelLoopOnEveryPath)
{
    // 37 x 9 images: rows shifted by two and a width cut short, so that rows start and end off a step.
    auto fill = [](LImage& image, uint32_t seed) {
        image.Create(kPixelFormatBGRA32, 37, 9);
        uint32_t state = seed;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 37 * 4; ++x) {
                state = state * 1664525u + 1013904223u;
                uint8_t value = uint8_t(state >> 24);
                if (x % 4 == 3 && (x / 4) % 5 == 0)
                    value = (x / 4) % 10 == 0 ? 0 : 255; // some transparent and some opaque pixels
                image.GetPixels()[y * image.rowStride0 + x] = value;
            }
    };
    LImage source, base;
    fill(source, 3);
    fill(base, 9);
    const uint8_t* s = source.GetPixels();
    std::vector<uint8_t> straight(base.GetPixels(), base.GetPixels() + base.GetByteSize());
    std::vector<uint8_t> premultiplied(straight);
    for (int y = 1; y < 6; ++y) // source rows 1..5 onto destination rows 3..7
        for (int x = 0; x < 33; ++x)
            OverStraightPixel(s + y * source.rowStride0 + 4 * x, straight.data() + (y + 2) * base.rowStride0 + 4 * x);
    for (int y = 0; y < 9 - 2; ++y) // the source at (-3, 2)
        for (int x = 3; x < 37; ++x)
            OverPremultipliedPixel(s + y * source.rowStride0 + 4 * x,
                                   premultiplied.data() + (y + 2) * base.rowStride0 + 4 * (x - 3));
    for (CompositeRowPath path :
         {CompositeRowPath::Plain, CompositeRowPath::Sse41, CompositeRowPath::Avx2, CompositeRowPath::Avx512}) {
        ForcedPath forced(path);
        if (!forced.forced)
            continue;
        LImage destination;
        destination.Create(kPixelFormatBGRA32, 37, 9);
        std::memcpy(destination.GetPixels(), base.GetPixels(), size_t(base.GetByteSize()));
        LImage::DrawOverStraight(source, destination, 3, 1, 33, 5);
        EXPECT_EQ(0, std::memcmp(destination.GetPixels(), straight.data(), straight.size())) << PathName(path);
        std::memcpy(destination.GetPixels(), base.GetPixels(), size_t(base.GetByteSize()));
        LImage::DrawOverPremultiplied(source, destination, -3, 2, 37, 9);
        EXPECT_EQ(0, std::memcmp(destination.GetPixels(), premultiplied.data(), premultiplied.size()))
                << PathName(path);
    }
}
