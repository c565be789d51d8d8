// The shape option panels in the editor's side bar: a typed stroke width shapes the next rectangle, and
// with that rectangle selected a new width is applied to it as one undo step.
#include "shell/tests/ToolFrameFixture.h"

#include "document/history/UndoAction.h"
#include "document/project/Project.h"
#include "elements/RectangleElement.h"
#include "foundation/settings/LSettings.h"
#include "panels/ToolPanelMakers.h"
#include "panels/shapes/RectangleOptionsPanel.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelHost.h"

#include <gtest/gtest.h>

namespace {

class ShapePanelFrameTest : public ToolFrameTest {
protected:
    void BeforeFrame() override
    {
        // "Gkfm": Undo runs from its own button.
        WriteSettingString(L"Software", L"SVar", L"Gkfm");
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
    }
    void TearDown() override
    {
        ToolFrameTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    bool SettledFrame()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr;
        });
    }
    Project* CurrentProject() { return editor.CurrentDocument()->currentProject; }

    ToolPanelMaker previousMaker = nullptr;
};

} // namespace

TEST_F(ShapePanelFrameTest, PanelChangeAppliesToSelection)
{
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0); // the rectangle tool
    auto* panel = dynamic_cast<RectangleOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::Rectangle));
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, panel->Handle());
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    EXPECT_FALSE(panel->IsEditing());

    SetDlgItemTextW(panel->Handle(), kShapeStrokeEdit, L"12");
    PostDrag({{40, 40}, {80, 60}, {140, 100}});
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    ASSERT_TRUE(SettledFrame());
    auto* rectangle = dynamic_cast<RectangleElement*>(CurrentLayer()->elements);
    ASSERT_NE(nullptr, rectangle);
    EXPECT_EQ(12.0f, rectangle->GetProperties().strokeWidth);

    // The new rectangle is selected: the panel edits it and shows its values.
    EXPECT_TRUE(panel->IsEditing());
    EXPECT_EQ(12.0f, panel->StrokeWidth());
    const uint32_t steps = CurrentProject()->history.GetCount();
    SetDlgItemTextW(panel->Handle(), kShapeStrokeEdit, L"20");
    ASSERT_TRUE(SettledFrame());
    EXPECT_EQ(20.0f, rectangle->GetProperties().strokeWidth);
    EXPECT_EQ(steps + 1, CurrentProject()->history.GetCount());
    wchar_t name[kUndoNameSize] = {};
    if (UndoAction* action = CurrentProject()->history.GetAt(0))
        action->GetName(name);
    EXPECT_STREQ(L"Rectangle Modification", name);

    editor.UndoCommand();
    ASSERT_TRUE(SettledFrame());
    EXPECT_EQ(12.0f, rectangle->GetProperties().strokeWidth);
}
