// The freehand option panels in the editor frame: the chosen tool's panel shows, its values shape the
// next stroke, and a selected stroke shows its own values and takes a change as one undo step.
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Project.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/StrokeEditTool.h"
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
    const BrushStroke* NewestBrushStroke() { return dynamic_cast<const BrushStroke*>(NewestElement()); }
    void TypeSize(StrokeOptionsPanel& panel, const wchar_t* text)
    {
        SetDlgItemTextW(panel.Handle(), kStrokeSizeSpin + 1, text);
        shelltest::Pump();
    }
    // The tool of the element, the canvas's own when it has one, else one made from the element.
    Tool* ToolFor(Element* element)
    {
        for (Tool* listed = editor.Canvas()->ElementTools(); listed; listed = listed->next)
            if (listed->IsForElement(element))
                return listed;
        return element->CreateEditTool();
    }
    Element* NewestElement()
    {
        Element* last = CurrentLayer() ? CurrentLayer()->elements : nullptr;
        while (last && last->next)
            last = last->next;
        return last;
    }
    ToolPanelMaker previousMaker = nullptr;
};

// The size and line-editing flag of a painted stroke's record, whatever its kind.
struct PaintedStrokeValues {
    bool found = false;
    float size = 0.0f;
    uint8_t lineEditing = 0;
};

template <typename Stroke>
PaintedStrokeValues ValuesOf(const Element* element)
{
    const auto* stroke = dynamic_cast<const Stroke*>(element);
    if (!stroke)
        return {};
    const auto record = stroke->GetProperties();
    return {true, record.size, record.lineEditing};
}

struct PaintedKind {
    const wchar_t* key;
    ToolPanel panel;
    PaintedStrokeValues (*values)(const Element*);
};

const PaintedKind kPaintedKinds[] = {
        {L"pencil", ToolPanel::Pencil, ValuesOf<PencilStroke>},
        {L"brush", ToolPanel::Brush, ValuesOf<BrushStroke>},
        {L"marker", ToolPanel::Marker, ValuesOf<MarkerStroke>},
        {L"crayon", ToolPanel::Crayon, ValuesOf<CrayonStroke>},
        {L"spray", ToolPanel::Spray, ValuesOf<SprayPaintStroke>},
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
    Tool* tool = ToolFor(const_cast<BrushStroke*>(stroke));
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

// Each painted kind: its selected stroke fills the panel, a typed size and "Allow line editing" are
// one step each, and the stroke's edit tool, which stays selected, shows the anchors at once.
TEST_F(StrokePanelFrameTest, EachPaintedPanelEditsItsSelectedStrokeAndItsEditToolFollows)
{
    float top = 40.0f;
    for (const PaintedKind& kind : kPaintedKinds) {
        top += 90.0f; // each stroke apart from the others
        SCOPED_TRACE(testing::Message() << kind.key);
        editor.Tools()->Registry().SelectToolByKey(kind.key);
        auto* panel = dynamic_cast<StrokeOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(kind.panel));
        ASSERT_NE(nullptr, panel);
        TypeSize(*panel, L"24");
        const uint32_t before = CountElements();
        PostDrag({{60, top}, {120, top + 30}, {200, top + 10}, {260, top + 60}});
        ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
        Element* element = NewestElement();
        ASSERT_TRUE(kind.values(element).found);
        EXPECT_FLOAT_EQ(24.0f, kind.values(element).size);
        editor.Tools()->TakeDeferredCommit();

        // Selected: the panel shows the stroke's size, not the 9 typed for the tool.
        TypeSize(*panel, L"9");
        ASSERT_TRUE(editor.Tools()->Registry().SelectElement(ToolFor(element), false));
        shelltest::Pump();
        auto* tool = dynamic_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool());
        ASSERT_NE(nullptr, tool);
        editor.TakeSettingsFromElement(tool);
        EXPECT_FLOAT_EQ(24.0f, panel->Size());
        EXPECT_FALSE(panel->LineEditing());

        Project* project = editor.CurrentDocument()->currentProject;
        const uint32_t steps = project->history.GetCount();
        TypeSize(*panel, L"30");
        ASSERT_TRUE(shelltest::PumpUntil([&] { return project->history.GetCount() == steps + 1; }));
        EXPECT_FLOAT_EQ(30.0f, kind.values(element).size);
        EXPECT_EQ(30u, tool->strokeWidth);

        SendMessageW(panel->Handle(), WM_COMMAND, MAKEWPARAM(kStrokeLineEditingCheck, BN_CLICKED), 0);
        ASSERT_TRUE(shelltest::PumpUntil([&] { return project->history.GetCount() == steps + 2; }));
        EXPECT_EQ(1, kind.values(element).lineEditing);
        EXPECT_FLOAT_EQ(30.0f, kind.values(element).size);
        EXPECT_EQ(tool, editor.Canvas()->GetActiveTool());
        EXPECT_TRUE(tool->pointEditMode);
        EXPECT_GE(tool->anchors.GetPointCount(), 2u);

        editor.UndoCommand();
        editor.UndoCommand();
        shelltest::Pump();
        EXPECT_FLOAT_EQ(24.0f, kind.values(element).size);
        EXPECT_EQ(0, kind.values(element).lineEditing);
        editor.Tools()->Registry().DeselectTool();
        shelltest::Pump();
    }
}
