#include "panels/GradientOptionsDialog.h"
#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

struct GradientFixture {
    GradientFixture() : window(false)
    {
        created = window.Create(demo.handle);
        if (created)
            MoveWindow(window.Handle(), 0, 0, 300, window.GetPanelHeight(), TRUE);
        uitest::Pump();
    }
    ~GradientFixture()
    {
        if (window.Handle())
            DestroyWindow(window.Handle());
    }
    uitest::Demo<> demo;
    GradientOptionsDialog window;
    bool created = false;
};

} // namespace

TEST(GradientOptions, StartsWithABlackToWhiteLinearGradient)
{
    GradientOptionsDialog window(true);
    const GradientStyle& gradient = window.Gradient();
    EXPECT_EQ(0, gradient.radial);
    EXPECT_FLOAT_EQ(0.5f, gradient.start.y);
    EXPECT_FLOAT_EQ(1.0f, gradient.end.x);
    EXPECT_EQ(0u, gradient.stopColours[0].colour);
    EXPECT_EQ(0xFFFFFFu, gradient.stopColours[1].colour);
    EXPECT_EQ(200, window.Preview().end.x);
    EXPECT_EQ(-1, window.Markers().selected);
    EXPECT_EQ(&gradient, window.Markers().gradient);
}

TEST(GradientOptions, PanelHeightAddsItsRows)
{
    GradientFixture f;
    ASSERT_TRUE(f.created);
    const LWindow& w = f.window;
    EXPECT_EQ(w.DialogUnitsToPixelsY(7) + w.CharHeightsToPixels(10.167f) + w.DialogUnitsToPixelsY(10) +
                      3 * w.DialogUnitsToPixelsY(4) + 2 * w.DialogUnitsToPixelsY(14),
              f.window.GetPanelHeight());
    // The layout gives the preview the room above the marker strip and the check box.
    const LItemRect preview = w.GetItemRect(kGradientPreviewId);
    const LItemRect strip = w.GetItemRect(kGradientMarkerStripId);
    EXPECT_EQ(w.DialogUnitsToPixelsX(7), preview.x);
    EXPECT_EQ(300 - 2 * w.DialogUnitsToPixelsX(7), preview.width);
    EXPECT_LT(preview.y + preview.height, strip.y);
    EXPECT_EQ(w.DialogUnitsToPixelsY(10), strip.height);
}

TEST(GradientOptions, SetGradientCopiesAndShowsIt)
{
    GradientFixture f;
    ASSERT_TRUE(f.created);
    EXPECT_STREQ(L"Adjust the gradient length and direction by moving the arrow endpoints", f.window.TooltipText());
    f.window.Markers().selected = 1;
    GradientStyle radial;
    radial.Init({0.25f, 0.5f}, {1, 1}, LColor{0xFF, 255}, LColor{0xFF00, 128});
    radial.radial = 1;
    f.window.SetGradient(radial);
    EXPECT_EQ(1, f.window.Gradient().radial);
    EXPECT_EQ(0xFF00u, f.window.Gradient().stopColours[1].colour);
    EXPECT_NE(&radial.stopColours[0], &f.window.Gradient().stopColours[0]);
    EXPECT_EQ(1, f.window.Preview().radial);
    EXPECT_EQ(-1, f.window.Markers().selected);
    EXPECT_TRUE(f.window.IsChecked(kGradientRadialCheck));
    EXPECT_STREQ(L"Move the gradient's center by moving the square", f.window.TooltipText());
    const int width = f.window.Preview().width;
    EXPECT_EQ(static_cast<int>(0.25f * width + 0.5f), f.window.Preview().start.x);
}
