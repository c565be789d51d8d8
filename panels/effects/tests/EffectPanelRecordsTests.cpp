// The effect panels inside the tool panel host: what their settings put into the records of new and
// selected elements, and what a hidden panel takes out.
#include "panels/effects/BevelEmbossPanel.h"
#include "panels/effects/DropShadowPanel.h"
#include "panels/effects/EffectPanelMakers.h"
#include "panels/effects/GlowPanel.h"
#include "text/elements/RichTextProperties.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EffectPanelsInTheHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetToolPanelMaker(MakeEffectPanel);
        host = std::make_unique<ToolPanelHost>(0, 0);
        ASSERT_TRUE(host->Create(parent.handle));
        MoveWindow(host->Handle(), 0, 0, 220, 900, TRUE);
        host->Layout(0, 0, 220, 900);
    }
    void TearDown() override
    {
        if (host && host->Handle())
            DestroyWindow(host->Handle());
        host.reset();
        SetToolPanelMaker(previous);
    }
    template <typename Panel>
    Panel* Shown(ToolPanel slot)
    {
        return dynamic_cast<Panel*>(host->GetPanel(slot));
    }

    ToolPanelMaker previous = nullptr;
    uitest::Demo<> parent;
    std::unique_ptr<ToolPanelHost> host;
};

TEST_F(EffectPanelsInTheHost, ChangedPanelsGoIntoTheSelectedShapeAndHiddenOnesComeOut)
{
    auto* shadow = Shown<DropShadowPanel>(ToolPanel::DropShadow);
    auto* bevel = Shown<BevelEmbossPanel>(ToolPanel::BevelEmboss);
    auto* outer = Shown<GlowPanel>(ToolPanel::OuterGlow);
    ASSERT_TRUE(shadow && bevel && outer);
    ASSERT_NE(nullptr, Shown<GlowPanel>(ToolPanel::InnerGlow));

    ASSERT_TRUE(host->ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr)));
    ASSERT_TRUE(host->ShowBevelEmbossPanel(static_cast<const float*>(nullptr)));
    ASSERT_TRUE(host->ShowOuterGlowPanel(static_cast<const GlowStyle*>(nullptr)));
    // A change in the shadow panel: the host learns it came from there.
    shadow->SetSliderPos(kShadowOpacitySlider, 50);
    shadow->OnCommand(kShadowOpacityChanged, 0);
    EXPECT_EQ(kDropShadowPanelIdentifier, host->LastChangedPanel());

    RectangleProperties current;
    RectangleProperties next;
    BuildRectangleProperties(*host, next, &current);
    ASSERT_NE(nullptr, next.shadow);
    EXPECT_EQ(128, next.shadow->alpha);
    EXPECT_EQ(15u, next.shadow->blur);
    ASSERT_TRUE(next.HasValue());
    EXPECT_FLOAT_EQ(2.0f, next.Get());
    EXPECT_EQ(nullptr, next.first);
    ASSERT_NE(nullptr, next.second);
    EXPECT_FLOAT_EQ(10.0f, next.second->size);

    // The bevel slider at 25: 2.5 in the next record.
    bevel->SetSliderPos(kBevelSizeSlider, 25);
    bevel->OnCommand(kBevelSizeReleased, 0);
    EXPECT_EQ(kBevelEmbossPanelIdentifier, host->LastChangedPanel());
    BuildRectangleProperties(*host, next, &current);
    EXPECT_FLOAT_EQ(2.5f, next.Get());

    // Closed panels take their effects out.
    host->ClosePanel(kDropShadowPanelId);
    host->ClosePanel(kOuterGlowPanelId);
    BuildRectangleProperties(*host, next, &current);
    EXPECT_EQ(nullptr, next.shadow);
    EXPECT_EQ(nullptr, next.second);
    EXPECT_TRUE(next.HasValue());
}

TEST_F(EffectPanelsInTheHost, NewTextTakesTheShownShadowAndBevelWhateverChangedLast)
{
    RichTextProperties text;
    BuildRichTextProperties(*host, text);
    EXPECT_EQ(nullptr, text.shadow);
    EXPECT_FALSE(text.HasValue());

    ShadowStyle soft;
    soft.blur = 40;
    host->ShowDropShadowPanel(soft);
    host->ShowBevelEmbossPanel(3.0f);
    host->SetLastChanged(kColourPanelId, 1003);
    BuildRichTextProperties(*host, text);
    ASSERT_NE(nullptr, text.shadow);
    EXPECT_EQ(40u, text.shadow->blur);
    EXPECT_FLOAT_EQ(3.0f, text.Get());

    host->HideBevelEmbossPanel();
    BuildRichTextProperties(*host, text);
    EXPECT_FALSE(text.HasValue());
}

} // namespace
