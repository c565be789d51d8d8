// The canvas's element tools follow the current layer: one edit tool per visible element, so that a
// freehand stroke is hovered and selected by a click like a shape, and a layer switch, a hidden layer
// and a rebuild leave the canvas with exactly the tools of the layer shown.
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/layers/LayerPanelNotify.h"
#include "shell/EditorTools.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/images/ImageElement.h"
#include "elements/images/TransformTool.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "targets/raster/RasterTarget.h"
#include "text/elements/TextElement.h"
#include "tools/ToolCommands.h"
#include "panels/ToolPanelMakers.h"
#include "panels/shapes/EllipseOptionsPanel.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"
#include "testsupport/PaintedCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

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
    bool RenderIdle() { return !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr; }
    // The canvas's view image (what the renders and the canvas lay, without the tools' paints) at a page
    // point, 0xRRGGBB.
    uint32_t ViewAt(float x, float y)
    {
        CanvasView* canvas = editor.Canvas();
        const int wx = canvas->PageOriginX() + static_cast<int>(x * canvas->Zoom());
        const int wy = canvas->PageOriginY() + static_cast<int>(y * canvas->Zoom());
        LImage& image = canvas->ViewImage();
        const uint8_t* p = image.GetPixels() + static_cast<size_t>(wy) * image.rowStride0 + static_cast<size_t>(wx) * 4;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    // A rectangle dragged on the current layer from (left, top), 60 by 40.
    Element* DrawRectangle(float left, float top)
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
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
    SendMessageW(window, WM_COMMAND, kCmdPencil, 0);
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

namespace {

// The frame with the option panels, the colour panel among them, and the raster targets the program
// installs at its start (with them the layers keep cached pictures).
class DragPreviewFrameTest : public ElementToolsFrameTest {
protected:
    void SetUp() override
    {
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        previousTargets = GetRasterTargetMaker();
        InstallRasterTargets();
        ElementToolsFrameTest::SetUp();
    }
    void TearDown() override
    {
        ElementToolsFrameTest::TearDown();
        InstallRasterTargetMaker(previousTargets);
        SetToolPanelMaker(previousMaker);
    }
    ToolPanelMaker previousMaker = nullptr;
    RasterTargetMaker previousTargets;
};

} // namespace

// While a selected rectangle is dragged its old place shows the page (the render is split at its layer
// and the canvas leaves it out, though the layer's cached picture holds it) and the painted window
// shows it only at the pointer; after the release and the new render it shows at the new place only.
TEST_F(DragPreviewFrameTest, ADraggedRectangleLeavesItsOldPlaceAndShowsOnlyAtItsNewOne)
{
    CanvasView* canvas = editor.Canvas();
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    ColourPanelAccess* colours = editor.Tools()->PanelHost()->ColourPanel();
    ASSERT_NE(colours, nullptr);
    colours->SetFillPaint(PaintValue::FromRgba(200, 40, 40, 255));
    Element* rectangle = DrawRectangle(40, 40);
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    PostMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, AtPage(70, 60));
    PostMessageW(canvas->Handle(), WM_LBUTTONUP, 0, AtPage(70, 60));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->CurrentTool() != nullptr && RenderIdle(); }));
    Tool* tool = canvas->CurrentTool();
    ASSERT_TRUE(tool->IsForElement(rectangle));
    const uint32_t page = ViewAt(250, 250);
    const uint32_t filled = ViewAt(70, 60);
    ASSERT_NE(page, filled);
    ASSERT_EQ(page, ViewAt(150, 60));
    // The render asked for the layer's cached picture, with the rectangle at its old place.
    ASSERT_TRUE(shelltest::PumpUntil([&] { return CurrentLayer()->cacheHandle.IsReady(); }));

    // Press and move by 80 units, the button held.
    const HWND view = canvas->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(70, 60));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(110, 60));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(150, 60));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->LiveLayer() == CurrentLayer() && RenderIdle(); }));
    ASSERT_TRUE(tool->dragging);
    EXPECT_EQ(page, ViewAt(70, 60));
    PaintedCanvas painted(*canvas);
    const auto paintedAt = [&](float x, float y) {
        return painted.Rgb(canvas->PageOriginX() + static_cast<int>(x * canvas->Zoom()),
                           canvas->PageOriginY() + static_cast<int>(y * canvas->Zoom()));
    };
    EXPECT_EQ(page, paintedAt(70, 60));
    EXPECT_EQ(filled, paintedAt(150, 60));

    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(150, 60));
    ASSERT_TRUE(shelltest::PumpUntil([&] {
        LRectF box;
        return rectangle->GetBounds(box).left > 100 && !tool->dragging && RenderIdle();
    }));
    // The view composes the finished render after it is told, which a busy machine may take a while to do.
    EXPECT_TRUE(shelltest::PumpUntil([&] { return ViewAt(150, 60) == filled; }));
    EXPECT_EQ(page, ViewAt(70, 60));
    painted.Repaint(*canvas);
    EXPECT_EQ(page, paintedAt(70, 60));
}

// The Ellipse Options panel shows the selected ellipse's new size once a corner drag has resized it,
// without the ellipse being selected again.
TEST_F(DragPreviewFrameTest, TheEllipsePanelFollowsAResizeDrag)
{
    CanvasView* canvas = editor.Canvas();
    SendMessageW(window, WM_COMMAND, kCmdEllipse, 0);
    auto* panel = dynamic_cast<EllipseOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::Ellipse));
    ASSERT_NE(nullptr, panel);
    const uint32_t before = CountElements();
    PostDrag({{40, 40}, {70, 60}, {100, 80}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1 && RenderIdle(); }));
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    PostMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, AtPage(70, 60));
    PostMessageW(canvas->Handle(), WM_LBUTTONUP, 0, AtPage(70, 60));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->CurrentTool() != nullptr && RenderIdle(); }));
    Tool* tool = canvas->CurrentTool();
    const LRectF start = tool->GetBounds();
    EXPECT_NEAR(start.Width(), panel->Bounds().Width(), 0.5f);

    // The bottom-right corner handle dragged 40 right and 30 down.
    LPointF corner{start.right, start.bottom};
    for (float d = -4.0f; d <= 8.0f; d += 0.5f) {
        if (tool->HitTestTransformHandle(start.right + d, start.bottom + d) == HandleBottomRight) {
            corner = LPointF{start.right + d, start.bottom + d};
            break;
        }
    }
    PostDrag({corner, {corner.x + 20, corner.y + 15}, {corner.x + 40, corner.y + 30}});
    ASSERT_TRUE(shelltest::PumpUntil(
            [&] { return tool->GetBounds().Width() > start.Width() + 30 && !tool->dragging && RenderIdle(); }));
    shelltest::Pump();
    const LRectF now = tool->GetBounds();
    EXPECT_NEAR(now.Width(), panel->Bounds().Width(), 0.5f);
    EXPECT_NEAR(now.Height(), panel->Bounds().Height(), 0.5f);
}

namespace {

EditablePath PathThrough(std::initializer_list<LPointF> points)
{
    EditablePath path(1000, 1000);
    for (const LPointF& p : points)
        path.AddPoint(PathPoint::NewAt(p), false, false);
    return path;
}

// The first anchor of what the tool draws from, for the kinds whose geometry is more than the box.
LPointF FirstPointOf(const Tool& tool)
{
    if (const auto* stroke = dynamic_cast<const StrokeEditTool*>(&tool); stroke && stroke->anchors.First())
        return stroke->anchors.First()->position;
    if (const auto* curved = dynamic_cast<const CurvedTextEditTool*>(&tool); curved && curved->baseline->First())
        return curved->baseline->First()->position;
    if (const auto* picture = dynamic_cast<const TransformTool*>(&tool))
        return LPointF{picture->GetRect().left, picture->GetRect().top};
    const LRectF box = tool.GetBounds();
    return LPointF{box.left, box.top};
}

} // namespace

// Each kind of element moved by its selected tool is one undo step; Undo and Redo move the element, and
// the tool the canvas holds (the same object throughout) shows the box and the kind's own geometry (a
// stroke's anchors, a text's box, a curved text's baseline, a picture's rectangle) of a tool made from
// the element as it is now.
TEST_F(ElementToolsFrameTest, EveryKindsCurrentToolFollowsItsElementThroughUndoAndRedo)
{
    CanvasView* canvas = editor.Canvas();
    Project* project = editor.CurrentDocument()->currentProject;
    const struct {
        const char* name;
        std::function<Element*()> make;
    } kinds[] = {
            {"pencil stroke",
             [] {
                 PencilProperties record;
                 record.smoothing = 0;
                 record.SetInputPath(PathThrough({{60, 60}, {140, 70}, {200, 120}}));
                 record.RebuildSmoothedPath(false);
                 return new PencilStroke(record);
             }},
            {"plain text",
             [] {
                 TextProperties record;
                 record.SetFace(L"Arial");
                 record.text.Assign(L"Plain");
                 record.fontSize = 20;
                 record.box = {60, 60, 220, 120};
                 return new TextElement(record);
             }},
            {"rich text",
             [] {
                 RichTextProperties record;
                 record.box = {60, 60, 260, 140};
                 auto* run = new TextRun();
                 run->text.Assign(L"Rich");
                 run->fontSize = 20;
                 record.AppendRun(run);
                 return new RichTextElement(record);
             }},
            {"curved text",
             [] {
                 CurvedTextProperties record;
                 auto* run = new TextRun();
                 run->text.Assign(L"Curved");
                 run->fontSize = 20;
                 AppendTextRun(record.runs, run);
                 EditablePath baseline(1000, 1000);
                 baseline.AddPoint(PathPoint::NewWithHandles({60, 160}, {60, 160}, {120, 100}), false, false);
                 baseline.AddPoint(PathPoint::NewWithHandles({260, 160}, {200, 100}, {260, 160}), false, false);
                 record.SetBaseline(baseline, false, false);
                 return new CurvedTextElement(record);
             }},
            {"picture",
             [] {
                 LImage picture;
                 picture.Create(kPixelFormatBGRA32, 80, 50);
                 picture.Fill(0xFF336699u);
                 auto* image = new ImageElement(picture);
                 image->SetPosition(60, 60, false, false);
                 return image;
             }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Element* element = kind.make();
        Tool* added = editor.CurrentDocument()->AddElement(element, CurrentLayer(), true, true, nullptr);
        ASSERT_NE(nullptr, added);
        ASSERT_TRUE(editor.Tools()->Registry().SelectElement(added, false));
        shelltest::Pump();
        Tool* tool = canvas->CurrentTool();
        ASSERT_NE(nullptr, tool);
        ASSERT_TRUE(tool->IsForElement(element));
        LRectF drawn;
        element->GetBounds(drawn);
        const LPointF drawnFirst = FirstPointOf(*tool);
        const uint32_t steps = project->history.GetCount();

        LRectF moved = tool->GetBounds();
        moved.Offset(40, 30);
        editor.SetToolBounds(tool, moved);
        shelltest::Pump();
        ASSERT_EQ(steps + 1, project->history.GetCount());
        LRectF now;
        element->GetBounds(now);
        ASSERT_NEAR(drawn.left + 40, now.left, 1.0f);

        const struct {
            const char* name;
            void (EditorWindow::*command)();
            float dx;
        } rows[] = {{"undo", &EditorWindow::UndoCommand, 0}, {"redo", &EditorWindow::RedoCommand, 40}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            (editor.*row.command)();
            shelltest::Pump();
            element->GetBounds(now);
            EXPECT_NEAR(drawn.left + row.dx, now.left, 1.0f);
            ASSERT_EQ(tool, canvas->CurrentTool());
            std::unique_ptr<Tool> fresh(element->CreateEditTool());
            ASSERT_NE(nullptr, fresh);
            EXPECT_TRUE(tool->GetBounds().Equals(fresh->GetBounds()));
            EXPECT_FLOAT_EQ(fresh->GetRotation(), tool->GetRotation());
            const LPointF first = FirstPointOf(*tool);
            EXPECT_TRUE(first.Equals(FirstPointOf(*fresh)));
            EXPECT_NEAR(drawnFirst.x + row.dx, first.x, 1.0f);
        }
        editor.UndoCommand(); // the move, so that the next kind starts on a page without it
        shelltest::Pump();
    }
}
