// The canvas's element tools follow the current layer: one edit tool per visible element, so that a
// freehand stroke is hovered and selected by a click like a shape, and a layer switch, a hidden layer
// and a rebuild leave the canvas with exactly the tools of the layer shown.
#include "shell/tests/ToolFrameFixture.h"

#include "document/elements/Element.h"
#include "document/elements/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/layers/LayerPanelNotify.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr WPARAM kCmdPencilTool = 2067;
constexpr WPARAM kCmdRectangleTool = 2289;

// The elements the canvas's element tools are for, in list order.
std::vector<const Element*> ToolElements(const CanvasView& canvas)
{
    std::vector<const Element*> out;
    for (const Tool* tool = canvas.ElementTools(); tool; tool = tool->next)
        out.push_back(tool->element);
    return out;
}

std::vector<const Element*> LayerElements(const Layer* layer)
{
    std::vector<const Element*> out;
    for (const Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        out.push_back(element);
    return out;
}

class ElementToolsFrameTest : public ToolFrameTest {
protected:
    // A rectangle dragged on the current layer from (left, top), 60 by 40.
    Element* DrawRectangle(float left, float top)
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangleTool, 0);
        const uint32_t before = CountElements();
        PostDrag({{left, top}, {left + 30, top + 20}, {left + 60, top + 40}});
        EXPECT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
        Element* last = CurrentLayer() ? CurrentLayer()->elements : nullptr;
        while (last && last->next)
            last = last->next;
        return last;
    }
};

} // namespace

TEST_F(ElementToolsFrameTest, APencilStrokeIsHoveredAndThenSelectedByAClick)
{
    CanvasView* canvas = editor.Canvas();
    SendMessageW(window, WM_COMMAND, kCmdPencilTool, 0);
    canvas->SetBrushDiameter(6.0f);
    shelltest::Pump(); // the layout that follows the tool's choice settles before the drag
    PostDrag({{60, 60}, {100, 80}, {140, 100}, {180, 90}});
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    const Element* stroke = CurrentLayer()->elements;

    // Choosing Select takes the stroke burst in: the stroke has its edit tool on the canvas.
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    EXPECT_FALSE(canvas->IsStrokeBurstOpen());
    ASSERT_EQ(std::vector<const Element*>{stroke}, ToolElements(*canvas));
    EXPECT_EQ(nullptr, canvas->CurrentTool());

    const HWND view = canvas->Handle();
    PostMessageW(view, WM_MOUSEMOVE, 0, AtPage(100, 80));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->HoverTool() != nullptr; }));
    EXPECT_TRUE(canvas->HoverTool()->IsForElement(stroke));

    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(100, 80));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(100, 80));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->CurrentTool() != nullptr; }));
    EXPECT_TRUE(canvas->CurrentTool()->IsForElement(stroke));
    EXPECT_EQ(1u, editor.Selection().CountSelected());
    EXPECT_TRUE(editor.Selection().IsSelected(stroke));
}

TEST_F(ElementToolsFrameTest, TheElementToolsAreExactlyTheCurrentLayersAndNoneWhileItIsHidden)
{
    CanvasView* canvas = editor.Canvas();
    Project* project = editor.CurrentDocument()->currentProject;
    Layer* lower = CurrentLayer();
    DrawRectangle(40, 40);
    Element* second = DrawRectangle(200, 40);
    ASSERT_EQ(LayerElements(lower), ToolElements(*canvas));

    // A rebuild keeps the current tool's element current.
    ASSERT_NE(nullptr, canvas->CurrentTool());
    ASSERT_TRUE(canvas->CurrentTool()->IsForElement(second));
    editor.RefreshSelectionState();
    ASSERT_NE(nullptr, canvas->CurrentTool());
    EXPECT_TRUE(canvas->CurrentTool()->IsForElement(second));
    EXPECT_EQ(LayerElements(lower), ToolElements(*canvas));

    // A new layer has none; its own element gets its tool.
    {
        std::unique_ptr<EditGuard> guard;
        editor.BeginEdit(guard);
        ASSERT_NE(nullptr, editor.AddLayer(nullptr));
    }
    Layer* upper = CurrentLayer();
    ASSERT_NE(lower, upper);
    EXPECT_TRUE(ToolElements(*canvas).empty());
    DrawRectangle(40, 200);
    EXPECT_EQ(LayerElements(upper), ToolElements(*canvas));

    // Back on the lower layer: its tools, no others.
    editor.Selection().SetLayers(lower, project->layers);
    shelltest::Pump();
    EXPECT_EQ(LayerElements(lower), ToolElements(*canvas));

    // Hiding it leaves the canvas without element tools, and a click there selects nothing.
    SendMessageW(editor.Handle(), WM_APP_NOTIFY_BASE + kLayerNotifyVisibility, reinterpret_cast<WPARAM>(lower), 0);
    EXPECT_TRUE(ToolElements(*canvas).empty());
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    const HWND view = canvas->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(70, 60));
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(70, 60));
    shelltest::Pump();
    EXPECT_EQ(nullptr, canvas->CurrentTool());
}

// A drag of the selected rectangle by its inside is one undo step with the rectangle at the drag's end;
// Undo puts it back and the current tool's box with it (the tool stays the one the canvas holds), and
// Redo moves both again.
TEST_F(ElementToolsFrameTest, ADragOfASelectedRectangleIsOneStepAndItsBoxFollowsUndoAndRedo)
{
    CanvasView* canvas = editor.Canvas();
    Project* project = editor.CurrentDocument()->currentProject;
    Element* rectangle = DrawRectangle(40, 40);
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    PostMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, AtPage(70, 60));
    PostMessageW(canvas->Handle(), WM_LBUTTONUP, 0, AtPage(70, 60));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->CurrentTool() != nullptr; }));
    Tool* tool = canvas->CurrentTool();
    ASSERT_TRUE(tool->IsForElement(rectangle));
    LRectF drawn;
    rectangle->GetBounds(drawn);
    const uint32_t steps = project->history.GetCount();

    PostDrag({{70, 60}, {80, 60}, {95, 62}, {110, 60}});
    ASSERT_TRUE(shelltest::PumpUntil([&] {
        LRectF box;
        return rectangle->GetBounds(box).left > drawn.left + 30;
    }));
    shelltest::Pump();
    EXPECT_EQ(steps + 1, project->history.GetCount());
    LRectF now;
    rectangle->GetBounds(now);
    EXPECT_NEAR(drawn.left + 40, now.left, 1.0f);
    EXPECT_NEAR(drawn.top, now.top, 1.0f);
    ASSERT_EQ(tool, canvas->CurrentTool());
    EXPECT_FALSE(tool->dragging);

    const struct {
        const char* name;
        void (EditorWindow::*command)();
        float left;
    } rows[] = {{"undo", &EditorWindow::UndoCommand, drawn.left},
                {"redo", &EditorWindow::RedoCommand, drawn.left + 40}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        (editor.*row.command)();
        shelltest::Pump();
        rectangle->GetBounds(now);
        EXPECT_NEAR(row.left, now.left, 1.0f);
        ASSERT_EQ(tool, canvas->CurrentTool());
        // The box shown is the one a tool made from the element now has.
        std::unique_ptr<Tool> fresh(rectangle->CreateEditTool());
        ASSERT_NE(nullptr, fresh);
        EXPECT_TRUE(tool->GetBounds().Equals(fresh->GetBounds()));
        EXPECT_NEAR(now.left, tool->GetBounds().left, 1.0f);
    }
}
