// Expand Selection and Contract (Shrink) Selection: the prompt's wording and largest amount, and the
// commands on the real frame with an area selection on the canvas.
#include "shell/tests/SeededEditorFrame.h"

#include "document/bases/Tool.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "shell/EditorWindow.h"
#include "shell/commands/SelectionAdjustPrompt.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SelectionAdjustPrompt, WordingAndLargestAmount)
{
    const struct {
        bool expand;
        LRectF bounds;
        bool shortPrompts;
        bool shrinkWording;
        bool outside;
        const wchar_t* title;
        const wchar_t* prompt;
        int32_t maximum;
    } cases[] = {
            // Expand: the room to the nearest edge (left 10, top 20, right 90, bottom 40) less one pixel.
            {true, {10, 20, 100, 60}, true, false, false, L"Expand Selection", L"Expand selection by: ", 9},
            {true,
             {30, 25, 180, 95.4f},
             false,
             false,
             false,
             L"Expand Selection",
             L"How many pixels do you wish to expand the selection by?",
             4},
            // Touching or crossing an edge: the message instead of the dialog.
            {true, {0, 20, 100, 60}, true, false, true, L"Expand Selection", nullptr, 0},
            {true, {10, 20, 200, 60}, true, false, true, L"Expand Selection", nullptr, 0},
            {true, {10, -5, 100, 60}, true, false, true, L"Expand Selection", nullptr, 0},
            // A selection one pixel from the edge may grow by nothing.
            {true, {1, 1, 199, 99}, true, false, false, L"Expand Selection", L"Expand selection by: ", 0},
            // Shrinking: half the smaller side less 2, rounded; "Rtei" says Shrink.
            {false, {10, 20, 110, 60}, true, false, false, L"Contract Selection", L"Contract selection by: ", 18},
            {false,
             {10, 20, 110, 60},
             false,
             false,
             false,
             L"Contract Selection",
             L"How many pixels do you wish to contract the selection by?",
             18},
            {false, {0, 0, 9, 300}, true, true, false, L"Shrink Selection", L"Shrink selection by: ", 3},
            {false,
             {0, 0, 300, 7},
             false,
             true,
             false,
             L"Shrink Selection",
             L"How many pixels do you wish to shrink the selection by?",
             2},
            // Too small to shrink at all.
            {false, {0, 0, 3, 3}, true, true, false, L"Shrink Selection", L"Shrink selection by: ", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.title << " " << row.bounds.left << "," << row.bounds.top);
        const SelectionAdjustPrompt prompt =
                MakeSelectionAdjustPrompt(row.expand, row.bounds, 200.0f, 100.0f, row.shortPrompts, row.shrinkWording);
        EXPECT_EQ(prompt.outsideCanvas, row.outside);
        EXPECT_STREQ(prompt.title, row.title);
        if (row.outside)
            continue;
        EXPECT_STREQ(prompt.prompt, row.prompt);
        EXPECT_EQ(prompt.maximum, row.maximum);
    }
}

// An area selection of the canvas: fixed bounds (none when empty) and the amounts it was changed by.
class TestAreaSelection : public Tool, public AreaSelectionAccess {
public:
    TestAreaSelection(const LRectF& area, bool hasArea) : Tool(L"selectionwidget"), m_area(area), m_hasArea(hasArea)
    {
        kind = kSelectionWidgetKind;
    }
    bool GetSelectionBounds(LRectF& bounds) const override
    {
        if (m_hasArea)
            bounds = m_area;
        return m_hasArea;
    }
    bool IsSelectionInverted() const override { return inverted; }
    void ExpandSelection(int32_t pixels) override { changes.push_back(pixels); }
    void ContractSelection(int32_t pixels) override { changes.push_back(-pixels); }
    void SetFromImage(LImage&) override {}
    void CopySelectionTo(AreaSelectionAccess&) const override {}

    bool inverted = false;
    std::vector<int32_t> changes;

private:
    LRectF m_area;
    bool m_hasArea;
};

// The editor with its amount dialog and its messages answered by the test.
class PromptEditor : public EditorWindow {
public:
    struct Asked {
        std::wstring title;
        std::wstring prompt;
        int32_t maximum;
    };
    std::vector<Asked> asked;
    std::vector<std::wstring> messages;
    int32_t answer = 0; // below 0: Cancel

protected:
    bool AskPixelAmount(const wchar_t* title, const wchar_t* prompt, int32_t maximum, int32_t& amount) override
    {
        asked.push_back({title, prompt, maximum});
        if (answer < 0)
            return false;
        amount = answer;
        return true;
    }
    void ShowDocumentMessage(HWND, const wchar_t* text, const wchar_t* title) override
    {
        messages.push_back(std::wstring(title) + L": " + text);
    }
};

class SelectionCommandTest : public shelltest::SeededFrameTest<PromptEditor> {
protected:
    void SetUp() override
    {
        SeededFrameTest::SetUp();
        Build(shelltest::RibbonSwitches({L"W4dh"}));
    }
    void Command(int id)
    {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        editor.CloseBalloon();
    }
    // A new project with the area selection as the canvas's widget.
    TestAreaSelection* ProjectWithSelection(const LRectF& area, bool hasArea = true)
    {
        Command(kCmdNewProject);
        auto* widget = new TestAreaSelection(area, hasArea);
        editor.Canvas()->SetToolWidget(widget);
        editor.RefreshCommandStates();
        return widget;
    }
    bool MenuEnabled(int command)
    {
        return (GetMenuState(editor.GetMenu(), static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) == 0;
    }
};

TEST_F(SelectionCommandTest, ExpandAndContractAskTheirAmountAndChangeTheSelection)
{
    TestAreaSelection* area = ProjectWithSelection(LRectF{10, 20, 110, 60});
    ASSERT_NE(editor.CurrentDocument(), nullptr);
    EXPECT_TRUE(MenuEnabled(kCmdContractSelection));
    EXPECT_TRUE(MenuEnabled(kCmdExpandSelection));
    editor.answer = 5;
    Command(kCmdExpandSelection);
    editor.answer = 3;
    Command(kCmdContractSelection);
    editor.answer = -1; // cancelled: nothing changes
    Command(kCmdExpandSelection);
    ASSERT_EQ(editor.asked.size(), 3u);
    EXPECT_EQ(editor.asked[0].title, L"Expand Selection");
    EXPECT_EQ(editor.asked[0].prompt, L"Expand selection by: ");
    EXPECT_EQ(editor.asked[0].maximum, 9);
    EXPECT_EQ(editor.asked[1].title, L"Contract Selection");
    EXPECT_EQ(editor.asked[1].prompt, L"Contract selection by: ");
    EXPECT_EQ(editor.asked[1].maximum, 18);
    EXPECT_EQ(area->changes, (std::vector<int32_t>{5, -3}));
    EXPECT_TRUE(editor.messages.empty());
}

TEST_F(SelectionCommandTest, ExpandAtTheCanvasEdgeSaysSoInsteadOfAsking)
{
    TestAreaSelection* area = ProjectWithSelection(LRectF{0, 20, 110, 60});
    Command(kCmdExpandSelection);
    EXPECT_TRUE(editor.asked.empty());
    EXPECT_TRUE(area->changes.empty());
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0], std::wstring(L"Expand Selection: ") + kExpandOutsideCanvasText);
}

TEST_F(SelectionCommandTest, WithoutAnAreaNothingIsAskedAndTheAreaCommandsExplainInTheCanvas)
{
    // No area selection at all.
    Command(kCmdNewProject);
    editor.RefreshCommandStates();
    Command(kCmdExpandSelection);
    EXPECT_TRUE(editor.asked.empty());
    EXPECT_FALSE(MenuEnabled(kCmdExpandSelection));
    // An area selection tool without an outline: greyed, and Select Inverse asks for a selection over
    // the canvas.
    TestAreaSelection* area = ProjectWithSelection(LRectF{10, 20, 110, 60}, false);
    EXPECT_FALSE(MenuEnabled(kCmdContractSelection));
    Command(kCmdContractSelection);
    EXPECT_TRUE(editor.asked.empty());
    Command(kCmdSelectInverse);
    EXPECT_EQ(editor.LastExplanation().condition, 8);
    EXPECT_TRUE(editor.LastExplanation().overCanvas);
    EXPECT_STREQ(editor.LastExplanation().text,
                 L"Please make a selection in the canvas to start using Inverse Selection tool");
    // An inverted selection checks Select Inverse.
    area->inverted = true;
    editor.UpdateToolButtons(-1);
    ASSERT_NE(editor.ToolBar(), nullptr);
    EXPECT_TRUE(editor.ToolBar()->IsCommandChecked(kCmdSelectInverse));
}

} // namespace
