// The drawing tools on the editor frame: the tool commands choose the tool key, and a drag on the canvas
// leaves the new shape on the current layer, selected, as one undo step.
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "elements/TriangleElement.h"
#include "shell/EditorTools.h"
#include "tools/paths/CropTool.h"
#include "ui/bars/LTabbedToolBar.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(ToolFrameTest, ToolCommandsChooseTheKeyAndTheMode)
{
    CanvasView* canvas = editor.Canvas();
    const struct {
        int command;
        const wchar_t* key;
        CanvasMode mode;
    } cases[] = {{kCmdRectangle, L"rectangle", CanvasMode::Box},
                 {kCmdLine, L"line", CanvasMode::Line},
                 {kCmdCircle, L"circle", CanvasMode::Circle},
                 {kCmdSelectTool, L"", CanvasMode::Select}};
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
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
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
    } tools[] = {{kCmdStar, L"star", 40}, {kCmdBubble, L"bubble", 260}, {kCmdPolygon, L"polygon", 480}};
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
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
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
    SendMessageW(window, WM_COMMAND, kCmdCrop, 0);
    ASSERT_EQ(canvas->DrawingMode(), CanvasMode::Crop);
    PostDrag({{60, 60}, {90, 80}, {130, 120}});
    shelltest::Pump();
    ASSERT_TRUE(shelltest::PumpUntil([canvas] { return canvas->HandOffs().Count() == 0; }));
    // The crop frame was handed over and freed; no element and no undo step came of it.
    EXPECT_EQ(CurrentLayer()->elements, nullptr);
    EXPECT_EQ(editor.CurrentDocument()->currentProject->history.GetCount(), 0u);
    EXPECT_EQ(canvas->DragPath(), nullptr);
}

TEST_F(ToolFrameTest, TheCropToolClearedFromItsPanelCropsTheProjectToItsBox)
{
    // The program's crop tool is what a crop drag leaves.
    CanvasToolMakers makers = GetCanvasToolMakers();
    makers.cropTool = MakeCropToolForBox;
    const CanvasToolMakers previous = SetCanvasToolMakers(makers);
    CanvasView* canvas = editor.Canvas();
    SendMessageW(window, WM_COMMAND, kCmdCrop, 0);
    PostDrag({{60, 60}, {90, 80}, {130, 120}});
    const bool made = shelltest::PumpUntil([canvas] { return canvas->CurrentTool() != nullptr; });
    SetCanvasToolMakers(previous);
    ASSERT_TRUE(made);
    ASSERT_EQ(canvas->CurrentTool()->GetKind(), kCropToolKind);
    // The crop panel's word (25, wParam 1) reaches the canvas area, which hands the tool's box on.
    SendMessageW(editor.CanvasArea()->Handle(), WM_APP_NOTIFY_BASE + 25, 1, 0);
    EXPECT_EQ(canvas->CurrentTool(), nullptr);
    EXPECT_EQ(canvas->HandOffs().Count(), 0u);
    const Project* project = editor.CurrentDocument()->currentProject;
    EXPECT_NEAR(project->width, 70, 2);
    EXPECT_NEAR(project->height, 60, 2);
}

TEST_F(ToolFrameTest, ATriangleDragTurnsThePreviewTowardsItsEnd)
{
    SendMessageW(window, WM_COMMAND, kCmdTriangle, 0);
    ASSERT_STREQ(editor.CurrentToolKey(), L"triangle");
    const auto previewCorner = [this] {
        const auto* preview = dynamic_cast<const TriangleElement*>(editor.Canvas()->PreviewElement());
        return preview ? preview->GetProperties().corner : -1;
    };
    const HWND view = editor.Canvas()->Handle();
    // Up and to the right: the right angle at the top right, in the preview and in the new triangle.
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(60, 160));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(100, 120));
    ASSERT_TRUE(shelltest::PumpUntil([&previewCorner] { return previewCorner() == kTriangleTopRight; }));
    EXPECT_EQ(editor.Tools()->Registry().TriangleDirection(), kTriangleTopRight);
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(20, 200));
    ASSERT_TRUE(shelltest::PumpUntil([&previewCorner] { return previewCorner() == kTriangleBottomLeft; }));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(160, 60));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(160, 60));
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    const auto* triangle = dynamic_cast<const TriangleElement*>(CurrentLayer()->elements);
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->GetProperties().corner, kTriangleTopRight);
    EXPECT_EQ(previewCorner(), kTriangleTopRight);
}

TEST_F(ToolFrameTest, TheMirrorAxisStaysForDrawingToolsAndGoesForTheOthers)
{
    CanvasAreaWindow* area = editor.CanvasArea();
    ASSERT_NE(area, nullptr);
    const struct {
        const wchar_t* key; // null: Select
        bool stays;
    } cases[] = {{L"line", true},        {L"triangle", true}, {L"eraser", true},
                 {L"beziertool", true},  {L"knife", false},   {L"pathtext", false},
                 {L"eyedropper", false}, {L"line", true},     {nullptr, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key ? row.key : L"select");
        SendMessageW(window, WM_COMMAND, kCmdMirrorHorizontal,
                     0); // Mirror Horizontal: the vertical ruler's centre guide
        ASSERT_EQ(area->WhichCentreGuide(), 1);
        // The Mirror button, where the command bar has it, is checked while strokes are mirrored.
        ASSERT_NE(editor.ToolBar(), nullptr);
        const bool button = editor.ToolBar()->IsCommandChecked(kCmdMirror);
        editor.Tools()->Registry().SelectToolByKey(row.key);
        EXPECT_EQ(area->WhichCentreGuide(), row.stays ? 1 : 0);
        EXPECT_EQ(editor.Canvas()->MirrorAxis(), row.stays ? 1 : 0);
        EXPECT_EQ(editor.ToolBar()->IsCommandChecked(kCmdMirror), button && row.stays);
    }
}
