#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "imaging/ops/ResampleImageWhole.h"
#include "imaging/LImage.h"

namespace {

int BytesPerPixel(int32_t format)
{
    return format == 0 || format == 5 ? 4 : format == 1 ? 3 : 2;
}

// A 4 x 4 image whose every pixel's bytes all hold the pixel's number (row * 4 + column + 1).
void MakeNumbered(LImage& image, int32_t format)
{
    image.Create(format, 4, 4);
    ASSERT_TRUE(image.IsValid());
    const int n = BytesPerPixel(format);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memset(image.GetPixels() + y * image.rowStride0 + x * n, y * 4 + x + 1, n);
}

TEST(ResampleImageWhole, FitsTheWholeSourceIntoTheTargetForEachFormatFamily)
{
    // Shrinking 4 x 4 to 2 x 2 takes the pixel at the centre of each 2 x 2 cell: columns and rows 1 and 3.
    for (int32_t format : {0, 5, 1, 2, 3, 4}) {
        LImage source, target;
        MakeNumbered(source, format);
        target.Create(format, 2, 2);
        ASSERT_EQ(ResampleImageWhole(target, source), 0) << format;
        const int n = BytesPerPixel(format);
        const uint8_t expected[2][2] = {{6, 8}, {14, 16}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                for (int b = 0; b < n; ++b)
                    EXPECT_EQ(target.GetPixels()[y * target.rowStride0 + x * n + b], expected[y][x])
                            << "format " << format << " at " << x << "," << y;
    }
}

TEST(ResampleImageWhole, RefusesFormatsItCannotResample)
{
    struct Case {
        int32_t sourceFormat, targetFormat;
        bool allocateTarget;
    };
    const Case cases[] = {
            {0, 1, true},  // formats differ
            {6, 6, true},  // 24-bit R, G, B is not a resampled family
            {0, 0, false}, // no target pixels
    };
    for (const Case& c : cases) {
        LImage source, target;
        source.Create(c.sourceFormat, 4, 4);
        if (c.allocateTarget)
            target.Create(c.targetFormat, 2, 2);
        EXPECT_EQ(ResampleImageWhole(target, source), 2) << c.sourceFormat << " -> " << c.targetFormat;
    }
}

} // namespace
