// The freehand option panels in the editor frame: the chosen tool's panel shows, its values shape the
// next stroke, and a selected stroke shows its own values and takes a change as one undo step.
#include "shell/tests/ToolFrameFixture.h"

#include "document/elements/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Project.h"
#include "elements/freehand/PaintedStrokes.h"
#include "panels/ToolPanelMakers.h"
#include "panels/strokes/PaintedStrokePanels.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelHost.h"

#include <commctrl.h>

namespace {

class StrokePanelFrameTest : public ToolFrameTest {
protected:
    void SetUp() override
    {
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        ToolFrameTest::SetUp();
    }
    void TearDown() override
    {
        ToolFrameTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    BrushOptionsPanel* BrushPanel()
    {
        return dynamic_cast<BrushOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::Brush));
    }
    const BrushStroke* NewestBrushStroke()
    {
        const Element* last = CurrentLayer() ? CurrentLayer()->elements : nullptr;
        while (last && last->next)
            last = last->next;
        return dynamic_cast<const BrushStroke*>(last);
    }
    void TypeSize(StrokeOptionsPanel& panel, const wchar_t* text)
    {
        SetDlgItemTextW(panel.Handle(), kStrokeSizeSpin + 1, text);
        shelltest::Pump();
    }
    ToolPanelMaker previousMaker = nullptr;
};

} // namespace

TEST_F(StrokePanelFrameTest, BrushPanelShapesTheNextStrokeAndEditsTheSelectedOneInOneStep)
{
    editor.Tools()->Registry().SelectToolByKey(L"brush");
    BrushOptionsPanel* panel = BrushPanel();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(panel, editor.Tools()->PanelHost()->CurrentPanel());
    EXPECT_TRUE(panel->IsPanelVisible());

    // Size 24 and density 50 % before the drag: the stroke has them.
    TypeSize(*panel, L"24");
    HWND density = GetDlgItem(panel->Handle(), kStrokeDensitySlider);
    SendMessageW(panel->Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 50), reinterpret_cast<LPARAM>(density));
    SendMessageW(panel->Handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(density));
    shelltest::Pump();
    EXPECT_FLOAT_EQ(24.0f, editor.Canvas()->BrushDiameter());
    const uint32_t before = CountElements();
    PostDrag({{60, 60}, {120, 90}, {200, 70}, {260, 120}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
    const BrushStroke* stroke = NewestBrushStroke();
    ASSERT_NE(nullptr, stroke);
    EXPECT_FLOAT_EQ(24.0f, stroke->GetProperties().size);
    EXPECT_EQ(128, stroke->GetProperties().alpha);
    editor.Tools()->TakeDeferredCommit();

    // Another size on the panel, then the stroke selected: the panel shows the stroke's 24.
    TypeSize(*panel, L"9");
    Tool* tool = nullptr;
    for (Tool* listed = editor.Canvas()->ElementTools(); listed; listed = listed->next)
        if (listed->IsForElement(stroke))
            tool = listed;
    if (!tool)
        tool = const_cast<BrushStroke*>(stroke)->CreateEditTool();
    ASSERT_NE(nullptr, tool);
    ASSERT_TRUE(editor.Tools()->Registry().SelectElement(tool, false));
    shelltest::Pump();
    editor.TakeSettingsFromElement(editor.Canvas()->GetActiveTool());
    EXPECT_FLOAT_EQ(24.0f, panel->Size());

    // 30 typed: one step; undone, the stroke is 24 again.
    Project* project = editor.CurrentDocument()->currentProject;
    const uint32_t steps = project->history.GetCount();
    TypeSize(*panel, L"30");
    ASSERT_TRUE(shelltest::PumpUntil([&] { return project->history.GetCount() == steps + 1; }));
    EXPECT_FLOAT_EQ(30.0f, NewestBrushStroke()->GetProperties().size);
    EXPECT_EQ(128, NewestBrushStroke()->GetProperties().alpha);
    editor.UndoCommand();
    shelltest::Pump();
    EXPECT_FLOAT_EQ(24.0f, NewestBrushStroke()->GetProperties().size);
}
