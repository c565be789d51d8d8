#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "testsupport/FfmpegTestComponent.h"
#include "codecs/VideoImageScaler.h"
#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

struct PlaneVideoImageScaler {
    uint8_t* pixels;
    uint32_t stride;
    int32_t width;
    int32_t height;
};

PlaneVideoImageScaler PlaneOf(LImage& image, int index)
{
    const int32_t chromaWidth = LImageFormat::HalfUp(image.format.width);
    const int32_t chromaHeight = LImageFormat::HalfUp(image.format.height);
    switch (index) {
    case 0:
        return {image.GetPixels(), image.rowStride0, image.format.width, image.format.height};
    case 1:
        return {image.GetPlane1(), image.rowStride1, chromaWidth, chromaHeight};
    default:
        return {image.GetPlane2(), image.rowStride2, chromaWidth, chromaHeight};
    }
}

double Mean(const PlaneVideoImageScaler& plane, int32_t firstColumn, int32_t columns)
{
    int64_t sum = 0;
    for (int32_t y = 0; y < plane.height; ++y)
        for (int32_t x = firstColumn; x < firstColumn + columns; ++x)
            sum += plane.pixels[int64_t(y) * plane.stride + x];
    return double(sum) / (double(plane.height) * columns);
}

// Largest distance of any sample from value.
int MaxDistance(const PlaneVideoImageScaler& plane, int value)
{
    int distance = 0;
    for (int32_t y = 0; y < plane.height; ++y)
        for (int32_t x = 0; x < plane.width; ++x)
            distance = std::max(distance, std::abs(plane.pixels[int64_t(y) * plane.stride + x] - value));
    return distance;
}

// Luma rising from left to right (16 to 235), flat chroma 90 and 170.
void FillGradient(LImage& image)
{
    PlaneVideoImageScaler luma = PlaneOf(image, 0);
    for (int32_t y = 0; y < luma.height; ++y)
        for (int32_t x = 0; x < luma.width; ++x)
            luma.pixels[int64_t(y) * luma.stride + x] = uint8_t(16 + x * 219 / (luma.width - 1));
    for (int index = 1; index <= 2; ++index) {
        PlaneVideoImageScaler chroma = PlaneOf(image, index);
        for (int32_t y = 0; y < chroma.height; ++y)
            for (int32_t x = 0; x < chroma.width; ++x)
                chroma.pixels[int64_t(y) * chroma.stride + x] = index == 1 ? 90 : 170;
    }
}

class VideoImageScaler : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterBuiltFfmpegComponent()); }
};

TEST_F(VideoImageScaler, ScalesAllPlanesOfBothPlanarFormats)
{
    const struct {
        int32_t format;
        int32_t width;
        int32_t height;
    } cases[] = {
            {kPixelFormatI420, 32, 24},      {kPixelFormatI420, 101, 77}, {kPixelFormatI420Full, 32, 24},
            {kPixelFormatI420Full, 101, 77}, {kPixelFormatI420, 64, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.width << " x " << c.height);
        LImage source;
        source.Create(c.format, 64, 48);
        ASSERT_TRUE(source.IsValid());
        FillGradient(source);
        LImage destination;
        destination.Create(c.format, c.width, c.height);
        ASSERT_TRUE(destination.IsValid());
        ASSERT_TRUE(ScalePlanarImageWithVideoComponent(destination, source));

        const PlaneVideoImageScaler before = PlaneOf(source, 0);
        const PlaneVideoImageScaler after = PlaneOf(destination, 0);
        EXPECT_NEAR(Mean(after, 0, after.width), Mean(before, 0, before.width), 2.0);
        // The gradient keeps its direction: the left quarter stays dark and the right quarter light.
        const int32_t quarter = after.width / 4;
        EXPECT_LT(Mean(after, 0, quarter), 80.0);
        EXPECT_GT(Mean(after, after.width - quarter, quarter), 170.0);
        EXPECT_LE(MaxDistance(PlaneOf(destination, 1), 90), 1);
        EXPECT_LE(MaxDistance(PlaneOf(destination, 2), 170), 1);
    }
}

TEST_F(VideoImageScaler, FlatLumaStaysFlat)
{
    LImage source;
    source.Create(kPixelFormatI420, 64, 48);
    FillGradient(source);
    PlaneVideoImageScaler luma = PlaneOf(source, 0);
    for (int32_t y = 0; y < luma.height; ++y)
        for (int32_t x = 0; x < luma.width; ++x)
            luma.pixels[int64_t(y) * luma.stride + x] = 120;
    LImage destination;
    destination.Create(kPixelFormatI420, 101, 77);
    ASSERT_TRUE(ScalePlanarImageWithVideoComponent(destination, source));
    EXPECT_LE(MaxDistance(PlaneOf(destination, 0), 120), 1);
}

TEST_F(VideoImageScaler, RefusesWhatItCannotScale)
{
    enum Fault { kMixedFormats, kRgbFormat, kEmptyDestination, kNarrowSourceChroma, kShortDestinationChroma };
    for (Fault fault : {kMixedFormats, kRgbFormat, kEmptyDestination, kNarrowSourceChroma, kShortDestinationChroma}) {
        SCOPED_TRACE(testing::Message() << "fault " << fault);
        LImage source;
        LImage destination;
        const int32_t format = fault == kRgbFormat ? kPixelFormatBGRA32 : kPixelFormatI420;
        source.Create(format, 64, 48);
        if (fault != kEmptyDestination)
            destination.Create(fault == kMixedFormats ? kPixelFormatI420Full : format, 32, 24);
        if (fault == kNarrowSourceChroma)
            source.format.plane1Width = 31;
        if (fault == kShortDestinationChroma)
            destination.format.plane2Height = 11;
        EXPECT_FALSE(ScalePlanarImageWithVideoComponent(destination, source));
    }
}

TEST_F(VideoImageScaler, InstalledForBestMethodScaling)
{
    InstallVideoImageScaler();
    EXPECT_EQ(GetPlanarImageScaler(), &ScalePlanarImageWithVideoComponent);
    LImage source;
    source.Create(kPixelFormatI420Full, 64, 48);
    FillGradient(source);
    LImage destination;
    destination.Create(kPixelFormatI420Full, 40, 30);
    ASSERT_TRUE(LImage::ScaleWithBestMethod(destination, source));
    EXPECT_NEAR(Mean(PlaneOf(destination, 0), 0, 40), Mean(PlaneOf(source, 0), 0, 64), 2.0);
}

} // namespace
