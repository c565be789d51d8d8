// The Drop Shadow and glow panels: what they show of a style, what each slider and colour button
// stores, and the notification that tells the host after each applied change.
#include "panels/effects/DropShadowPanel.h"
#include "panels/effects/GlowPanel.h"

#include "testsupport/DialogFixture.h"
#include "testsupport/NotificationSink.h"

#include <gtest/gtest.h>

namespace {

// The colour picker as the swatches call it: answers with the prepared colour, or cancels.
struct PickerScript {
    bool accept = true;
    LColor answer{0, 255};
    int calls = 0;
    bool lastWithOpacity = false;
};
PickerScript g_pickerScript;

bool ScriptedPicker(LWindow*, LColor& colour, bool withOpacity)
{
    ++g_pickerScript.calls;
    g_pickerScript.lastWithOpacity = withOpacity;
    if (!g_pickerScript.accept)
        return false;
    colour = withOpacity ? g_pickerScript.answer : LColor{g_pickerScript.answer.colour, colour.alpha};
    return true;
}

class EffectPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pickerScript = PickerScript();
        previous = SetColourPickerHook(ScriptedPicker);
    }
    void TearDown() override { SetColourPickerHook(previous); }

    template <typename Panel>
    void Open(Panel& panel)
    {
        ASSERT_TRUE(panel.Create(demo.handle));
        panel.EnsureContent();
    }

    ColourPickerHook previous = nullptr;
    uitest::Demo<> demo;
    NotificationSink sink;
};

TEST_F(EffectPanels, DropShadowShowsTheDefaultStyleWithoutOne)
{
    DropShadowPanel panel(sink.Window());
    Open(panel);
    ShadowStyle dark;
    dark.blur = 60;
    dark.colour = RGB(10, 20, 30);
    dark.alpha = 64;
    panel.LoadStyle(&dark);
    EXPECT_EQ(60, panel.GetSliderPos(kShadowSoftnessSlider));
    EXPECT_EQ(RGB(10, 20, 30), panel.Swatch().GetColour(kShadowColourButton).colour);
    EXPECT_EQ(255, panel.Swatch().GetColour(kShadowColourButton).alpha); // the button shows it opaque

    panel.LoadStyle(nullptr);
    EXPECT_EQ(15, panel.GetSliderPos(kShadowSoftnessSlider));
    EXPECT_EQ(0, panel.GetSliderPos(kShadowSizeSlider));
    EXPECT_EQ(5, panel.GetSliderPos(kShadowOffsetXSlider));
    EXPECT_EQ(5, panel.GetSliderPos(kShadowOffsetYSlider));
    EXPECT_EQ(75, panel.GetSliderPos(kShadowOpacitySlider)); // 191 / 255 = 74.9 %
    EXPECT_EQ(0u, panel.Swatch().GetColour(kShadowColourButton).colour);
    EXPECT_EQ(191, panel.ShownShadow()->alpha);
    EXPECT_TRUE(sink.notices.empty()); // loading announces nothing
    DestroyWindow(panel.Handle());
}

TEST_F(EffectPanels, EachShadowSliderStoresItsSettingAndTellsTheHost)
{
    DropShadowPanel panel(sink.Window());
    Open(panel);
    panel.LoadStyle(nullptr);
    const struct {
        int slider;
        int command;
        int position;
        int ShadowStyle::*field;
    } cases[] = {{kShadowSizeSlider, kShadowSizeChanged, -25, &ShadowStyle::size},
                 {kShadowOffsetXSlider, kShadowOffsetXChanged, 50, &ShadowStyle::offsetX},
                 {kShadowOffsetYSlider, kShadowOffsetYChanged, -50, &ShadowStyle::offsetY}};
    for (const auto& c : cases) {
        sink.notices.clear();
        panel.SetSliderPos(c.slider, c.position);
        panel.OnCommand(c.command, 0);
        EXPECT_EQ(c.position, panel.Style().*c.field) << c.command;
        ASSERT_EQ(1u, sink.notices.size()) << c.command;
        EXPECT_EQ(2, sink.notices[0].code);
        EXPECT_EQ(static_cast<WPARAM>(kDropShadowPanelIdentifier), sink.notices[0].wparam);
        EXPECT_EQ(0, sink.notices[0].lparam);
    }
    panel.SetSliderPos(kShadowSoftnessSlider, 100);
    panel.OnCommand(kShadowSoftnessChanged, 0);
    EXPECT_EQ(100u, panel.Style().blur);
    panel.SetSliderPos(kShadowOpacitySlider, 50);
    panel.OnCommand(kShadowOpacityChanged, 0);
    EXPECT_EQ(128, panel.Style().alpha); // 127.5 rounds up
    EXPECT_EQ(50, ShadowOpacityPercent(panel.Style()));
    DestroyWindow(panel.Handle());
}

TEST_F(EffectPanels, ShadowColourTakesTheColourAndKeepsItsAlphaACancelChangesNothing)
{
    DropShadowPanel panel(sink.Window());
    Open(panel);
    panel.LoadStyle(nullptr);
    g_pickerScript.answer = LColor{RGB(200, 100, 50), 10};
    panel.OnCommand(kShadowColourButton, 0);
    EXPECT_EQ(1, g_pickerScript.calls);
    EXPECT_FALSE(g_pickerScript.lastWithOpacity);
    EXPECT_EQ(RGB(200, 100, 50), panel.Style().colour);
    EXPECT_EQ(191, panel.Style().alpha);
    ASSERT_EQ(1u, sink.notices.size());

    g_pickerScript.accept = false;
    g_pickerScript.answer = LColor{RGB(1, 2, 3), 255};
    panel.OnCommand(kShadowColourButton, 0);
    EXPECT_EQ(RGB(200, 100, 50), panel.Style().colour);
    EXPECT_EQ(1u, sink.notices.size());
    DestroyWindow(panel.Handle());
}

TEST_F(EffectPanels, GlowStrengthAndColourGoIntoTheGlowOfThePanelsOwnKind)
{
    GlowPanel outer(kOuterGlowPanelIdentifier, L"Outer Glow", sink.Window());
    Open(outer);
    outer.LoadStyle(nullptr);
    EXPECT_EQ(10, outer.GetSliderPos(kGlowStrengthSlider));
    EXPECT_EQ(0x00EEFFu, outer.Swatch().GetColour(kGlowColourButton).colour);
    GlowStyle faint;
    faint.size = 7.9f;
    faint.alpha = 100;
    outer.LoadStyle(&faint);
    EXPECT_EQ(7, outer.GetSliderPos(kGlowStrengthSlider)); // truncated
    EXPECT_EQ(100, outer.Swatch().GetColour(kGlowColourButton).alpha);

    outer.SetSliderPos(kGlowStrengthSlider, 33);
    outer.OnCommand(kGlowStrengthChanged, 0);
    EXPECT_FLOAT_EQ(33.0f, outer.ShownGlow()->size);
    g_pickerScript.answer = LColor{RGB(0, 0, 255), 40};
    outer.OnCommand(kGlowColourButton, 0);
    EXPECT_TRUE(g_pickerScript.lastWithOpacity);
    EXPECT_EQ(RGB(0, 0, 255), outer.Style().colour);
    EXPECT_EQ(40, outer.Style().alpha);
    g_pickerScript.accept = false;
    outer.OnCommand(kGlowColourButton, 0);
    ASSERT_EQ(2u, sink.notices.size()); // the cancelled pick sent nothing
    for (const NotificationSink::Notice& notice : sink.notices) {
        EXPECT_EQ(2, notice.code);
        EXPECT_EQ(static_cast<WPARAM>(kOuterGlowPanelIdentifier), notice.wparam);
    }
    DestroyWindow(outer.Handle());
}

} // namespace
