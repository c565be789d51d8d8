// Changes to elements on the canvas through the editor: an edit tool's change, visibility and renaming
// are one undo step each (nothing for the same name), the right-click menu of a shape, and the ruler
// guides kept in the project.
#include "shell/tests/ShellFrameFixture.h"

#include "document/elements/Element.h"
#include "document/elements/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/ContextMenuShow.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "elements/ShapeEditTools.h"
#include "shell/EditorTools.h"
#include "tools/DragCreation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> g_menuIds;

int RecordMenu(HMENU menu, void*)
{
    g_menuIds.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        g_menuIds.push_back(static_cast<int>(GetMenuItemID(menu, i)));
    return 0;
}

class ElementChangeTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        shelltest::Pump();
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        ASSERT_NE(editor.CurrentDocument(), nullptr);
        ASSERT_TRUE(Settled());
        previousRecorder = SetContextMenuRecorderForTesting(RecordMenu, nullptr);
    }
    void TearDown() override
    {
        SetContextMenuRecorderForTesting(previousRecorder, nullptr);
        shelltest::CloseFrame(window);
        SettingsTestRoot::TearDown();
    }
    bool Settled()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        });
    }
    // Draws a shape (a rectangle by default) from (40, 40) to (140, 100) in canvas units; its tool is
    // current.
    Element* DrawShape(int command = 2289)
    {
        SendMessageW(window, WM_COMMAND, command, 0);
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 40, 40));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 140, 100));
        PostMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 140, 100));
        if (!shelltest::PumpUntil([this] { return Layer0() && Layer0()->elements; }))
            return nullptr;
        Settled();
        return Layer0()->elements;
    }
    Layer* Layer0() { return editor.Selection().CurrentLayer(); }
    Project* CurrentProject() { return editor.CurrentDocument()->currentProject; }
    std::wstring NewestStep()
    {
        wchar_t name[kUndoNameSize] = {};
        if (UndoAction* action = CurrentProject()->history.GetAt(0))
            action->GetName(name);
        return name;
    }
    LRESULT Notify(int code, WPARAM wparam, LPARAM lparam)
    {
        return SendMessageW(editor.CanvasArea()->Handle(), WM_APP_NOTIFY_BASE + code, wparam, lparam);
    }

    EditorWindow editor;
    HWND window = nullptr;
    ContextMenuRecorder previousRecorder = nullptr;
};

} // namespace

TEST_F(ElementChangeTest, AnEditToolsChangeIsOneStepAndSetsTheLastShapeSize)
{
    Element* element = DrawShape(2063); // an ellipse
    ASSERT_NE(nullptr, element);
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    const uint32_t before = CurrentProject()->history.GetCount();
    // The box the shape tools edit, and the tool's bounds.
    auto* shapeTool = dynamic_cast<BoxShapeEditTool*>(tool);
    ASSERT_NE(nullptr, shapeTool);
    shapeTool->SetBox(40, 40, 240, 190, false);
    tool->SetBounds(LRectF{40, 40, 240, 190}, false);
    Notify(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Ellipse Modification", NewestStep());
    EXPECT_NEAR(200.0f, editor.Tools()->Creator().lastShapeWidth, 1.0f);
    EXPECT_NEAR(150.0f, editor.Tools()->Creator().lastShapeHeight, 1.0f);

    // A tool the canvas does not hold changes nothing.
    Tool stranger;
    Notify(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(&stranger), 1);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
}

TEST_F(ElementChangeTest, VisibilityAndRenamingAreStepsAndTheSameNameRecordsNothing)
{
    Element* element = DrawShape();
    ASSERT_NE(nullptr, element);
    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(88, reinterpret_cast<WPARAM>(element), 0);
    EXPECT_FALSE(element->visible);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Element visibility update", NewestStep());
    Notify(88, reinterpret_cast<WPARAM>(element), 0);
    EXPECT_TRUE(element->visible);

    const std::wstring same = element->name;
    Notify(127, reinterpret_cast<WPARAM>(element), reinterpret_cast<LPARAM>(same.c_str()));
    EXPECT_EQ(before + 2, CurrentProject()->history.GetCount());
    Notify(127, reinterpret_cast<WPARAM>(element), reinterpret_cast<LPARAM>(L"Roof"));
    EXPECT_STREQ(L"Roof", element->name);
    EXPECT_EQ(before + 3, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Change element display name", NewestStep());
    // An element that is not the project's is left alone.
    Notify(88, reinterpret_cast<WPARAM>(&same), 0);
    EXPECT_EQ(before + 3, CurrentProject()->history.GetCount());
}

TEST_F(ElementChangeTest, RightClickOnAShapeShowsItsMenu)
{
    ASSERT_NE(nullptr, DrawShape());
    SendMessageW(window, WM_COMMAND, 2057, 0); // Select
    const HWND view = editor.Canvas()->Handle();
    g_menuIds.clear();
    SendMessageW(view, WM_RBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 90, 70));
    ASSERT_FALSE(g_menuIds.empty());
    EXPECT_EQ(2038, g_menuIds.front());                                              // Delete
    EXPECT_NE(g_menuIds.end(), std::find(g_menuIds.begin(), g_menuIds.end(), 2106)); // Add Text To Path
    EXPECT_EQ(2053, g_menuIds.back());                                               // Crop
}

TEST_F(ElementChangeTest, RulerGuidesAreKeptInTheProjectAndComeBackWithIt)
{
    RulerWindow& top = editor.CanvasArea()->HorizontalRuler();
    top.SetGuides({30.0f, 120.0f});
    Notify(60, 1, 1);
    std::vector<float> stored;
    for (const ProjectGuide* guide = CurrentProject()->verticalGuides; guide; guide = guide->next)
        stored.push_back(guide->position);
    EXPECT_EQ((std::vector<float>{30.0f, 120.0f}), stored);
    // The canvas snaps to the rulers' guides.
    EXPECT_EQ((std::vector<float>{30.0f, 120.0f}), editor.Canvas()->VerticalGuides());

    // Another project has none; back at the first its guides return to the ruler.
    ProjectDocument* first = editor.CurrentDocument();
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(top.GuidePositions().empty());
    Notify(31, reinterpret_cast<WPARAM>(first), 0);
    ASSERT_TRUE(Settled());
    EXPECT_EQ((std::vector<float>{30.0f, 120.0f}), top.GuidePositions());
}

TEST_F(ElementChangeTest, PanelSettingsApplyToTheSelectedShapeAsOneStep)
{
    Element* element = DrawShape(2063); // an ellipse
    ASSERT_NE(nullptr, element);
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    editor.Tools()->Creator().lastShapeWidth = 0.0f;
    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(15, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Ellipse Modification", NewestStep());
    EXPECT_GT(editor.Tools()->Creator().lastShapeWidth, 0.0f);
    // A locked layer takes nothing.
    Layer0()->locked = true;
    Notify(15, reinterpret_cast<WPARAM>(editor.Canvas()->CurrentTool()), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    Layer0()->locked = false;
}

TEST_F(ElementChangeTest, TheEndOfAStrokeBurstRendersOnlyAfterErasing)
{
    ASSERT_NE(nullptr, DrawShape());
    const uint32_t steps = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyBurstEnded, 1, 0);
    EXPECT_EQ(nullptr, editor.Cycle()->Jobs());
    EXPECT_FALSE(editor.Cycle()->IsRenderRunning());
    Notify(kCanvasNotifyBurstEnded, 1, 1);
    EXPECT_TRUE(editor.Cycle()->Jobs() != nullptr || editor.Cycle()->IsRenderRunning());
    EXPECT_EQ(steps, CurrentProject()->history.GetCount());
    Settled();
}
