// The drawing tools on the editor frame: the tool commands choose the tool key, and a drag on the canvas
// leaves the new shape on the current layer, selected, as one undo step.
#include "shell/tests/ToolFrameFixture.h"

#include "document/elements/Element.h"
#include "document/elements/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(ToolFrameTest, ToolCommandsChooseTheKeyAndTheMode)
{
    CanvasView* canvas = editor.Canvas();
    const struct {
        int command;
        const wchar_t* key;
        CanvasMode mode;
    } cases[] = {{2289, L"rectangle", CanvasMode::Box},
                 {2054, L"line", CanvasMode::Line},
                 {2111, L"circle", CanvasMode::Circle},
                 {2057, L"", CanvasMode::Select}};
    for (const auto& row : cases) {
        SendMessageW(window, WM_COMMAND, row.command, 0);
        EXPECT_STREQ(editor.CurrentToolKey(), row.key);
        EXPECT_EQ(canvas->DrawingMode(), row.mode);
    }
    // The tool keys of the keyboard: "a" the rectangle, "l" the line.
    SetFocus(canvas->Handle());
    MSG key = {window, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(editor.TranslateKey(window, key.message, key.wParam, key.lParam));
    shelltest::Pump();
    EXPECT_STREQ(editor.CurrentToolKey(), L"rectangle");
    const struct {
        WPARAM key;
        const wchar_t* tool;
    } keys[] = {{'L', L"line"}, {'S', L"star"}, {'B', L"bubble"}, {'N', L"polygon"}, {'O', L"circle"}};
    for (const auto& row : keys) {
        EXPECT_TRUE(editor.TranslateKey(window, WM_KEYDOWN, row.key, 0));
        shelltest::Pump();
        EXPECT_STREQ(editor.CurrentToolKey(), row.tool);
    }
}

TEST_F(ToolFrameTest, DragCreatesSelectedRectangle)
{
    SendMessageW(window, WM_COMMAND, 2289, 0);
    CanvasView* canvas = editor.Canvas();
    const HWND view = canvas->Handle();
    ASSERT_NE(view, nullptr);
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(40, 40));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(80, 60));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(140, 100));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(140, 100));
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CurrentLayer() && CurrentLayer()->elements; }));
    Element* element = CurrentLayer()->elements;
    EXPECT_EQ(element->next, nullptr);
    EXPECT_STREQ(element->GetTypeKey(), L"rectangle");
    // Its tool is current and the set holds it alone.
    ASSERT_NE(canvas->CurrentTool(), nullptr);
    EXPECT_TRUE(canvas->CurrentTool()->IsForElement(element));
    EXPECT_EQ(editor.Selection().CountSelected(), 1u);
    EXPECT_TRUE(editor.Selection().IsSelected(element));
    // One undo step.
    Project* project = editor.CurrentDocument()->currentProject;
    ASSERT_EQ(project->history.GetCount(), 1u);
    wchar_t name[kUndoNameSize] = {};
    project->history.GetAt(0)->GetName(name);
    EXPECT_STREQ(name, L"Rectangle Creation");
    // The box: the press and release points at the zoom, on pixel centres.
    LRectF bounds = {0, 0, 0, 0};
    canvas->CurrentTool()->GetBox(bounds);
    EXPECT_NEAR(bounds.left, 40.0f, 2.0f / canvas->Zoom());
    EXPECT_NEAR(bounds.right, 140.0f, 2.0f / canvas->Zoom());
}

TEST_F(ToolFrameTest, DragsMakeStarsBubblesAndPolygons)
{
    const struct {
        WPARAM command;
        const wchar_t* kind;
        int left; // each away from the ones before, whose tools (and a stroke's grab band) would take the press
    } tools[] = {{2112, L"star", 40}, {2113, L"bubble", 260}, {2064, L"polygon", 480}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.kind);
        SendMessageW(window, WM_COMMAND, tool.command, 0);
        const HWND view = editor.Canvas()->Handle();
        ASSERT_NE(view, nullptr);
        const auto count = [this] {
            int n = 0;
            for (Element* e = CurrentLayer() ? CurrentLayer()->elements : nullptr; e; e = e->next)
                ++n;
            return n;
        };
        const int before = count();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(tool.left, 40));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(tool.left + 40, 60));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(tool.left + 100, 100));
        PostMessageW(view, WM_LBUTTONUP, 0, AtPage(tool.left + 100, 100));
        ASSERT_TRUE(shelltest::PumpUntil([&count, before] { return count() == before + 1; }));
        Element* last = CurrentLayer()->elements;
        while (last->next)
            last = last->next;
        EXPECT_STREQ(last->GetTypeKey(), tool.kind);
        LRectF bounds = {0, 0, 0, 0};
        last->GetBounds(bounds);
        EXPECT_NEAR(bounds.left, tool.left, 4.0f / editor.Canvas()->Zoom() + 2.0f);
        EXPECT_NEAR(bounds.right, tool.left + 100.0f, 4.0f / editor.Canvas()->Zoom() + 2.0f);
    }
}

TEST_F(ToolFrameTest, ALockedLayerSaysSoAndTakesNothing)
{
    SendMessageW(window, WM_COMMAND, 2289, 0);
    ASSERT_NE(CurrentLayer(), nullptr);
    CurrentLayer()->locked = true;
    const HWND view = editor.Canvas()->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(40, 40));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(140, 100));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(140, 100));
    ASSERT_TRUE(shelltest::PumpUntil([this] { return editor.Tools()->LastMessage() != nullptr; }));
    EXPECT_STREQ(editor.Tools()->LastMessage(), L"The current layer is locked and cannot be modified.");
    EXPECT_EQ(CurrentLayer()->elements, nullptr);
    EXPECT_EQ(editor.CurrentDocument()->currentProject->history.GetCount(), 0u);
}

TEST_F(ToolFrameTest, CropDragsReachTheEditorAndCreateNothingYet)
{
    CanvasView* canvas = editor.Canvas();
    SendMessageW(window, WM_COMMAND, 2053, 0);
    ASSERT_EQ(canvas->DrawingMode(), CanvasMode::Crop);
    PostDrag({{60, 60}, {90, 80}, {130, 120}});
    shelltest::Pump();
    ASSERT_TRUE(shelltest::PumpUntil([canvas] { return canvas->HandOffs().Count() == 0; }));
    // The crop frame was handed over and freed; no element and no undo step came of it.
    EXPECT_EQ(CurrentLayer()->elements, nullptr);
    EXPECT_EQ(editor.CurrentDocument()->currentProject->history.GetCount(), 0u);
    EXPECT_EQ(canvas->DragPath(), nullptr);
}
