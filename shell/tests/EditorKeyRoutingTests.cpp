// The editor's key routing on the frame: keys pressed reach the shortcut table, the brush-size step and
// the tool through HandleEditorKey.
#include "shell/EditorTools.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"

#include <gtest/gtest.h>

namespace {

int g_brushSteps = 0;
bool g_brushBigger = false;

void CountStep(EditorWindow&, bool bigger)
{
    ++g_brushSteps;
    g_brushBigger = bigger;
}

class EditorKeyRoutingTest : public shelltest::FrameTest {
protected:
    void SetUp() override
    {
        shelltest::FrameTest::SetUp();
        old = SetBrushSizeStepHook(CountStep);
        g_brushSteps = 0;
    }
    void TearDown() override
    {
        SetBrushSizeStepHook(old);
        shelltest::FrameTest::TearDown();
    }
    bool Press(WPARAM key) { return editor.TranslateKey(window, WM_KEYDOWN, key, 0); }

    BrushSizeStepHook old = nullptr;
};

TEST_F(EditorKeyRoutingTest, KeysReachTheShortcutsTheBrushStepOrNothing)
{
    // F1 without an element tool opens Help through the shortcut table.
    EXPECT_TRUE(Press(VK_F1));
    ASSERT_FALSE(editor.commands.empty());
    EXPECT_EQ(2097, editor.commands.back());
    // "]" steps the brush only while a stroke tool is chosen (picked here past the command's button test,
    // which the unseeded bar may refuse).
    editor.Tools()->Registry().SelectToolByKey(L"brush");
    ASSERT_STREQ(L"brush", editor.CurrentToolKey());
    EXPECT_TRUE(Press(VK_OEM_6));
    EXPECT_EQ(1, g_brushSteps);
    EXPECT_TRUE(g_brushBigger);
    editor.Tools()->Registry().SelectToolByKey(L"rectangle");
    ASSERT_STREQ(L"rectangle", editor.CurrentToolKey());
    const size_t sent = editor.commands.size();
    EXPECT_FALSE(Press(VK_OEM_6));
    EXPECT_EQ(1, g_brushSteps);
    // Arrow keys are taken without a command; an unknown key is left alone.
    EXPECT_TRUE(Press(VK_LEFT));
    EXPECT_FALSE(Press(VK_F7));
    EXPECT_EQ(sent, editor.commands.size());
}

} // namespace
