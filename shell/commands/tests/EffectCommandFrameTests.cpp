// The effect commands on the editor frame: an available one shows its effect panel and the selected
// element takes the effect as one step; a refused one whose element has the effect already takes it
// away (with a project, once the Edit tab was completed, while the Effects tab does not show), and is
// explained otherwise.
#include "shell/tests/ToolFrameFixture.h"

#include "document/project/Project.h"
#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandStubTable.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolPanelTable.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/panels/OptionPanel.h"

#include <gtest/gtest.h>

namespace {

// An effect panel that shows the style it was given, or its defaults.
class TestEffectPanel : public OptionPanel, public ToolPanelAccess {
public:
    TestEffectPanel(int id, const wchar_t* caption) : OptionPanel(id, caption, 0)
    {
        SetHeaderHeight(20);
        SetContentHeight(40);
    }
    void PrepareContent() override {}
    void LayoutContent(int, int, int, int) override {}
    void LoadShadow(const ShadowStyle* style) override { shadow = style ? *style : ShadowStyle(); }
    void LoadGlow(const GlowStyle* style) override { glow = style ? *style : GlowStyle(); }
    void LoadBevel(const float* size) override { bevel = size ? *size : 4.0f; }
    const ShadowStyle* ShownShadow() const override { return &shadow; }
    const GlowStyle* ShownGlow() const override { return &glow; }
    bool ShownBevel(float& size) const override
    {
        size = bevel;
        return true;
    }

    ShadowStyle shadow;
    GlowStyle glow;
    float bevel = 4.0f;
};

OptionPanel* MakeEffectPanels(const ToolPanelRow& row, ToolPanelHost&)
{
    switch (row.panelId) {
    case kDropShadowPanelId:
    case kBevelEmbossPanelId:
    case kInnerGlowPanelId:
    case kOuterGlowPanelId:
        return new TestEffectPanel(row.panelId, L"Effect");
    default:
        return nullptr;
    }
}

class EffectCommandFrame : public ToolFrameTest {
protected:
    void SetUp() override
    {
        previousMaker = SetToolPanelMaker(MakeEffectPanels);
        ToolFrameTest::SetUp();
    }
    void TearDown() override
    {
        ToolFrameTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    // "Gkfa" off: Undo and Redo test their own buttons.
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"Gkfm"); }

    void DrawRectangle()
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        const uint32_t before = CountElements();
        PostDrag({{60, 60}, {180, 140}});
        ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
        ASSERT_NE(nullptr, editor.Canvas()->GetActiveTool());
    }
    // Whether the newest element shows the effect of the command.
    bool HasEffect(int command)
    {
        Element* element = CurrentLayer()->elements;
        while (element && element->next)
            element = element->next;
        ShadowHolder shadow;
        LOptionalValue bevel;
        GlowHolder glows;
        element->GetEffects(shadow, bevel, glows);
        switch (command) {
        case kCmdDropShadow:
            return shadow.shadow != nullptr;
        case kCmdBevelEmboss:
            return bevel.HasValue();
        case kCmdInnerGlow:
            return glows.first != nullptr;
        default:
            return glows.second != nullptr;
        }
    }
    bool PanelShown(int command)
    {
        const EffectPanelHost::Panel panels[] = {EffectPanelHost::DropShadow, EffectPanelHost::BevelEmboss,
                                                 EffectPanelHost::FirstGlow, EffectPanelHost::SecondGlow};
        return editor.Tools()->PanelHost()->IsPanelShown(panels[command - kCmdDropShadow]);
    }
    // The command as the ribbon sends it, after a refresh; the condition explained (-1 for none).
    int Run(int command)
    {
        editor.RefreshCommandStates();
        // An explanation of a command nothing blocks forgets the last one.
        editor.ExplainUnavailableCommand(0, L"", false);
        SendMessageW(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
        editor.CloseBalloon();
        return editor.LastExplanation().condition;
    }
    uint32_t Steps() { return editor.CurrentDocument()->currentProject->history.GetCount(); }

    ToolPanelMaker previousMaker = nullptr;
};

} // namespace

TEST_F(EffectCommandFrame, EachEffectCommandShowsItsPanelAndTheElementTakesItAsOneStep)
{
    DrawRectangle();
    for (int command : {kCmdDropShadow, kCmdBevelEmboss, kCmdInnerGlow, kCmdOuterGlow}) {
        SCOPED_TRACE(command);
        ASSERT_FALSE(HasEffect(command));
        const uint32_t before = Steps();
        EXPECT_EQ(-1, Run(command));
        EXPECT_TRUE(PanelShown(command));
        EXPECT_TRUE(HasEffect(command));
        EXPECT_EQ(before + 1, Steps());
        // Its button now waits: the effect is there.
        editor.RefreshCommandStates();
        EXPECT_FALSE(editor.IsCommandEnabled(command));
    }
}

TEST_F(EffectCommandFrame, ARefusedEffectCommandTakesAnEffectThereAwayOnceTheEditTabWasCompleted)
{
    DrawRectangle();
    ASSERT_EQ(-1, Run(kCmdDropShadow));
    ASSERT_TRUE(HasEffect(kCmdDropShadow));

    // Before the Edit tab was ever shown the refusal is explained, and the shadow stays.
    EXPECT_EQ(20, Run(kCmdDropShadow));
    EXPECT_STREQ(L"Shadow effect is already added", editor.LastExplanation().text);
    EXPECT_TRUE(HasEffect(kCmdDropShadow));

    // Once it was, the same command from another tab (a key, a menu) takes the shadow away as one step,
    // and explains nothing. (The balloon above showed the Effects tab.)
    editor.CompleteRibbonTab(kCmdEditTab);
    editor.ToolBar()->ShowTab(1);
    uint32_t before = Steps();
    EXPECT_EQ(-1, Run(kCmdDropShadow));
    EXPECT_FALSE(HasEffect(kCmdDropShadow));
    EXPECT_FALSE(PanelShown(kCmdDropShadow));
    EXPECT_EQ(before + 1, Steps());

    // While the Effects tab shows, a refused command is explained instead.
    ASSERT_EQ(-1, Run(kCmdInnerGlow));
    ASSERT_TRUE(HasEffect(kCmdInnerGlow));
    editor.ToolBar()->ShowTab(6);
    before = Steps();
    EXPECT_EQ(22, Run(kCmdInnerGlow));
    EXPECT_STREQ(L"Inner glow effect is already added", editor.LastExplanation().text);
    EXPECT_TRUE(HasEffect(kCmdInnerGlow));
    EXPECT_EQ(before, Steps());

    // Without a selected element the refusal is always explained.
    editor.ToolBar()->ShowTab(1);
    SendMessageW(window, WM_COMMAND, kCmdSelectNone, 0);
    EXPECT_EQ(6, Run(kCmdDropShadow));
    EXPECT_STREQ(L"Please select an element to start using Shadow Effect tool", editor.LastExplanation().text);
}

namespace {

// The frame without any option panel.
class NoEffectPanelFrame : public EffectCommandFrame {
protected:
    void SetUp() override
    {
        previousMaker = SetToolPanelMaker(nullptr);
        ToolFrameTest::SetUp();
    }
};

} // namespace

TEST_F(NoEffectPanelFrame, AnEffectWithoutItsPanelSaysItIsNotBuilt)
{
    DrawRectangle();
    const uint32_t before = Steps();
    EXPECT_EQ(-1, Run(kCmdDropShadow));
    EXPECT_STREQ(kCommandNotBuiltText, editor.LastHint());
    EXPECT_FALSE(HasEffect(kCmdDropShadow));
    EXPECT_EQ(before, Steps());
}
