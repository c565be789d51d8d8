#include "testsupport/DialogFixture.h"
#include "testsupport/NotificationSink.h"

#include "panels/effects/BevelEmbossPanel.h"

#include <gtest/gtest.h>

namespace {

TEST(BevelEmbossPanel, LoadSizeShowsTenthsOnTheSliderAndTheHeldWindowGoesWithThePanel)
{
    uitest::Demo<> demo;
    HWND held = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    {
        BevelEmbossPanel panel(7, L"Bevel/Emboss");
        ASSERT_TRUE(panel.Create(demo.handle));
        panel.EnsureContent();
        ASSERT_NE(nullptr, panel.Item(kBevelSizeSlider));
        panel.LoadSize(nullptr);
        EXPECT_FLOAT_EQ(2.0f, panel.Size());
        EXPECT_EQ(20, panel.GetSliderPos(kBevelSizeSlider));
        const float quarter = 0.25f;
        panel.LoadSize(&quarter);
        EXPECT_EQ(3, panel.GetSliderPos(kBevelSizeSlider)); // 2.5 rounds away from zero
        panel.HoldWindow(held);
        DestroyWindow(panel.Handle());
    }
    EXPECT_FALSE(IsWindow(held));
}

TEST(BevelEmbossPanel, MovingSends74AndTheEndOfTheDragAppliesTheSize)
{
    uitest::Demo<> demo;
    NotificationSink sink;
    BevelEmbossPanel panel(kBevelEmbossPanelIdentifier, L"Bevel/Emboss", sink.Window());
    ASSERT_TRUE(panel.Create(demo.handle));
    panel.EnsureContent();
    // The slider runs from 0 (no bevel) to 100.
    panel.SetSliderPos(kBevelSizeSlider, -5);
    EXPECT_EQ(0, panel.GetSliderPos(kBevelSizeSlider));
    panel.SetSliderPos(kBevelSizeSlider, 25);
    panel.OnCommand(kBevelSizeMoving, 0);
    EXPECT_FLOAT_EQ(2.5f, panel.Size());
    ASSERT_EQ(1u, sink.notices.size());
    EXPECT_EQ(74, sink.notices[0].code);
    panel.SetSliderPos(kBevelSizeSlider, 40);
    panel.OnCommand(kBevelSizeReleased, 0);
    EXPECT_FLOAT_EQ(4.0f, panel.Size());
    ASSERT_EQ(2u, sink.notices.size());
    EXPECT_EQ(2, sink.notices[1].code);
    EXPECT_EQ(static_cast<WPARAM>(kBevelEmbossPanelIdentifier), sink.notices[1].wparam);
    float shown = 0.0f;
    ASSERT_TRUE(panel.ShownBevel(shown));
    EXPECT_FLOAT_EQ(4.0f, shown);
    DestroyWindow(panel.Handle());
}

} // namespace
