// The editor's commands that the canvas area carries out on its panels: "Display Info Panel" and the
// pen nibs of the drawing-tools menu.
#include "shell/tests/ToolFrameFixture.h"

#include "elements/freehand/PenProperties.h"
#include "foundation/settings/LSettings.h"
#include "panels/ToolPanelMakers.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "ui/panels/OptionPanel.h"

#include <gtest/gtest.h>

namespace {

// An Information panel without content of its own (its panel comes later), for the host to expand or collapse.
class InformationStandIn : public OptionPanel {
public:
    InformationStandIn() : OptionPanel(kInformationPanelId, L"Information", 0) {}
    void PrepareContent() override {}
    void LayoutContent(int, int, int, int) override {}
};

ToolPanelMaker g_optionPanelMaker = nullptr;

OptionPanel* MakePanelOrInformation(const ToolPanelRow& row, ToolPanelHost& host)
{
    if (row.panelId == kInformationPanelId)
        return new InformationStandIn();
    return g_optionPanelMaker ? g_optionPanelMaker(row, host) : nullptr;
}

// The frame with the real option panels and an Information panel.
class CanvasAreaCommandTest : public ToolFrameTest {
protected:
    void SetUp() override
    {
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        g_optionPanelMaker = GetToolPanelMaker();
        SetToolPanelMaker(MakePanelOrInformation);
        ToolFrameTest::SetUp();
    }
    void TearDown() override
    {
        ToolFrameTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    ToolPanelMaker previousMaker = nullptr;
};

TEST_F(CanvasAreaCommandTest, DisplayInfoPanelExpandsOrCollapsesTheInformationPanelAndKeepsTheChoice)
{
    OptionPanel* info = editor.Tools()->PanelHost()->GetPanel(ToolPanel::Information);
    ASSERT_NE(nullptr, info);
    for (bool on : {true, false}) {
        SendMessageW(window, WM_COMMAND, kCmdDisplayInfoPanel, 0);
        EXPECT_EQ(on ? 1 : 0, ReadSettingInt(L"Settings", L"EnableInfoPanel", -1));
        EXPECT_EQ(!on, info->IsCollapsed());
        EXPECT_EQ(on, (GetMenuState(editor.GetMenu(), kCmdDisplayInfoPanel, MF_BYCOMMAND) & MF_CHECKED) != 0);
    }
}

TEST_F(CanvasAreaCommandTest, PenNibCommandsChooseThePenWithTheNibOfTheirName)
{
    const struct {
        int command;
        int32_t penType;
    } cases[] = {{kCmdPenNibCalligraphy1, kPenCalligraphy2},
                 {kCmdPenNibCalligraphy2, kPenCalligraphy1},
                 {kCmdPenNibPlain, kPenPlain}};
    ToolPanelAccess* pen = editor.Tools()->PanelHost()->Access(ToolPanel::Pen);
    ASSERT_NE(nullptr, pen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SendMessageW(window, WM_COMMAND, c.command, 0);
        EXPECT_STREQ(L"pen", editor.CurrentToolKey());
        EXPECT_EQ(c.penType, pen->PenType());
    }
}

} // namespace
