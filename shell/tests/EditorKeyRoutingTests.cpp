// The editor's key routing on the frame: keys pressed reach the shortcut table, the brush-size step and
// the tool through HandleEditorKey.
#include "document/bases/Tool.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/ApplicationRun.h"
#include "shell/EditorTools.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"
#include "testsupport/TestElementKind.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/window/HelpTopics.h"

#include <gtest/gtest.h>

namespace {

int g_brushSteps = 0;
bool g_brushBigger = false;
int g_helpTopicsAsked = 0;

void CountHelpTopic(const wchar_t*)
{
    ++g_helpTopicsAsked;
}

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
    EXPECT_EQ(kCmdHelpButton, editor.commands.back());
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

// A tool that counts the released keys it is given and takes them.
class ReleaseCountingTool : public Tool {
public:
    bool OnKeyUp(int key, bool& needsRedraw, bool& changedOut) override
    {
        needsRedraw = changedOut = false;
        released.push_back(key);
        return true;
    }
    std::vector<int> released;
};

TEST_F(EditorKeyRoutingTest, ReleasedKeysReachTheCanvasToolAndStillGoToTheirWindow)
{
    TestElement element;
    auto* tool = new ReleaseCountingTool();
    tool->element = &element;
    tool->SetBounds(LRectF{10, 10, 40, 40}, true);
    editor.Canvas()->AttachTool(tool, true);
    ASSERT_EQ(tool, editor.Canvas()->CurrentTool());
    EXPECT_FALSE(editor.TranslateKey(window, WM_KEYUP, VK_LEFT, 0));
    EXPECT_FALSE(editor.TranslateKey(window, WM_SYSKEYUP, VK_MENU, 0));
    EXPECT_EQ((std::vector<int>{VK_LEFT, VK_MENU}), tool->released);
    // A press is not a release.
    editor.TranslateKey(window, WM_KEYDOWN, VK_F7, 0);
    EXPECT_EQ(2u, tool->released.size());
    editor.Canvas()->ClearTools();
}

// The frame whose Select tab holds the Hand button.
class HandButtonTest : public shelltest::ShownEditorTest {
protected:
    HandButtonTest() : ShownEditorTest(L"BnxbXdfk") {}
};

TEST_F(HandButtonTest, SpacePanningAndAltOnTheCanvasShowOnTheCommandBar)
{
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(nullptr, bar);
    HWND area = editor.CanvasArea()->Handle();
    // The Hand button follows panning only while its tab is shown.
    bar->SelectTab(0);
    SendMessageW(area, WM_APP_NOTIFY_BASE + kCanvasNotifyPan, 1, 0);
    EXPECT_FALSE(bar->IsCommandChecked(kCmdHandTool));
    bar->SelectTab(kSelectTab);
    SendMessageW(area, WM_APP_NOTIFY_BASE + kCanvasNotifyPan, 1, 0);
    EXPECT_TRUE(bar->IsCommandChecked(kCmdHandTool));
    SendMessageW(area, WM_APP_NOTIFY_BASE + kCanvasNotifyPan, 0, 0);
    EXPECT_FALSE(bar->IsCommandChecked(kCmdHandTool));
    // Alt pressed shows the key tips; released without Alt held they go.
    SendMessageW(area, WM_APP_NOTIFY_BASE + kCanvasNotifyAltKey, 1, 0);
    EXPECT_EQ(1, bar->AltMenuState());
    SendMessageW(area, WM_APP_NOTIFY_BASE + kCanvasNotifyAltKey, 0, 0);
    EXPECT_EQ(0, bar->AltMenuState());
}

} // namespace

TEST_F(EditorKeyRoutingTest, TheHelpRequestOfATakenF1IsNotHandledAgain)
{
    // The window manager posts its help request (WM_KEYF1) after the F1 press; the press already
    // opened Help through the shortcut table.
    const LHelpTopicOpener before = InstallHelpTopicOpener(CountHelpTopic);
    g_helpTopicsAsked = 0;
    MSG press = {window, WM_KEYDOWN, VK_F1, 0, 0, {}};
    ProcessLoopMessage(editor, press);
    ASSERT_FALSE(editor.commands.empty());
    EXPECT_EQ(kCmdHelpButton, editor.commands.back());
    const int asked = g_helpTopicsAsked;
    MSG request = {window, 0x004D, 0, 0, 0, {}};
    ProcessLoopMessage(editor, request);
    EXPECT_EQ(asked, g_helpTopicsAsked);
    // A help request of its own still asks for help.
    ProcessLoopMessage(editor, request);
    EXPECT_EQ(asked + 1, g_helpTopicsAsked);
    InstallHelpTopicOpener(before);
}
