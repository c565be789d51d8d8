#include "testsupport/DialogFixture.h"

#include "ui/panels/BevelEmbossPanel.h"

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

} // namespace
