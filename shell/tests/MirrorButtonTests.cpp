// The Mirror button follows the rulers' centre guide: a guide removed from the ruler ends the mirror
// drawing and unchecks the button, one still shown keeps it checked.
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/EditorWindow.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/tests/SeededEditorFrame.h"
#include "shell/tests/ShellFrameFixture.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every switch of the command bar off but the Mirror button's.
const std::wstring g_mirrorSwitches = shelltest::RibbonSwitches({L"Mirrortool2"});

class MirrorButtonTest : public shelltest::ShownEditorTest {
protected:
    MirrorButtonTest() : ShownEditorTest(g_mirrorSwitches.c_str()) {}
};

TEST_F(MirrorButtonTest, RemovingTheCentreGuideUnchecksTheMirrorButton)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(nullptr, editor.CurrentDocument());
    ASSERT_TRUE(Rendered());
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(nullptr, bar);
    bar->SelectTab(kDrawingTab); // a tab's items are completed when it is first shown
    int tab = 0;
    int index = 0;
    ASSERT_TRUE(bar->FindItemById(tab, kCmdMirror, index));
    editor.MirrorCommand(true);
    ASSERT_TRUE(bar->IsCommandChecked(kCmdMirror));
    // Mirroring the other way moves the guide to the other ruler: the button stays checked.
    editor.MirrorCommand(false);
    EXPECT_TRUE(bar->IsCommandChecked(kCmdMirror));
    EXPECT_EQ(2, editor.Canvas()->MirrorAxis());
    // The guide dragged off its ruler: no mirror, no check.
    editor.CanvasArea()->HorizontalRuler().HideCenterGuide();
    EXPECT_FALSE(bar->IsCommandChecked(kCmdMirror));
    EXPECT_EQ(0, editor.Canvas()->MirrorAxis());
}

} // namespace
