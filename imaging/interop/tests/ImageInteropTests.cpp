#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cmath>
#include <cstring>

#include "imaging/LImage.h"
#include "imaging/interop/ImageInterop.h"
#include "testsupport/CpuScalerScope.h"
#include "testsupport/StoppedTaskContext.h"

namespace {

TEST(ImageResize, AScalingThatCannotRunFailsAndLeavesNoPicture)
{
    const ImageScaler previous = GetDrawingImageScaler();
    InstallDrawingImageScaler(nullptr);
    LImage source;
    source.Create(0, 8, 8);
    LImage destination;
    for (int32_t method : {0, 1}) {
        EXPECT_EQ(LImage::ResizeTo(source, destination, 4, 4, false, method), kTaskFailed) << method;
        EXPECT_FALSE(destination.IsValid()) << method;
    }
    InstallDrawingImageScaler(previous);
}

TEST(ImageResize, KeptAspectFitsAndZeroSidesBecomeOne)
{
    struct Case {
        int32_t sourceWidth, sourceHeight, width, height;
        bool keep;
        int32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
            {1000, 10, 50, 50, true, 50, 1},
            {10, 1000, 5, 1, true, 1, 100}, // the zero width becomes 1, the height 1000 / 10
            {200, 100, 50, 50, true, 50, 25},
            {200, 100, 30, 70, false, 30, 70},
    };
    CpuScalerScope scaler;
    for (const Case& c : cases) {
        LImage source;
        source.Create(0, c.sourceWidth, c.sourceHeight);
        source.format.xResolution = 2835;
        LImage destination;
        ASSERT_EQ(LImage::ResizeTo(source, destination, c.width, c.height, c.keep, 1), kTaskDone);
        EXPECT_EQ(destination.format.width, c.expectedWidth);
        EXPECT_EQ(destination.format.height, c.expectedHeight);
        EXPECT_EQ(destination.format.format, 0);
        EXPECT_EQ(destination.format.xResolution, 2835);
    }

    LImage source;
    source.Create(1, 4, 4);
    LImage destination;
    destination.Create(1, 2, 2);
    EXPECT_EQ(LImage::ResizeTo(source, destination, 0, 5, false, 0), kTaskFailed);
    EXPECT_FALSE(destination.IsValid()) << "an empty size frees the destination";
    StoppedContext stopped;
    EXPECT_EQ(LImage::ResizeWithProgress(&stopped, source, destination, 2, 2, false, 0), kTaskStopped);
}

TEST(ImageFlatten, AlphaOverTheBackgroundAndPlainCopies)
{
    LImage source;
    source.Create(0, 1, 1);
    const uint8_t pixel[4] = {10, 20, 30, 128};
    std::memcpy(source.GetPixels(), pixel, 4);
    LImage flat;
    ASSERT_TRUE(LImage::FlattenToRgb24(source, flat, 0xFFFFFF));
    EXPECT_EQ(flat.format.format, 1);
    EXPECT_EQ(flat.GetPixels()[0], 132);
    EXPECT_EQ(flat.GetPixels()[1], 137);
    EXPECT_EQ(flat.GetPixels()[2], 142);
    ASSERT_TRUE(LImage::FlattenToRgb24(source, flat, -1));
    EXPECT_EQ(std::memcmp(flat.GetPixels(), pixel, 3), 0);

    // 1-5-5-5: a transparent pixel becomes the background, an opaque one its colour.
    LImage packed;
    packed.Create(3, 2, 1);
    const uint16_t words[2] = {0x001F, 0x801F};
    std::memcpy(packed.GetPixels(), words, 4);
    ASSERT_TRUE(LImage::FlattenToRgb24(packed, flat, 0x102030));
    const uint8_t expected[6] = {0x30, 0x20, 0x10, 255, 0, 0};
    EXPECT_EQ(std::memcmp(flat.GetPixels(), expected, 6), 0);
}

TEST(ImageInterop, GdiplusPixelFormats)
{
    const struct {
        int32_t code;
        int32_t expected;
    } cases[] = {{0, PixelFormat32bppARGB},
                 {1, PixelFormat24bppRGB},
                 {2, PixelFormat16bppRGB565},
                 {3, PixelFormat16bppARGB1555},
                 {4, PixelFormat16bppRGB555},
                 {11, PixelFormat4bppIndexed},
                 {12, PixelFormat8bppIndexed},
                 {5, 0},
                 {10, 0},
                 {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetGdiplusPixelFormat(c.code), c.expected) << c.code;
}

// A 32-bit top-down DIB section in a memory device context, filled with white.
struct WhiteCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    uint8_t* bits = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    WhiteCanvas(int width, int height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        std::memset(bits, 0xFF, size_t(width) * height * 4);
    }
    ~WhiteCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(ImageInterop, DrawAndBlendOntoADeviceContext)
{
    LImage image;
    image.Create(0, 1, 1);
    const uint8_t pixel[4] = {10, 20, 30, 128};
    std::memcpy(image.GetPixels(), pixel, 4);

    WhiteCanvas blended(3, 2);
    ASSERT_NE(blended.bits, nullptr);
    LImage::BlendToDC(image, blended.dc, 1, 1);
    GdiFlush();
    const uint8_t* at = blended.bits + (1 * 3 + 1) * 4;
    EXPECT_EQ(at[0], 132);
    EXPECT_EQ(at[1], 137);
    EXPECT_EQ(at[2], 142);
    EXPECT_EQ(blended.bits[0], 255) << "pixels outside the image stay";

    WhiteCanvas drawn(3, 2);
    LImage::DrawToDC(image, drawn.dc, 2, 0);
    GdiFlush();
    EXPECT_EQ(std::memcmp(drawn.bits + 2 * 4, pixel, 3), 0);
}

TEST(ImageInterop, ScreenCaptureGivesAnImageOfTheRectangle)
{
    LImage captured;
    RECT rect = {2, 3, 10, 7};
    CaptureScreenRect(rect, captured, SRCCOPY);
    ASSERT_TRUE(captured.IsValid());
    EXPECT_EQ(captured.format.width, 8);
    EXPECT_EQ(captured.format.height, 4);
    // WHITENESS fills the copy with white whatever the screen shows.
    CaptureScreenRect(rect, captured, WHITENESS);
    ASSERT_TRUE(captured.IsValid());
    EXPECT_EQ(captured.GetPixels()[0], 255);
    RECT empty = {5, 5, 5, 9};
    CaptureScreenRect(empty, captured, SRCCOPY);
    EXPECT_FALSE(captured.IsValid());
}

TEST(BoxStackKernel, RadiiGrowToTheRadiusAndWeightsStayInRange)
{
    BoxStackKernel none;
    BoxStackKernel::Init(none, 0);
    EXPECT_EQ(none.stages, 0);

    for (double radius : {10.0, -10.0, 37.5}) {
        BoxStackKernel kernel;
        BoxStackKernel::Init(kernel, radius);
        ASSERT_GE(kernel.stages, 1);
        ASSERT_LE(kernel.stages, BoxStackKernel::kMaxStages);
        EXPECT_EQ(kernel.radii[kernel.stages], int32_t(std::ceil(std::fabs(radius))));
        int64_t total = 0;
        for (int k = 0; k < kernel.stages; ++k) {
            if (kernel.stages > 1) {
                EXPECT_LT(kernel.radii[k], kernel.radii[k + 1]) << radius << " " << k;
            }
            EXPECT_GE(kernel.weights[k], 0);
            total += int64_t(kernel.weights[k]) * (2 * kernel.radii[k + 1] + 1);
        }
        EXPECT_LE(total, 65535);
        EXPECT_GT(total, 65535 - 2 * 2 * kernel.radii[kernel.stages] * kernel.stages) << "the weights sum near 1";
    }
}

} // namespace
