// The preset brushes and their thumbnail thread: the workers' shares by processor count, the ten
// strokes rendered once per tint in that tint, a tint changed or the thread destroyed mid-render, and a
// missing stamp.
#include "newproject/presets/PresetBrushes.h"

#include "imaging/ImageFileTypes.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const bool kBrushGdiplus = RegisterGdiplusSession();

// The gallery's size on a main window with an 8-point dialog font: 40 character widths by 7 heights.
constexpr float kThumbW = 280.0f, kThumbH = 112.0f;

class PresetBrushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kBrushGdiplus);
        InstallRasterTargets();
    }
    void TearDown() override
    {
        SetPresetBrushProcessorsForTesting(0);
        SetPresetStampLoaderForTesting(nullptr);
    }
};

uint8_t Channel(uint32_t pixel, int shift)
{
    return static_cast<uint8_t>((pixel >> shift) & 0xFF);
}

// The mean position of the pixels that are not white, weighted by how far from white they are.
bool InkCentre(LImage& image, float& cx, float& cy)
{
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < image.format.height; ++y)
        for (int x = 0; x < image.format.width; ++x) {
            const uint32_t p = Pixel32At(image, x, y);
            const int ink = 765 - Channel(p, 0) - Channel(p, 8) - Channel(p, 16);
            sum += ink;
            sx += static_cast<double>(ink) * x;
            sy += static_cast<double>(ink) * y;
        }
    if (sum <= 0)
        return false;
    cx = static_cast<float>(sx / sum);
    cy = static_cast<float>(sy / sum);
    return true;
}

bool FailFromTheFifthStamp(int resource, LImage& out)
{
    if (resource >= kPresetBrushFirstStamp + 4)
        return false;
    return LImage::LoadFromResource(out, MAKEINTRESOURCEW(resource), kMemoryImagePng) != 0;
}

} // namespace

TEST(PresetBrushShares, TheTenAreSharedByTheProcessorsLeftForWorkers)
{
    struct Case {
        uint32_t processors;
        std::vector<std::pair<int, int>> shares;
    };
    const Case cases[] = {
            {0, {{0, 10}}},
            {1, {{0, 10}}},
            {2, {{0, 10}}},
            {3, {{0, 5}, {5, 10}}},
            {4, {{0, 4}, {4, 7}, {7, 10}}},
            {6, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}}},
            {16, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processors);
        std::vector<std::pair<int, int>> got;
        for (const PresetBrushShare& share : PresetBrushShares(c.processors))
            got.emplace_back(share.first, share.last);
        EXPECT_EQ(got, c.shares);
    }
}

TEST_F(PresetBrushTest, TenStrokesAtFourSeventhsOfTheHeightRenderedOncePerTint)
{
    for (uint32_t processors : {1u, 4u, 16u}) {
        SCOPED_TRACE(processors);
        SetPresetBrushProcessorsForTesting(processors);
        PresetBrushRenderThread brushes;
        brushes.SetTintPaint(RGB(0, 0, 255), 255);
        ASSERT_TRUE(brushes.BuildPresetBrushes(kThumbW, kThumbH));
        brushes.WaitUntilRendered();
        EXPECT_EQ(brushes.FinishedRuns(), 1);
        for (int i = 0; i < kPresetBrushCount; ++i) {
            SCOPED_TRACE(i);
            LImage& thumbnail = const_cast<LImage&>(brushes.Thumbnail(i));
            ASSERT_TRUE(thumbnail.IsValid());
            EXPECT_EQ(thumbnail.format.width, static_cast<int>(kThumbW));
            EXPECT_EQ(thumbnail.format.height, static_cast<int>(kThumbH));
            float cx = 0, cy = 0;
            ASSERT_TRUE(InkCentre(thumbnail, cx, cy));
            EXPECT_NEAR(cx, 0.5f * kThumbW, 0.1f * kThumbW);
            EXPECT_NEAR(cy, kThumbH * 4 / 7, 0.15f * kThumbH);
            // Nothing drawn left of the stroke's start by more than the stamp reaches.
            const float reach = brushes.Brush(i)->size * 1.5f + 2;
            for (int y = 0; y < thumbnail.format.height; ++y)
                for (int x = 0; x < static_cast<int>(0.1f * kThumbW - reach); ++x)
                    ASSERT_EQ(Pixel32At(thumbnail, x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
        }
        brushes.SetTintPaint(RGB(0, 0, 255), 255); // the same tint renders nothing again
        brushes.WaitUntilRendered();
        EXPECT_EQ(brushes.FinishedRuns(), 1);
        brushes.SetTintPaint(RGB(0, 0, 255), 128); // another alpha does
        brushes.WaitUntilRendered();
        EXPECT_EQ(brushes.FinishedRuns(), 2);
    }
}

TEST_F(PresetBrushTest, ATintChangedWhileRenderingEndsWithEveryThumbnailInTheNewColour)
{
    SetPresetBrushProcessorsForTesting(1);
    PresetBrushRenderThread brushes;
    ASSERT_TRUE(brushes.BuildPresetBrushes(kThumbW, kThumbH)); // black, still rendering
    brushes.SetTintPaint(RGB(255, 0, 0), 255);
    brushes.WaitUntilRendered();
    EXPECT_FALSE(brushes.IsRunning());
    for (int i = 0; i < kPresetBrushCount; ++i) {
        SCOPED_TRACE(i);
        LImage& thumbnail = const_cast<LImage&>(brushes.Thumbnail(i));
        ASSERT_TRUE(thumbnail.IsValid());
        int red = 0;
        for (int y = 0; y < thumbnail.format.height; ++y)
            for (int x = 0; x < thumbnail.format.width; ++x) {
                const uint32_t p = Pixel32At(thumbnail, x, y);
                const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
                // Red over white: red stays full, green and blue fall together; black would lower red.
                ASSERT_GE(r, 250) << x << "," << y;
                ASSERT_LE(std::abs(g - b), 2) << x << "," << y;
                if (g < 128)
                    ++red;
            }
        EXPECT_GT(red, 0);
    }
}

TEST_F(PresetBrushTest, DestroyedWhileRenderingItReturnsOnlyAfterItsWorkers)
{
    for (uint32_t processors : {4u, 16u}) {
        SCOPED_TRACE(processors);
        SetPresetBrushProcessorsForTesting(processors);
        auto brushes = std::make_unique<PresetBrushRenderThread>();
        ASSERT_TRUE(brushes->BuildPresetBrushes(kThumbW, kThumbH));
        brushes.reset();
        EXPECT_EQ(PresetBrushRenderThread::LiveWorkers(), 0);
    }
}

TEST_F(PresetBrushTest, AMissingStampEndsTheBuildingThereAndStartsNoThread)
{
    SetPresetStampLoaderForTesting(FailFromTheFifthStamp);
    PresetBrushRenderThread brushes;
    EXPECT_FALSE(brushes.BuildPresetBrushes(kThumbW, kThumbH));
    EXPECT_EQ(brushes.BuiltCount(), 4);
    EXPECT_NE(brushes.Brush(3), nullptr);
    EXPECT_EQ(brushes.Brush(4), nullptr);
    EXPECT_FALSE(brushes.IsRunning());
    EXPECT_FALSE(brushes.Thumbnail(0).IsValid());
    // Building again does not start rendering an incomplete list either.
    EXPECT_FALSE(brushes.BuildPresetBrushes(kThumbW, kThumbH));
    EXPECT_FALSE(brushes.IsRunning());
}
