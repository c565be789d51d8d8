// Changes to elements on the canvas through the editor: an edit tool's change, visibility and renaming
// are one undo step each (nothing for the same name), a tool's pending command, exact boxes for a star
// and a group, the right-click menu of a shape, the ruler guides kept in the project, each project's own
// page shown at once on a new project or a change of tab, the retired tool widget and the layer rows;
// Distort, Skew and Perspective make the element a pen path first.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/paths/EditablePath.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/ContextMenuShow.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "document/bases/ElementGroup.h"
#include "document/records/EffectSettings.h"
#include "editor/layers/LayerPanelNotify.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeEditTools.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenProperties.h"
#include "elements/freehand/StrokeEditTool.h"
#include "elements/images/ImageElement.h"
#include "elements/images/TransformTool.h"
#include "document/bases/PropertyElement.h"
#include "panels/ToolPanelMakers.h"
#include "panels/strokes/StrokeOptionsPanel.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorTools.h"
#include "shell/documents/EditorPrompts.h"
#include "tools/DragCreation.h"
#include "tools/ToolCommands.h"
#include "tools/widgets/ElementSelectWidget.h"
#include "testsupport/PaintedCanvas.h"
#include "testsupport/PixelTestSupport.h"
#include "editor/canvas/CanvasToolMakers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <initializer_list>

#include <memory>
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
        // "Gkfa" off ("Gkfm"): Undo and Redo test their own buttons, not whichever the bar holds.
        std::wstring flags = undoSwitch;
        if (switches)
            flags += switches;
        WriteSettingString(L"Software", L"SVar", flags.c_str());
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
    // Draws a shape (a rectangle by default) from (40, 40) to (140, 100) in canvas units, or between
    // the points given; its tool is current.
    Element* DrawShape(int command = kCmdRectangle, float x0 = 40, float y0 = 40, float x1 = 140, float y1 = 100)
    {
        SendMessageW(window, WM_COMMAND, command, 0);
        const int before = ElementCount();
        Drag(x0, y0, x1, y1);
        if (!shelltest::PumpUntil([this, before] { return ElementCount() > before; }))
            return nullptr;
        Settled();
        Element* last = Layer0()->elements;
        while (last->next)
            last = last->next;
        return last;
    }
    // The elements as one multiple selection, as a marquee over them makes it.
    // The canvas's tools of the elements join it (the current one stops being current first).
    void SelectTogether(std::initializer_list<Element*> elements)
    {
        CanvasView& canvas = *editor.Canvas();
        canvas.EndCurrentTool();
        auto* multi = new ElementMultiSelectTool();
        for (Element* element : elements) {
            Tool* listed = canvas.ElementTools();
            while (listed && !listed->IsForElement(element))
                listed = listed->next;
            multi->AddMember(listed ? canvas.DetachTool(listed) : element->CreateEditTool());
        }
        canvas.SelectMultiple(multi);
    }
    int ElementCount()
    {
        int count = 0;
        for (Element* element = Layer0() ? Layer0()->elements : nullptr; element; element = element->next)
            ++count;
        return count;
    }
    void Drag(float x0, float y0, float x1, float y1)
    {
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), x0, y0));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), x1, y1));
        PostMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), x1, y1));
    }
    Layer* Layer0() { return editor.Selection().CurrentLayer(); }
    // How many pixels over the page rectangle (canvas units) are not the white page, as the canvas
    // paints itself now.
    int MarkedPagePixels(float x0, float y0, float x1, float y1)
    {
        CanvasView& canvas = *editor.Canvas();
        const PaintedCanvas shown(canvas);
        const LPARAM from = shelltest::CanvasPointAt(canvas, x0, y0);
        const LPARAM to = shelltest::CanvasPointAt(canvas, x1, y1);
        const int right = std::min(shown.width, static_cast<int>(static_cast<short>(LOWORD(to))));
        const int bottom = std::min(shown.height, static_cast<int>(static_cast<short>(HIWORD(to))));
        int marked = 0;
        for (int y = std::max(0, static_cast<int>(static_cast<short>(HIWORD(from)))); y < bottom; ++y)
            for (int x = std::max(0, static_cast<int>(static_cast<short>(LOWORD(from)))); x < right; ++x)
                marked += shown.Rgb(x, y) != 0xFFFFFFu ? 1 : 0;
        return marked;
    }
    Project* CurrentProject() { return editor.CurrentDocument()->currentProject; }
    std::wstring NewestStep() { return shelltest::NewestStepName(*CurrentProject()); }
    LRESULT Notify(int code, WPARAM wparam, LPARAM lparam)
    {
        return SendMessageW(editor.CanvasArea()->Handle(), WM_APP_NOTIFY_BASE + code, wparam, lparam);
    }

    EditorWindow editor;
    HWND window = nullptr;
    ContextMenuRecorder previousRecorder = nullptr;
    const wchar_t* switches = nullptr; // "SVar" before the frame is made
    const wchar_t* undoSwitch = L"Gkfm";
};

// The frame with the object toolbar's feature pair on.
class ObjectToolbarTest : public ElementChangeTest {
protected:
    ObjectToolbarTest() { switches = L"QUORVELFloatingtoolsnewon"; }
};

// The frame with the real option panels.
class PanelElementChangeTest : public ElementChangeTest {
protected:
    void SetUp() override
    {
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        ElementChangeTest::SetUp();
    }
    void TearDown() override
    {
        ElementChangeTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    ToolPanelMaker previousMaker = nullptr;
};

struct ToldMessage {
    std::wstring text;
    std::wstring title;
    bool error = true;
};
ToldMessage g_told;

void RecordTold(HWND, const wchar_t* text, const wchar_t* title, bool error)
{
    g_told = ToldMessage{text, title, error};
}

} // namespace

TEST_F(ElementChangeTest, AnEditToolsChangeIsOneStepAndSetsTheLastShapeSize)
{
    Element* element = DrawShape(kCmdEllipse); // an ellipse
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
    Notify(kLayerNotifyElementVisible, reinterpret_cast<WPARAM>(element), 0);
    EXPECT_FALSE(element->visible);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Element visibility update", NewestStep());
    Notify(kLayerNotifyElementVisible, reinterpret_cast<WPARAM>(element), 0);
    EXPECT_TRUE(element->visible);

    const std::wstring same = element->name;
    Notify(kLayerNotifyElementRenamed, reinterpret_cast<WPARAM>(element), reinterpret_cast<LPARAM>(same.c_str()));
    EXPECT_EQ(before + 2, CurrentProject()->history.GetCount());
    Notify(kLayerNotifyElementRenamed, reinterpret_cast<WPARAM>(element), reinterpret_cast<LPARAM>(L"Roof"));
    EXPECT_STREQ(L"Roof", element->name);
    EXPECT_EQ(before + 3, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Change element display name", NewestStep());
    // An element that is not the project's is left alone.
    Notify(kLayerNotifyElementVisible, reinterpret_cast<WPARAM>(&same), 0);
    EXPECT_EQ(before + 3, CurrentProject()->history.GetCount());
}

TEST_F(ElementChangeTest, RightClickOnAShapeShowsItsMenu)
{
    ASSERT_NE(nullptr, DrawShape());
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0); // Select
    const HWND view = editor.Canvas()->Handle();
    g_menuIds.clear();
    SendMessageW(view, WM_RBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 90, 70));
    ASSERT_FALSE(g_menuIds.empty());
    EXPECT_EQ(kCmdDelete, g_menuIds.front());                                                     // Delete
    EXPECT_NE(g_menuIds.end(), std::find(g_menuIds.begin(), g_menuIds.end(), kCmdAddTextToPath)); // Add Text To Path
    EXPECT_EQ(kCmdCrop, g_menuIds.back());                                                        // Crop
}

TEST_F(ElementChangeTest, RulerGuidesAreKeptInTheProjectAndComeBackWithIt)
{
    RulerWindow& top = editor.CanvasArea()->HorizontalRuler();
    top.SetGuides({30.0f, 120.0f});
    Notify(kRulerNotifyGuidesChanged, 1, 1);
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
    Notify(kNotifyActivateDocument, reinterpret_cast<WPARAM>(first), 0);
    ASSERT_TRUE(Settled());
    EXPECT_EQ((std::vector<float>{30.0f, 120.0f}), top.GuidePositions());
}

// A new project, and a change of tab back, show that project's page at once, at the zoom already shown:
// nothing of the other project's drawing or its tool stays on the canvas.
TEST_F(ElementChangeTest, ANewProjectAndATabChangeShowTheirOwnPageAtTheSameZoom)
{
    // The rectangle and its tool's handles and rotate arrow, with room around them.
    const auto drawn = [this] { return MarkedPagePixels(0, 0, 200, 160) > 0; };
    const auto blank = [this] { return MarkedPagePixels(0, 0, 200, 160) == 0; };
    ASSERT_NE(nullptr, DrawShape());
    ASSERT_TRUE(shelltest::PumpUntil(drawn));
    const float zoom = editor.Canvas()->Zoom();

    ProjectDocument* first = editor.CurrentDocument();
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(first, editor.CurrentDocument());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(zoom, editor.Canvas()->Zoom());
    EXPECT_TRUE(shelltest::PumpUntil(blank));

    Notify(kNotifyActivateDocument, reinterpret_cast<WPARAM>(first), 0);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(first, editor.CurrentDocument());
    EXPECT_EQ(zoom, editor.Canvas()->Zoom());
    EXPECT_TRUE(shelltest::PumpUntil(drawn));
}

TEST_F(ElementChangeTest, PanelSettingsApplyToTheSelectedShapeAsOneStep)
{
    Element* element = DrawShape(kCmdEllipse); // an ellipse
    ASSERT_NE(nullptr, element);
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    editor.Tools()->Creator().lastShapeWidth = 0.0f;
    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Ellipse Modification", NewestStep());
    EXPECT_GT(editor.Tools()->Creator().lastShapeWidth, 0.0f);
    // A locked layer takes nothing.
    Layer0()->locked = true;
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(editor.Canvas()->CurrentTool()), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    Layer0()->locked = false;
}

TEST_F(ElementChangeTest, PanelSettingsReachASelectedBrushStrokeAsOneStepAndKeepItsPath)
{
    BrushProperties record;
    record.colour = RGB(1, 2, 3);
    auto* path = new EditablePath(1000, 1000);
    for (const LPointF& at : {LPointF{60, 60}, LPointF{120, 90}, LPointF{200, 70}})
        path->AddPoint(PathPoint::NewAt(at), false, false);
    auto* stroke = new BrushStroke(record, path);
    ASSERT_NE(nullptr, stroke->GetProperties().smoothed);
    const uint32_t anchors = stroke->GetProperties().smoothed->GetPointCount();
    Tool* tool = editor.CurrentDocument()->AddElement(stroke, Layer0(), true, true, nullptr);
    ASSERT_NE(nullptr, tool);
    ASSERT_TRUE(editor.Tools()->Registry().SelectElement(tool, false));
    Settled();
    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(editor.Canvas()->GetActiveTool()), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    const BrushProperties now = stroke->GetProperties();
    ASSERT_NE(nullptr, now.smoothed);
    EXPECT_EQ(anchors, now.smoothed->GetPointCount());
    Settled();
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

TEST_F(ElementChangeTest, AToolsPendingCommandRunsInPlaceOfAnEdit)
{
    ASSERT_NE(nullptr, DrawShape());
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    const uint32_t before = CurrentProject()->history.GetCount();
    const float zoom = editor.Canvas()->Zoom();
    tool->SetBounds(LRectF{40, 40, 240, 190}, false);
    tool->pendingCommand = 1;
    tool->pendingCommandId = kCmdZoomIn;
    Notify(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
    EXPECT_EQ(0, tool->pendingCommand);
    EXPECT_GT(editor.Canvas()->Zoom(), zoom);
    EXPECT_EQ(before, CurrentProject()->history.GetCount());
    // Without the flag the same change is recorded.
    Notify(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    Settled();
}

TEST_F(ElementChangeTest, AResizedStarSetsTheLastShapeSizeBeyondItsBoxByTheOutlinesGap)
{
    ASSERT_NE(nullptr, DrawShape(kCmdStar)); // a star
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    ASSERT_EQ(7, tool->GetKind());
    const LRectF box{40, 40, 240, 190};
    Notify(kCanvasNotifyToolBox, reinterpret_cast<WPARAM>(&box), reinterpret_cast<LPARAM>(tool));
    const LRectF now = tool->GetBounds();
    std::unique_ptr<EditablePath> outline(BuildStarOutline(now, 1000, 1000));
    ASSERT_TRUE(outline);
    const LRectF drawn = outline->GetBounds(0.0f);
    ASSERT_LT(drawn.Height(), now.Height()); // the five points fall short of the box
    EXPECT_NEAR(2.0f * now.Width() - drawn.Width(), editor.Tools()->Creator().lastShapeWidth, 0.01f);
    EXPECT_NEAR(2.0f * now.Height() - drawn.Height(), editor.Tools()->Creator().lastShapeHeight, 0.01f);
    EXPECT_GT(editor.Tools()->Creator().lastShapeHeight, now.Height());
    Settled();

    // The pen panels' settings reach a star as one step, and its tool takes the stroke's reach.
    auto* stroke = dynamic_cast<StrokeEditTool*>(tool);
    ASSERT_NE(nullptr, stroke);
    stroke->SetStrokeHalfWidth(-1.0f);
    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(tool), 0);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_GT(stroke->strokeHalfWidth, 0.0f);
    Settled();
}

TEST_F(ElementChangeTest, FlipMirrorsAStrokeOrAnImageAsOneStepAndLeavesOtherShapes)
{
    // A star's stroke tool mirrors its points.
    Element* star = DrawShape(kCmdStar);
    ASSERT_NE(nullptr, star);
    auto* pen = dynamic_cast<PropertyElement<PenProperties>*>(star);
    ASSERT_NE(nullptr, pen);
    const LRectF starBox = editor.Canvas()->CurrentTool()->GetBounds();
    // Flip is offered for a stroke's path, but not while it is being dragged.
    const auto flipOffered = [this] {
        editor.RefreshCommandStates();
        return editor.IsCommandEnabled(kCmdFlipHorizontal) && editor.IsCommandEnabled(kCmdFlipVertical);
    };
    EXPECT_TRUE(flipOffered());
    editor.Canvas()->CurrentTool()->dragging = 1;
    EXPECT_FALSE(flipOffered());
    editor.Canvas()->CurrentTool()->dragging = 0;
    uint32_t before = CurrentProject()->history.GetCount();
    EXPECT_TRUE(editor.FlipElement(true));
    Settled();
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(1, pen->GetProperties().flippedHorizontally);
    EXPECT_EQ(0, pen->GetProperties().flippedVertically);
    const LRectF flippedBox = editor.Canvas()->CurrentTool()->GetBounds();
    EXPECT_NEAR(starBox.left, flippedBox.left, 0.5f);
    EXPECT_NEAR(starBox.right, flippedBox.right, 0.5f);

    // An image takes its record with the flag inverted, one step that undo takes back.
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 30, 20);
    picture.Fill(0xFF336699u);
    auto* image = new ImageElement(picture);
    image->SetPosition(300, 200, false, false);
    Tool* imageTool = editor.CurrentDocument()->AddElement(image, Layer0(), true, true, nullptr);
    ASSERT_NE(nullptr, imageTool);
    ASSERT_TRUE(editor.Tools()->Registry().SelectElement(imageTool, false));
    Settled();
    ASSERT_EQ(imageTool, editor.Canvas()->GetActiveTool());
    // A selected picture is offered Flip too, and the ribbon's command flips it.
    EXPECT_TRUE(flipOffered());
    SendMessageW(window, WM_COMMAND, kCmdFlipHorizontal, 0);
    EXPECT_EQ(1, image->GetProperties().flipHorizontal);
    Settled();
    before = CurrentProject()->history.GetCount();
    EXPECT_TRUE(editor.FlipElement(false));
    EXPECT_EQ(1, image->GetProperties().flipVertical);
    EXPECT_EQ(1, image->GetProperties().flipHorizontal); // kept from the command above
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Image Element Modification", NewestStep());
    Settled();
    editor.UndoCommand();
    Settled();
    EXPECT_EQ(0, image->GetProperties().flipVertical);

    // A rectangle is not flipped, not offered Flip, and records nothing.
    ASSERT_NE(nullptr, DrawShape(kCmdRectangle, 40, 300, 140, 360));
    EXPECT_FALSE(flipOffered());
    before = CurrentProject()->history.GetCount();
    EXPECT_FALSE(editor.FlipElement(true));
    EXPECT_EQ(before, CurrentProject()->history.GetCount());
}

// Skew, Perspective and Distort open a transformation on a selected picture that stays open for its
// handles: the canvas's change notice does not end it. Enter finishes it, Esc drops it, and choosing
// another tool ends the tool and settles what it holds; a transformation that moved nothing leaves the
// picture and the history as they were.
TEST_F(ElementChangeTest, APicturesTransformationStaysOpenUntilConfirmedOrDropped)
{
    enum Confirm { kEnter, kOtherTool, kEscape };
    const struct {
        const char* name;
        int command;
        int32_t mode;
        Confirm confirm;
    } cases[] = {
            {"skew, finished by Enter", kCmdSkewElement, kTransformSkew, kEnter},
            {"perspective, settled by another tool", kCmdPerspectiveDistortion, kTransformPerspective, kOtherTool},
            {"distort, dropped by Esc", kCmdDistort, kTransformDistort, kEscape},
    };
    float left = 40;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        left += 120;
        SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
        LImage picture;
        picture.Create(kPixelFormatBGRA32, 80, 60);
        picture.Fill(0xFF336699u);
        auto* image = new ImageElement(picture);
        image->SetPosition(left, 60, false, false);
        Tool* added = editor.CurrentDocument()->AddElement(image, Layer0(), true, true, nullptr);
        ASSERT_NE(nullptr, added);
        ASSERT_TRUE(editor.Tools()->Registry().SelectElement(added, false));
        Settled();
        auto* tool = dynamic_cast<TransformTool*>(editor.Canvas()->GetActiveTool());
        ASSERT_NE(nullptr, tool);
        const uint32_t steps = CurrentProject()->history.GetCount();

        SendMessageW(window, WM_COMMAND, row.command, 0);
        Settled();
        EXPECT_TRUE(tool->IsTransforming());
        EXPECT_EQ(row.mode, tool->GetActiveMode());
        EXPECT_TRUE(tool->HasPendingChange());

        switch (row.confirm) {
        case kEnter:
            EXPECT_TRUE(editor.TranslateKey(window, WM_KEYDOWN, VK_RETURN, 0));
            break;
        case kOtherTool:
            SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
            break;
        case kEscape:
            EXPECT_TRUE(editor.TranslateKey(window, WM_KEYDOWN, VK_ESCAPE, 0));
            break;
        }
        ASSERT_TRUE(shelltest::PumpUntil([&] { return !tool->HasPendingChange(); }));
        Settled();
        EXPECT_FALSE(tool->IsTransforming());
        EXPECT_EQ(kTransformPlain, tool->GetActiveMode());
        EXPECT_EQ(steps, CurrentProject()->history.GetCount());
        LImage shown;
        ASSERT_TRUE(image->CopyPicture(shown));
        EXPECT_EQ(80, shown.format.width);
        EXPECT_EQ(60, shown.format.height);
    }
}

TEST_F(ElementChangeTest, ADraggedSkewHandleConfirmedWithEnterIsOneStepThatUndoTakesBack)
{
    // At the zoom a new project fits at, and at 100%.
    for (const int zoom : {0, kCmdZoom100}) {
        SCOPED_TRACE(zoom == 0 ? "fitted zoom" : "100%");
        if (zoom != 0)
            SendMessageW(window, WM_COMMAND, zoom, 0);
        SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
        LImage picture;
        picture.Create(kPixelFormatBGRA32, 80, 60);
        picture.Fill(0xFF336699u);
        auto* image = new ImageElement(picture);
        image->SetPosition(100, 80, false, false);
        Tool* added = editor.CurrentDocument()->AddElement(image, Layer0(), true, true, nullptr);
        ASSERT_NE(nullptr, added);
        ASSERT_TRUE(editor.Tools()->Registry().SelectElement(added, false));
        Settled();
        auto* tool = dynamic_cast<TransformTool*>(editor.Canvas()->GetActiveTool());
        ASSERT_NE(nullptr, tool);
        const uint32_t steps = CurrentProject()->history.GetCount();
        SendMessageW(window, WM_COMMAND, kCmdSkewElement, 0);
        Settled();
        ASSERT_TRUE(tool->IsTransforming());

        // The top edge's handle (its middle) dragged 30 canvas pixels right; the posted press, move and
        // release are handled before anything is read.
        Drag(140, 80, 170, 80);
        shelltest::Pump();
        Settled();
        LPointF shear{}, origin{};
        EXPECT_TRUE(tool->GetSkew(shear, origin));
        EXPECT_NEAR(30.0f, shear.x, 2.0f);
        EXPECT_TRUE(tool->IsTransforming());
        EXPECT_EQ(steps, CurrentProject()->history.GetCount());
        ASSERT_TRUE(editor.TranslateKey(window, WM_KEYDOWN, VK_RETURN, 0));
        ASSERT_TRUE(shelltest::PumpUntil([&] { return !tool->HasPendingChange(); }));
        Settled();
        EXPECT_EQ(steps + 1, CurrentProject()->history.GetCount());
        LImage shown;
        ASSERT_TRUE(image->CopyPicture(shown));
        EXPECT_NEAR(110, shown.format.width, 2);
        EXPECT_EQ(60, shown.format.height);
        editor.UpdateControls();
        SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
        Settled();
        ASSERT_TRUE(image->CopyPicture(shown));
        EXPECT_EQ(80, shown.format.width);
        EXPECT_EQ(60, shown.format.height);
    }
}

TEST_F(ElementChangeTest, AnExactBoxForAGroupFitsItsMembersAsOneStep)
{
    Element* first = DrawShape(kCmdRectangle, 40, 40, 140, 100);
    Element* second = DrawShape(kCmdRectangle, 200, 40, 300, 100);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    SelectTogether({first, second});
    ASSERT_EQ(kMultiElementToolTypeId, editor.Canvas()->CurrentTool()->GetKind());
    auto* group = static_cast<ElementMultiSelectTool*>(editor.Canvas()->CurrentTool());
    const std::vector<Tool*> members = group->GetTools();
    ASSERT_EQ(2u, members.size());
    const LRectF old = group->GetBounds();
    const LRectF a = members[0]->GetBounds();
    const LRectF b = members[1]->GetBounds();
    const uint32_t before = CurrentProject()->history.GetCount();

    // Twice as wide, the left edge staying: both members and the gap between them double.
    const LRectF wide{old.left, old.top, old.left + 2.0f * old.Width(), old.bottom};
    Notify(kCanvasNotifyToolBox, reinterpret_cast<WPARAM>(&wide), reinterpret_cast<LPARAM>(group));
    // The recorded change gave the group its members' new tools.
    const std::vector<Tool*> fitted = group->GetTools();
    ASSERT_EQ(2u, fitted.size());
    EXPECT_NEAR(2.0f * a.Width(), fitted[0]->GetBounds().Width(), 0.01f);
    EXPECT_NEAR(2.0f * b.Width(), fitted[1]->GetBounds().Width(), 0.01f);
    EXPECT_NEAR(2.0f * (b.left - a.left), fitted[1]->GetBounds().left - fitted[0]->GetBounds().left, 0.01f);
    EXPECT_NEAR(a.Height(), fitted[0]->GetBounds().Height(), 0.01f);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Multiple Selection modification", NewestStep());
    Settled();
}

TEST_F(ElementChangeTest, AMultipleSelectionIsLockedAgainstMergingOnlyWhenEveryMemberIs)
{
    Element* first = DrawShape(kCmdRectangle, 40, 40, 140, 100);
    Element* second = DrawShape(kCmdRectangle, 200, 40, 300, 100);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    SelectTogether({first, second});
    auto* multi = static_cast<ElementMultiSelectTool*>(editor.Canvas()->CurrentTool());
    ASSERT_EQ(kMultiElementToolTypeId, multi->GetKind());
    ElementGroup* merged = CurrentProject()->CreateGroup(true, false, L"Merged", nullptr);
    ASSERT_NE(nullptr, merged);
    const std::vector<Tool*> members = multi->GetTools();
    ASSERT_EQ(2u, members.size());
    auto offers = [](int id) { return std::find(g_menuIds.begin(), g_menuIds.end(), id) != g_menuIds.end(); };

    // One member of a merged group: the selection still groups and merges.
    members[0]->group = merged;
    editor.ShowElementMenu(multi);
    EXPECT_TRUE(offers(kCmdGroup)); // Group
    EXPECT_TRUE(offers(kCmdMerge)); // Merge
    // Both members of it: a locked group offers neither ungrouping nor merging.
    members[1]->group = merged;
    editor.ShowElementMenu(multi);
    EXPECT_FALSE(offers(kCmdUngroup));
    EXPECT_FALSE(offers(kCmdGroup));
    EXPECT_FALSE(offers(kCmdMerge));
    for (Tool* member : members)
        member->group = nullptr;
}

// The canvas menu's "Edit" entries of a group share their numbers with the preset brushes: each makes
// its member the one edited alone instead of choosing a brush.
TEST_F(ElementChangeTest, AGroupsEditEntryMakesItsMemberTheOneEditedAlone)
{
    Element* first = DrawShape(kCmdRectangle, 40, 40, 140, 100);
    Element* second = DrawShape(kCmdRectangle, 200, 40, 300, 100);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    SelectTogether({first, second});
    auto* multi = static_cast<ElementMultiSelectTool*>(editor.Canvas()->CurrentTool());
    ASSERT_EQ(kMultiElementToolTypeId, multi->GetKind());
    ElementGroup* group = CurrentProject()->CreateGroup(false, false, L"Group", nullptr);
    ASSERT_NE(nullptr, group);
    const std::vector<Tool*> members = multi->GetTools();
    ASSERT_EQ(2u, members.size());
    for (Tool* member : members)
        member->group = group;
    editor.ShowElementMenu(multi);
    ASSERT_EQ(2, editor.EditMemberEntryCount());
    auto toolKey = [this] {
        const wchar_t* key = editor.CurrentToolKey();
        return std::wstring(key ? key : L"");
    };
    const std::wstring keyBefore = toolKey();

    SendMessageW(editor.Handle(), WM_COMMAND, kCmdPresetBrushFirst, 0);
    Tool* current = editor.Canvas()->CurrentTool();
    EXPECT_EQ(members[1], current);
    EXPECT_TRUE(current && current->IsGroupMemberEdit());
    EXPECT_EQ(keyBefore, toolKey()); // no preset brush was taken up
    Settled();
}

TEST_F(ElementChangeTest, PanelSettingsReachEveryMemberOfAGroupAsOneStep)
{
    Element* first = DrawShape(kCmdRectangle, 40, 40, 140, 100);
    Element* second = DrawShape(kCmdEllipse, 200, 40, 300, 100); // an ellipse
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    SelectTogether({first, second});
    ASSERT_EQ(kMultiElementToolTypeId, editor.Canvas()->CurrentTool()->GetKind());
    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kCanvasNotifyApplyToolSettings, reinterpret_cast<WPARAM>(editor.Canvas()->CurrentTool()), 0);
    ASSERT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Multiple Selection modification", NewestStep());
    // The one step holds both members' changes: one undo takes both back.
    auto* group = dynamic_cast<UndoActionGroup*>(CurrentProject()->history.GetAt(0));
    ASSERT_NE(nullptr, group);
    int children = 0;
    for (UndoAction* action = group->head; action; action = action->next)
        ++children;
    EXPECT_EQ(2, children);
    Settled();
}

TEST_F(ElementChangeTest, ARetiredToolWidgetWaitsForTheEditorAndTheFocusComesBack)
{
    editor.KeepToolWidget(new Tool(L"widget"));
    SetFocus(nullptr);
    Notify(kCanvasNotifyToolWidgetDone, 0, 0);
    EXPECT_EQ(nullptr, editor.KeptToolWidget());
    EXPECT_EQ(1u, editor.RetiredWidgetCount());
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == window || IsChild(window, focus));
    // Nothing kept: nothing more to retire.
    Notify(kCanvasNotifyToolWidgetDone, 0, 0);
    EXPECT_EQ(1u, editor.RetiredWidgetCount());
}

TEST_F(ElementChangeTest, TheLayerRowsListTheCurrentLayersElementsAgain)
{
    Element* element = DrawShape();
    ASSERT_NE(nullptr, element);
    // An element the selection has not been told of yet becomes selectable with the rows' refresh.
    editor.Selection().SetLayerElements(Layer0(), nullptr);
    ASSERT_EQ(nullptr, editor.Selection().Selectable());
    const int refreshes = editor.CommandStateRefreshes();
    editor.RelayoutLayerRows(true, false);
    ASSERT_NE(nullptr, editor.Selection().Selectable());
    EXPECT_EQ(element, editor.Selection().Selectable()->element);
    EXPECT_GT(editor.CommandStateRefreshes(), refreshes);
}

TEST_F(ObjectToolbarTest, TheToolbarFollowsTheSelectedElementAndActsOnIt)
{
    ElementOptionsPopup* bar = editor.ObjectToolbar();
    ASSERT_NE(nullptr, bar);
    Element* first = DrawShape(kCmdRectangle, 40, 40, 140, 100);
    Element* second = DrawShape(kCmdRectangle, 200, 40, 300, 100);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    // The selection set's notification names no tool.
    Notify(kNotifySelectionChanged, 0, 0);
    ASSERT_TRUE(bar->IsShown());
    EXPECT_EQ(tool, bar->ShownTool());
    // Beside the element, left of it and level with its top.
    RECT popup = {};
    GetWindowRect(bar->Handle(), &popup);
    POINT elementTopLeft = {editor.Canvas()->PageOriginX() + static_cast<int>(200 * editor.Canvas()->Zoom()),
                            editor.Canvas()->PageOriginY() + static_cast<int>(40 * editor.Canvas()->Zoom())};
    ClientToScreen(editor.Canvas()->Handle(), &elementTopLeft);
    EXPECT_LT(popup.right, elementTopLeft.x);
    EXPECT_NEAR(elementTopLeft.y, popup.top, 2);
    // The newest shape is the top-most: it cannot come further forward, but it can go back.
    EXPECT_FALSE(bar->Strip().Item(kOptionBringToFront).enabled);
    EXPECT_TRUE(bar->Strip().Item(kOptionSendToBack).enabled);

    const uint32_t before = CurrentProject()->history.GetCount();
    Notify(kElementOptionsNotify, kOptionSendToBack, 0);
    EXPECT_EQ(second, Layer0()->elements);
    EXPECT_EQ(before + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Send to Back", NewestStep());
    EXPECT_TRUE(bar->Strip().Item(kOptionBringToFront).enabled);
    EXPECT_FALSE(bar->Strip().Item(kOptionSendToBack).enabled);

    // A greyed item's reason is shown in "Disabled Option" with the information icon.
    const EditorPrompts previous = InstallEditorPrompts(EditorPrompts{nullptr, RecordTold});
    const wchar_t* reason = L"Selected element is already the bottom-most element in this layer.";
    Notify(kElementOptionsNotify, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(reason));
    InstallEditorPrompts(previous);
    EXPECT_EQ(reason, g_told.text);
    EXPECT_EQ(L"Disabled Option", g_told.title);
    EXPECT_FALSE(g_told.error);
    Settled();

    // Left alone it closes, and the canvas takes clicks where it was; the element menu then offers it
    // again, and the command brings it back.
    RECT area = {};
    GetWindowRect(bar->Handle(), &area);
    POINT middle = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ScreenToClient(editor.Canvas()->Handle(), &middle);
    EXPECT_TRUE(editor.Canvas()->HitTestHintAreas(middle.x, middle.y));
    bar->Strip().OnMouseLeave();
    bar->OnCloseTimer();
    ASSERT_FALSE(bar->IsShown());
    EXPECT_FALSE(editor.Canvas()->HitTestHintAreas(middle.x, middle.y));
    g_menuIds.clear();
    editor.ShowElementMenu(editor.Canvas()->GetActiveTool());
    EXPECT_NE(g_menuIds.end(), std::find(g_menuIds.begin(), g_menuIds.end(), kCmdOpenObjectToolbar));
    SendMessageW(window, WM_COMMAND, kCmdOpenObjectToolbar, 0);
    EXPECT_TRUE(bar->IsShown());
    g_menuIds.clear();
    editor.ShowElementMenu(editor.Canvas()->GetActiveTool());
    EXPECT_EQ(g_menuIds.end(), std::find(g_menuIds.begin(), g_menuIds.end(), kCmdOpenObjectToolbar));

    // Hidden, the element is no longer selected on the canvas.
    Notify(kElementOptionsNotify, kOptionVisibility, 0);
    EXPECT_FALSE(second->visible);
    EXPECT_EQ(L"Element visibility update", NewestStep());
    EXPECT_EQ(nullptr, editor.Canvas()->CurrentTool());
}

TEST_F(ObjectToolbarTest, TheToolbarOnScreenFollowsTheCanvasToolsAndClosesWhenItsToolLeaves)
{
    ElementOptionsPopup* bar = editor.ObjectToolbar();
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, DrawShape(kCmdRectangle, 200, 40, 300, 100));
    Notify(kNotifySelectionChanged, 0, 0);
    ASSERT_TRUE(bar->IsShown());
    RECT placed = {};
    GetWindowRect(bar->Handle(), &placed);
    // Elsewhere: a refresh leaves it standing there, a view change places it beside the element again.
    SetWindowPos(bar->Handle(), nullptr, placed.left + 50, placed.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Notify(kCanvasNotifyToolPress, 1, 0);
    RECT now = {};
    GetWindowRect(bar->Handle(), &now);
    EXPECT_EQ(placed.left + 50, now.left);
    EXPECT_EQ(placed.top + 30, now.top);
    Notify(kCanvasNotifyToolPress, 0, 0);
    GetWindowRect(bar->Handle(), &now);
    EXPECT_EQ(placed.left, now.left);
    EXPECT_EQ(placed.top, now.top);

    // The tool leaves the canvas: the toolbar closes, and nothing brings it back before a tool change.
    editor.Tools()->Registry().DeleteTool(editor.Canvas()->CurrentTool());
    EXPECT_EQ(nullptr, editor.Canvas()->GetActiveTool());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(bar->ClosedByTimeOut());
    Notify(kCanvasNotifyToolPress, 0, 0);
    EXPECT_FALSE(bar->IsShown());
}

TEST_F(ElementChangeTest, WithoutTheFeatureThereIsNoObjectToolbar)
{
    WriteSettingString(L"Software", L"SVar", L"QUORVELFloatingtoolsnewoff");
    EditorWindow other;
    EXPECT_EQ(nullptr, other.ObjectToolbar());
    other.CreateObjectToolbar();
    EXPECT_EQ(nullptr, other.ObjectToolbar());
}

namespace {

struct WarpQuestion {
    std::wstring text;
    std::wstring title;
    int answer = 0;
};
WarpQuestion g_warpQuestion;

int RecordWarpQuestion(HWND, const wchar_t* text, const wchar_t* title, const wchar_t* const*, int)
{
    g_warpQuestion.text = text;
    g_warpQuestion.title = title;
    return g_warpQuestion.answer;
}

} // namespace

TEST_F(ElementChangeTest, DistortMakesTheSelectedShapeAPenPathInOneStepAndStartsTheWarp)
{
    ASSERT_NE(nullptr, DrawShape());
    const uint32_t steps = CurrentProject()->history.GetCount();
    SendMessageW(window, WM_COMMAND, kCmdDistort, 0);
    ASSERT_EQ(1, ElementCount());
    EXPECT_STREQ(L"pen", Layer0()->elements->GetTypeKey());
    EXPECT_EQ(steps + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Replace Element", NewestStep());
    auto* tool = dynamic_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool());
    ASSERT_NE(nullptr, tool);
    EXPECT_TRUE(tool->IsForElement(Layer0()->elements));
    EXPECT_TRUE(tool->distortMode);
    // The pen path keeps the shape's box.
    LRectF box;
    Layer0()->elements->GetBounds(box);
    EXPECT_NEAR(40.0f, box.left, 3.0f);
    EXPECT_NEAR(140.0f, box.right, 3.0f);
    editor.UpdateControls(); // Undo runs only when its button is enabled
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    ASSERT_EQ(1, ElementCount());
    const std::wstring newest = NewestStep();
    EXPECT_STREQ(L"rectangle", Layer0()->elements->GetTypeKey())
            << CurrentProject()->history.GetCount() << " steps, newest " << std::string(newest.begin(), newest.end());
}

TEST_F(ElementChangeTest, DistortMakesASelectedPencilStrokeAPenPathInItsPlace)
{
    // A freehand stroke takes its own path as the outline: the pencil goes, one pen path stays.
    Element* pencil = DrawShape(kCmdPencil, 40, 40, 140, 100);
    ASSERT_NE(nullptr, pencil);
    ASSERT_EQ(1, ElementCount());
    // Selected as a click selects it.
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    editor.Tools()->SelectElement(pencil->CreateEditTool(), false);
    Settled();
    SendMessageW(window, WM_COMMAND, kCmdDistort, 0);
    Settled();
    ASSERT_EQ(1, ElementCount());
    EXPECT_STREQ(L"pen", Layer0()->elements->GetTypeKey());
}

// A warp corner held on the canvas offers the pen panel's "Apply" and "Cancel": Apply gives the element
// the warp as one step, Cancel drops the warp and records nothing.
TEST_F(PanelElementChangeTest, APenPanelsApplyOrCancelEndsAWarpHeldOnTheCanvas)
{
    const struct {
        int button;
        float top;
        bool stepped;
    } rows[] = {{kStrokeApplyButton, 40, true}, {kStrokeCancelButton, 300, false}};
    for (const auto& row : rows) {
        ASSERT_NE(nullptr, DrawShape(kCmdRectangle, 40, row.top, 140, row.top + 60));
        SendMessageW(window, WM_COMMAND, kCmdDistort, 0);
        auto* tool = dynamic_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool());
        ASSERT_NE(nullptr, tool);
        ASSERT_TRUE(tool->distortMode);
        Element* element = tool->element;
        auto* pen = dynamic_cast<StrokeOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::Pen));
        ASSERT_NE(nullptr, pen);
        const uint32_t steps = CurrentProject()->history.GetCount();
        // The bottom-right corner pressed and dragged, the button still down.
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON,
                     shelltest::CanvasPointAt(*editor.Canvas(), tool->cornerX[2], tool->cornerY[2]));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON,
                     shelltest::CanvasPointAt(*editor.Canvas(), tool->cornerX[2] + 40, tool->cornerY[2] + 30));
        ASSERT_TRUE(shelltest::PumpUntil([&] { return pen->EditPending() && tool->HasPendingChange(); }));
        SendMessageW(pen->Handle(), WM_COMMAND, MAKEWPARAM(row.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(pen->Handle(), row.button)));
        EXPECT_FALSE(pen->EditPending());
        EXPECT_FALSE(tool->HasPendingChange());
        LRectF box;
        element->GetBounds(box);
        if (row.stepped) {
            EXPECT_EQ(steps + 1, CurrentProject()->history.GetCount());
            EXPECT_GT(box.right, 160.0f);
        } else {
            EXPECT_EQ(steps, CurrentProject()->history.GetCount());
            EXPECT_LT(box.right, 150.0f);
            EXPECT_FALSE(tool->distortMode);
        }
        PostMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 180, row.top + 90));
        Settled();
    }
}

TEST_F(ElementChangeTest, ChoosingTheRectangleToolLetsTheSelectedPenPathGoAndADragOverItDraws)
{
    // Choosing the rectangle tool ends the selected pen path's tool: a press within what was its 25-pixel
    // move band (here 2 canvas units a pixel) draws a rectangle, and the path stays where it was.
    ASSERT_NE(nullptr, DrawShape());
    editor.UpdateControls();
    SendMessageW(window, WM_COMMAND, kCmdElementToPath, 0);
    ASSERT_EQ(1, ElementCount());
    ASSERT_STREQ(L"pen", Layer0()->elements->GetTypeKey());
    ASSERT_FLOAT_EQ(2.0f, editor.Canvas()->CurrentTool()->PixelSize());
    LRectF before;
    Layer0()->elements->GetBounds(before);
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    EXPECT_EQ(nullptr, editor.Canvas()->CurrentTool());
    EXPECT_EQ(0u, editor.Selection().CountSelected());

    Element* next = DrawShape(kCmdRectangle, 190, 40, 290, 100);
    ASSERT_NE(nullptr, next);
    EXPECT_STREQ(L"rectangle", next->GetTypeKey());
    EXPECT_EQ(2, ElementCount());
    EXPECT_EQ(L"Rectangle Creation", NewestStep());
    LRectF after;
    Layer0()->elements->GetBounds(after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
}

TEST_F(ElementChangeTest, ElementToPathMakesTheSelectionPenPathsInOneStepEach)
{
    Element* first = DrawShape(kCmdRectangle, 200, 40, 300, 100);
    Element* second = DrawShape(kCmdRectangle, 200, 140, 300, 200);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // One selected shape (the last drawn): a pen path in its place, selected, one step.
    ASSERT_NE(nullptr, DrawShape());
    uint32_t steps = CurrentProject()->history.GetCount();
    editor.UpdateControls();
    SendMessageW(window, WM_COMMAND, kCmdElementToPath, 0);
    ASSERT_EQ(3, ElementCount());
    int pens = 0;
    for (Element* element = Layer0()->elements; element; element = element->next)
        pens += std::wcscmp(element->GetTypeKey(), L"pen") == 0 ? 1 : 0;
    EXPECT_EQ(1, pens);
    EXPECT_EQ(steps + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Replace Element", NewestStep());
    ASSERT_NE(nullptr, editor.Canvas()->GetActiveTool());
    EXPECT_STREQ(L"pen", editor.Canvas()->GetActiveTool()->element->GetTypeKey());
    Settled();

    // Two shapes selected together: both become pen paths as one step, which Undo takes back whole.
    SelectTogether({first, second});
    steps = CurrentProject()->history.GetCount();
    editor.UpdateControls();
    SendMessageW(window, WM_COMMAND, kCmdElementToPath, 0);
    Settled();
    ASSERT_EQ(3, ElementCount());
    for (Element* element = Layer0()->elements; element; element = element->next)
        EXPECT_STREQ(L"pen", element->GetTypeKey());
    EXPECT_EQ(steps + 1, CurrentProject()->history.GetCount());
    EXPECT_EQ(L"Replace Element", NewestStep());
    // No tool is left over a replaced element.
    for (Tool* tool = editor.Canvas()->ElementTools(); tool; tool = tool->next)
        EXPECT_TRUE(tool->element == nullptr || std::wcscmp(tool->element->GetTypeKey(), L"pen") == 0);
    editor.UpdateControls();
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    Settled();
    ASSERT_EQ(3, ElementCount());
    int rectangles = 0;
    for (Element* element = Layer0()->elements; element; element = element->next)
        rectangles += std::wcscmp(element->GetTypeKey(), L"rectangle") == 0 ? 1 : 0;
    EXPECT_EQ(2, rectangles);
}

TEST_F(ElementChangeTest, AWarpOfAGlowingElementAsksFirstAndCancelChangesNothing)
{
    auto* rectangle = static_cast<RectangleElement*>(DrawShape());
    ASSERT_NE(nullptr, rectangle);
    RectangleProperties record = rectangle->GetProperties();
    const GlowStyle glow;
    record.SetSecond(&glow);
    rectangle->SetProperties(record, false, nullptr);
    EditorPrompts prompts;
    prompts.ask = RecordWarpQuestion;
    const EditorPrompts previous = InstallEditorPrompts(prompts);
    const uint32_t steps = CurrentProject()->history.GetCount();

    g_warpQuestion = WarpQuestion{L"", L"", 1}; // Cancel
    SendMessageW(window, WM_COMMAND, kCmdSkewElement, 0);
    EXPECT_EQ(L"Skewing this element will remove its glow effects. Do you want to proceed?", g_warpQuestion.text);
    EXPECT_EQ(L"Skew Element", g_warpQuestion.title);
    EXPECT_EQ(rectangle, Layer0()->elements);
    EXPECT_EQ(steps, CurrentProject()->history.GetCount());

    g_warpQuestion = WarpQuestion{L"", L"", 0}; // Yes
    SendMessageW(window, WM_COMMAND, kCmdPerspectiveDistortion, 0);
    EXPECT_EQ(L"Perspective Warp Element", g_warpQuestion.title);
    ASSERT_EQ(1, ElementCount());
    EXPECT_STREQ(L"pen", Layer0()->elements->GetTypeKey());
    EffectSettings effects;
    effects.FillFrom(*Layer0()->elements);
    EXPECT_EQ(nullptr, effects.glows.second);
    auto* tool = dynamic_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool());
    ASSERT_NE(nullptr, tool);
    EXPECT_TRUE(tool->perspectiveMode);
    InstallEditorPrompts(previous);
}

TEST_F(ElementChangeTest, SkewMakesASelectedPencilStrokeAPenPathOfItsColour)
{
    ASSERT_NE(nullptr, DrawShape(kCmdPencil, 40, 40, 140, 100)); // the pencil
    ASSERT_STREQ(L"pencil", Layer0()->elements->GetTypeKey());
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
    ASSERT_TRUE(Settled());
    editor.Tools()->Registry().SelectElement(Layer0()->elements->CreateEditTool(), false);
    ASSERT_NE(nullptr, dynamic_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool()));
    const PaintValue pencilPaint = static_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool())->stroke;
    SendMessageW(window, WM_COMMAND, kCmdSkewElement, 0);
    ASSERT_EQ(1, ElementCount());
    ASSERT_STREQ(L"pen", Layer0()->elements->GetTypeKey());
    auto* tool = dynamic_cast<StrokeEditTool*>(editor.Canvas()->GetActiveTool());
    ASSERT_NE(nullptr, tool);
    EXPECT_TRUE(tool->skewMode);
    EXPECT_EQ(pencilPaint.colour, tool->stroke.colour);
    LRectF box;
    Layer0()->elements->GetBounds(box);
    EXPECT_NEAR(40.0f, box.left, 6.0f);
    EXPECT_NEAR(140.0f, box.right, 6.0f);
}

TEST_F(ElementChangeTest, AMarqueeFromEmptySpaceGathersTheShapesItMeetsIntoOneSelection)
{
    const CanvasToolMakers previous = GetCanvasToolMakers();
    CanvasToolMakers makers = previous;
    makers.elementSelectWidget = MakeElementSelectWidget;
    SetCanvasToolMakers(makers);
    ASSERT_NE(nullptr, DrawShape(kCmdRectangle, 40, 40, 140, 100));
    ASSERT_NE(nullptr, DrawShape(kCmdRectangle, 200, 40, 300, 100));
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0); // Select
    shelltest::Pump();
    const HWND view = editor.Canvas()->Handle();
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 20, 20));
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 200, 80));
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 320, 120));
    SendMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 320, 120));
    SetCanvasToolMakers(previous);
    Tool* current = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, current);
    ASSERT_EQ(kMultiElementToolTypeId, current->GetKind());
    EXPECT_EQ(2u, static_cast<ElementMultiSelectTool*>(current)->GetTools().size());
    Settled();
}

// "Gkfa" on takes Undo and Redo off the bar: each then tests its own state, so a step is undone while
// there is nothing to redo, and redone while there is nothing left to undo.
class ElementChangeWithoutUndoButtonsTest : public ElementChangeTest {
protected:
    ElementChangeWithoutUndoButtonsTest() { undoSwitch = L"Gkfa"; }
};

TEST_F(ElementChangeWithoutUndoButtonsTest, UndoAndRedoRunWithoutTheirButtons)
{
    ASSERT_NE(DrawShape(), nullptr);
    ASSERT_EQ(1, ElementCount());
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    EXPECT_TRUE(shelltest::PumpUntil([this] { return ElementCount() == 0; }));
    SendMessageW(window, WM_COMMAND, kCmdRedo, 0);
    EXPECT_TRUE(shelltest::PumpUntil([this] { return ElementCount() == 1; }));
}
