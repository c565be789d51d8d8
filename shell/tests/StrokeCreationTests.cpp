// Strokes, text and the knife on the editor frame: drags with the freehand tools leave strokes of the
// canvas's brush, a text-tool click a text box, and the knife cuts selected shapes into pen strokes.
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Project.h"
#include "editor/layers/LayerPanelNotify.h"
#include "elements/RectangleElement.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/images/ImageElement.h"
#include "elements/pixelart/PixelArtBrushElement.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "graphics/LGdipPath.h"
#include "imaging/brush/D3D9Compositor.h"
#include "panels/ToolPanelMakers.h"
#include "panels/brushes/PixelBrushOptionsPanel.h"
#include "panels/effects/DropShadowPanel.h"
#include "panels/text/CurvedTextOptionsPanel.h"
#include "panels/text/TextOptionsPanel.h"
#include "shell/EditorTools.h"
#include "shell/documents/EditorPrompts.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"
#include "text/elements/TextRun.h"
#include "tools/ColourPanelAccess.h"
#include "tools/DragCreation.h"
#include "tools/ToolPanelHost.h"
#include "tools/creation/StrokeCreation.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The newest element of the layer (the end of its list).
Element* NewestElement(Layer* layer)
{
    Element* last = layer ? layer->elements : nullptr;
    while (last && last->next)
        last = last->next;
    return last;
}

std::wstring LatestStepName(const Project& project)
{
    wchar_t name[kUndoNameSize] = {};
    if (project.history.GetCount() > 0)
        project.history.GetAt(0)->GetName(name);
    return name;
}

// The size, colour, alpha and seed a freehand record was given.
struct StrokeValues {
    float size = 0;
    uint32_t colour = 0;
    uint8_t alpha = 0;
    uint32_t seed = 0;
    uint32_t eraseStrokes = 0;
};

template <typename Kind>
bool ReadColoured(const Element* element, StrokeValues& out)
{
    const auto* stroke = dynamic_cast<const Kind*>(element);
    if (!stroke)
        return false;
    const auto record = stroke->GetProperties();
    out = StrokeValues{record.size, record.colour, record.alpha, record.seed, record.EraseMaskList::GetCount()};
    return true;
}

StrokeValues ReadStroke(const Element* element)
{
    StrokeValues values;
    if (const auto* pencil = dynamic_cast<const PencilStroke*>(element)) {
        const PencilProperties record = pencil->GetProperties();
        values = StrokeValues{record.size, record.paint.colour, record.paint.alpha, record.seed,
                              record.EraseMaskList::GetCount()};
    } else if (!ReadColoured<BrushStroke>(element, values) && !ReadColoured<SprayPaintStroke>(element, values) &&
               !ReadColoured<MarkerStroke>(element, values)) {
        ReadColoured<CrayonStroke>(element, values);
    }
    return values;
}

// An area selection of the rectangle (20, 20) to (300, 300).
class FakeSelectionMask : public SelectionMaskSource {
public:
    FakeSelectionMask() { outline.AddRectangle(20, 20, 280, 280); }
    EditablePath* TraceMaskFigures(uint32_t width, uint32_t height) override
    {
        auto* figure = new EditablePath(width, height);
        for (const LPointF corner :
             {LPointF{20, 20}, LPointF{300, 20}, LPointF{300, 300}, LPointF{20, 300}, LPointF{20, 20}})
            figure->AddPoint(PathPoint::NewAt(corner), false, false);
        return figure;
    }
    const LGdipPath* MaskOutline() override { return &outline; }
    LGdipPath outline;
};

std::vector<std::wstring> g_strokeMessages;

void RecordStrokeMessage(HWND, const wchar_t* text, const wchar_t* title, bool)
{
    g_strokeMessages.push_back(std::wstring(title) + L": " + text);
}

} // namespace

TEST_F(ToolFrameTest, FreehandToolsCreateStrokes)
{
    CanvasView* canvas = editor.Canvas();
    // Live strokes draw through the compositor on the test display's device.
    ASSERT_TRUE(IsD3D9CompositorUsable());
    Project* project = editor.CurrentDocument()->currentProject;
    WriteSettingInt(L"Brush", L"Seed", 41);
    const struct {
        int command;
        const wchar_t* key;
        const wchar_t* step;
        bool seeded;
    } tools[] = {{kCmdPencil, L"pencil", L"Pencil Stroke Creation", true},
                 {kCmdBrush, L"brush", L"Brush Stroke Creation", true},
                 {kCmdSprayPaint, L"spray", L"Spray Paint Stroke Creation", true},
                 {kCmdMarker, L"marker", L"Marker Stroke Creation", false},
                 {kCmdCrayon, L"crayon", L"Crayon Stroke Creation", true}};
    float y = 40;
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.key);
        SendMessageW(window, WM_COMMAND, tool.command, 0);
        canvas->SetBrushDiameter(14.0f);
        canvas->SetStrokeColour(RGB(10, 200, 30));
        canvas->SetStrokeOpacity(180);
        const uint32_t seed = static_cast<uint32_t>(ReadSettingInt(L"Brush", L"Seed", 0));
        const uint32_t steps = project->history.GetCount();
        const uint32_t before = CountElements();
        PostDrag({{40, y}, {70, y + 10}, {110, y + 20}, {160, y + 10}});
        ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
        const Element* stroke = NewestElement(CurrentLayer());
        EXPECT_STREQ(stroke->GetTypeKey(), tool.key);
        const StrokeValues values = ReadStroke(stroke);
        EXPECT_EQ(values.size, 14.0f);
        EXPECT_EQ(values.colour, static_cast<uint32_t>(RGB(10, 200, 30)));
        EXPECT_EQ(values.alpha, 180);
        EXPECT_EQ(values.seed, tool.seeded ? seed : 0u);
        EXPECT_EQ(values.eraseStrokes, 0u);
        // One undo step; the render waits for the end of the burst (no layer lies above).
        EXPECT_EQ(project->history.GetCount(), steps + 1);
        EXPECT_EQ(LatestStepName(*project), tool.step);
        EXPECT_TRUE(canvas->IsStrokeBurstOpen());
        EXPECT_TRUE(editor.Tools()->TakeDeferredCommit());
        y += 60;
    }

    // While an area selection is active a pencil stroke carries one erase stroke of its outline.
    FakeSelectionMask mask;
    editor.Tools()->SetSelectionMaskForTesting(&mask);
    SendMessageW(window, WM_COMMAND, kCmdPencil, 0);
    const uint32_t before = CountElements();
    PostDrag({{200, 340}, {260, 360}, {380, 380}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
    editor.Tools()->SetSelectionMaskForTesting(nullptr);
    EXPECT_EQ(ReadStroke(NewestElement(CurrentLayer())).eraseStrokes, 1u);
}

namespace {

// The frame with the option panels, the colour panel among them.
class PanelToolFrameTest : public ToolFrameTest {
protected:
    void SetUp() override
    {
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        ToolFrameTest::SetUp();
    }
    void TearDown() override
    {
        ToolFrameTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    ToolPanelMaker previousMaker = nullptr;
};

} // namespace

TEST_F(PanelToolFrameTest, APenStrokeWithAFillCommitsAtOnce)
{
    editor.Tools()->Registry().SelectToolByKey(L"pen");
    ColourPanelAccess* colours = editor.Tools()->PanelHost()->ColourPanel();
    ASSERT_NE(colours, nullptr);
    const struct {
        uint8_t fillAlpha;
        bool filled;
    } cases[] = {{255, true}, {0, false}};
    float y = 60;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.fillAlpha);
        colours->SetFillPaint(PaintValue::FromRgba(200, 40, 40, row.fillAlpha));
        const uint32_t before = CountElements();
        PostDrag({{40, y}, {90, y + 40}, {140, y}, {40, y}});
        ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
        const auto* pen = dynamic_cast<const PenStroke*>(NewestElement(CurrentLayer()));
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->GetProperties().fill != nullptr, row.filled);
        // A filled pen is committed now; an outline waits for the end of the stroke burst.
        EXPECT_EQ(editor.Tools()->TakeDeferredCommit(), !row.filled);
        y += 80;
    }
}

TEST_F(PanelToolFrameTest, TextToolsShowTheirOptionsWhoseValuesShapeTheNextText)
{
    ToolPanelHost* host = editor.Tools()->PanelHost();
    editor.Tools()->Registry().SelectToolByKey(L"pathtext");
    ASSERT_NE(host->CurrentPanel(), nullptr);
    EXPECT_STREQ(host->CurrentPanel()->Title(), L"Curved Text Options");
    EXPECT_NE(dynamic_cast<CurvedTextOptionsPanel*>(host->CurrentPanel()), nullptr);

    // A click places the box while "UGrk" and "Yx5c" are off (the first tokens of "SVar" decide).
    LString flags;
    ReadFeatureFlagValue(flags);
    const std::wstring seeded = std::wstring(L"UGrwYx5o") + (flags.Text() ? flags.Text() : L"");
    WriteSettingString(L"Software", L"SVar", seeded.c_str());
    editor.Tools()->Registry().SelectToolByKey(L"text");
    auto* panel = dynamic_cast<TextOptionsPanel*>(host->CurrentPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->Title(), L"Text Options");
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    SendMessageW(panel->Handle(), WM_COMMAND, kTextBoldButton, 0);
    panel->SetItemText(kTextSizeEdit, L"30");
    ASSERT_EQ(panel->Size(), 30);

    PostDrag({{400, 300}});
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    const auto* text = dynamic_cast<const RichTextElement*>(CurrentLayer()->elements);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetProperties().defaultRun.bold, 1);
    EXPECT_FLOAT_EQ(text->GetProperties().defaultRun.fontSize, 30.0f);
    auto* tool = dynamic_cast<TextEditTool*>(editor.Canvas()->CurrentTool());
    ASSERT_NE(tool, nullptr);
    TextCharFormat format;
    format.Reset();
    tool->GetCharFormat(format);
    EXPECT_EQ(format.bold, 1);
    EXPECT_EQ(format.size, 60); // half units

    // With the box's tool current, a change in the panel reaches the text being edited.
    SendMessageW(panel->Handle(), WM_COMMAND, kTextItalicButton, 0);
    format.Reset();
    tool->GetCharFormat(format);
    EXPECT_EQ(format.italic, 1);
    EXPECT_EQ(format.bold, 1);
}

TEST_F(PanelToolFrameTest, AnEffectPanelChangeIsOneStepOnTheSelectedShape)
{
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    PostDrag({{100, 100}, {200, 160}});
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    const auto* rectangle = dynamic_cast<const RectangleElement*>(CurrentLayer()->elements);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetProperties().shadow, nullptr);
    Project* project = editor.CurrentDocument()->currentProject;
    const uint32_t steps = project->history.GetCount();

    // The shadow panel shows (as the Effects command shows it) and its opacity goes to 50 %.
    ToolPanelHost* host = editor.Tools()->PanelHost();
    ASSERT_TRUE(host->ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr)));
    auto* shadow = dynamic_cast<DropShadowPanel*>(host->GetPanel(ToolPanel::DropShadow));
    ASSERT_NE(shadow, nullptr);
    shadow->SetSliderPos(kShadowOpacitySlider, 50);
    SendMessageW(shadow->Handle(), WM_COMMAND, kShadowOpacityChanged, 0);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return project->history.GetCount() == steps + 1; }));
    rectangle = dynamic_cast<const RectangleElement*>(CurrentLayer()->elements);
    ASSERT_NE(rectangle, nullptr);
    ASSERT_NE(rectangle->GetProperties().shadow, nullptr);
    EXPECT_EQ(rectangle->GetProperties().shadow->alpha, 128);
    EXPECT_EQ(rectangle->GetProperties().shadow->blur, 15u);

    editor.UndoCommand();
    rectangle = dynamic_cast<const RectangleElement*>(CurrentLayer()->elements);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetProperties().shadow, nullptr);
}

TEST_F(ToolFrameTest, EraserStrokeErasesUnderItInOneStep)
{
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    PostDrag({{100, 100}, {200, 160}});
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    Project* project = editor.CurrentDocument()->currentProject;
    const uint32_t steps = project->history.GetCount();
    // Presses well away from the selected rectangle's handles.
    editor.Tools()->Registry().SelectToolByKey(L"eraser");
    PostDrag({{20, 130}, {150, 130}, {280, 130}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return project->history.GetCount() == steps + 1; }));
    EXPECT_EQ(LatestStepName(*project), L"Erase content");
    const auto* rectangle = dynamic_cast<const RectangleElement*>(CurrentLayer()->elements);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetProperties().EraseMaskList::GetCount(), 1u);
    // A stroke that meets nothing records nothing.
    PostDrag({{300, 300}, {340, 320}, {380, 300}});
    shelltest::PumpUntil([canvas = editor.Canvas()] { return canvas->HandOffs().Count() == 0; });
    shelltest::Pump();
    EXPECT_EQ(project->history.GetCount(), steps + 1);
}

TEST_F(ToolFrameTest, EraserStrokeOverAPictureKeepsItAsTheImagesEraseStroke)
{
    Project* project = editor.CurrentDocument()->currentProject;
    LImage picture;
    picture.Create(0, project->width, project->height);
    ASSERT_EQ(picture.Fill(0xFF3366CCu), 0);
    editor.PastePicture(picture);
    auto* image = dynamic_cast<ImageElement*>(CurrentLayer()->elements);
    ASSERT_NE(image, nullptr);
    const uint32_t steps = project->history.GetCount();
    editor.Tools()->Registry().SelectToolByKey(L"eraser");
    PostDrag({{20, 130}, {150, 130}, {280, 130}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return project->history.GetCount() == steps + 1; }));
    EXPECT_EQ(LatestStepName(*project), L"Erase content");
    EXPECT_EQ(image->GetProperties().EraseMaskList::GetCount(), 1u);
}

TEST_F(ToolFrameTest, TextClickMakesABoxOfAThirdOfTheView)
{
    CanvasView* canvas = editor.Canvas();
    canvas->SetZoom(1.0f);
    // A canvas of 900 x 600 client pixels.
    RECT client = {};
    for (int attempt = 0; attempt < 3; ++attempt) {
        GetClientRect(canvas->Handle(), &client);
        RECT outer = {};
        GetWindowRect(canvas->Handle(), &outer);
        SetWindowPos(canvas->Handle(), nullptr, 0, 0, (outer.right - outer.left) + 900 - client.right,
                     (outer.bottom - outer.top) + 600 - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        shelltest::Pump();
    }
    GetClientRect(canvas->Handle(), &client);
    ASSERT_EQ(client.right, 900);
    ASSERT_EQ(client.bottom, 600);
    ASSERT_EQ(canvas->Zoom(), 1.0f);
    // A plain click makes the box while "UGrk" is off (with it on and "Yx5c" off only a double click
    // does): the first token of "SVar" decides. "Yx5c" stays off: with it the click takes the size of
    // the "Click to Add Text" preview instead.
    LString flags;
    ReadFeatureFlagValue(flags);
    const std::wstring seeded = std::wstring(L"UGrwYx5o") + (flags.Text() ? flags.Text() : L"");
    WriteSettingString(L"Software", L"SVar", seeded.c_str());
    // The box lands on a half-transparent layer.
    CurrentLayer()->SetOpacity(128);
    editor.Tools()->Registry().SelectToolByKey(L"text");
    PostDrag({{400, 300}});
    ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
    const auto* text = dynamic_cast<const RichTextElement*>(CurrentLayer()->elements);
    ASSERT_NE(text, nullptr);
    const LRectF box = text->GetProperties().box;
    EXPECT_FLOAT_EQ(box.right - box.left, 300.0f);
    EXPECT_FLOAT_EQ(box.bottom - box.top, 200.0f);
    EXPECT_NEAR((box.left + box.right) / 2.0f, 400.0f, 1.0f);
    EXPECT_NEAR((box.top + box.bottom) / 2.0f, 300.0f, 1.0f);
    // The text box is selected, its tool current (previewed at the layer's opacity), in one step.
    ASSERT_NE(canvas->CurrentTool(), nullptr);
    EXPECT_TRUE(canvas->CurrentTool()->IsForElement(CurrentLayer()->elements));
    EXPECT_EQ(canvas->CurrentTool()->opacity, 128);
    EXPECT_EQ(editor.CurrentDocument()->currentProject->history.GetCount(), 1u);

    // Typing the document does not take (a text it no longer holds) stays pending, typing it takes does
    // not, and the next text box starts without any.
    RichTextElement orphan(text->GetProperties());
    TextEditTool orphanTool(&orphan, TextEditTool::kRichMode, 0, 0);
    editor.ApplyToolChange(&orphanTool, false);
    EXPECT_TRUE(editor.HasPendingText());
    editor.ApplyToolChange(canvas->CurrentTool(), false);
    EXPECT_FALSE(editor.HasPendingText());
    editor.ApplyToolChange(&orphanTool, false);
    ASSERT_TRUE(editor.HasPendingText());
    EditablePath drag(900, 600);
    drag.AddPoint(PathPoint::NewAt(LPointF{100, 100}), false, false);
    drag.AddPoint(PathPoint::NewAt(LPointF{250, 160}), false, false);
    editor.Tools()->Strokes().CreateTextBox(drag, nullptr);
    ASSERT_EQ(CountElements(), 2u);
    EXPECT_FALSE(editor.HasPendingText());
    const LRectF dragged = dynamic_cast<const RichTextElement*>(NewestElement(CurrentLayer()))->GetProperties().box;
    EXPECT_FLOAT_EQ(dragged.left, 100.0f);
    EXPECT_FLOAT_EQ(dragged.bottom, 160.0f);

    // Curved text on the same layer is previewed at its opacity too.
    editor.Tools()->Strokes().CreateCurvedText(drag, false, nullptr);
    ASSERT_NE(canvas->CurrentTool(), nullptr);
    EXPECT_EQ(canvas->CurrentTool()->GetKind(), kCurvedTextToolKind);
    EXPECT_EQ(canvas->CurrentTool()->opacity, 128);
}

namespace {

// Rectangles made by drags, all selected.
class KnifeFrameTest : public ToolFrameTest {
protected:
    void SetUp() override
    {
        ToolFrameTest::SetUp();
        previous = InstallEditorPrompts(EditorPrompts{nullptr, RecordStrokeMessage});
        g_strokeMessages.clear();
        ResetKnifeWarningForTesting();
    }
    void TearDown() override
    {
        InstallEditorPrompts(previous);
        ToolFrameTest::TearDown();
    }
    void DrawRectangle(float left, float top, float right, float bottom)
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        const uint32_t before = CountElements();
        PostDrag({{left, top}, {right, bottom}});
        ASSERT_TRUE(shelltest::PumpUntil([&] { return CountElements() == before + 1; }));
    }
    // Every element of the layer (of the kind, when given) gets its tool on the canvas, all selected and
    // nothing else;
    // then the knife is chosen.
    void SelectAllAndTakeKnife(const wchar_t* kind = nullptr)
    {
        SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0);
        editor.Tools()->Registry().ClearTools();
        bool first = true;
        for (Element* element = CurrentLayer()->elements; element; element = element->next)
            if (!kind || std::wcscmp(element->GetTypeKey(), kind) == 0) {
                editor.Tools()->SelectElement(element->CreateEditTool(), !first);
                first = false;
            }
        shelltest::Pump();
        editor.Tools()->Registry().SelectToolByKey(L"knife");
    }
    uint32_t CountKind(const wchar_t* key)
    {
        uint32_t count = 0;
        for (const Element* element = CurrentLayer()->elements; element; element = element->next)
            count += std::wcscmp(element->GetTypeKey(), key) == 0 ? 1 : 0;
        return count;
    }
    void Cut(std::initializer_list<LPointF> points)
    {
        PostDrag(points);
        shelltest::PumpUntil([canvas = editor.Canvas()] { return canvas->HandOffs().Count() == 0; });
        shelltest::Pump();
    }

    EditorPrompts previous;
};

} // namespace

TEST_F(KnifeFrameTest, KnifeSplitsTwoRectangles)
{
    DrawRectangle(40, 40, 140, 120);
    DrawRectangle(200, 40, 300, 120);
    Project* project = editor.CurrentDocument()->currentProject;
    const uint32_t steps = project->history.GetCount();
    SelectAllAndTakeKnife();
    ASSERT_EQ(editor.Canvas()->DrawingMode(), CanvasMode::Freehand);
    Cut({{20, 80}, {100, 82}, {180, 80}, {260, 78}, {330, 80}});
    EXPECT_EQ(CountKind(L"rectangle"), 0u);
    EXPECT_EQ(CountKind(L"pen"), 4u);
    EXPECT_EQ(project->history.GetCount(), steps + 1);
    EXPECT_EQ(LatestStepName(*project), L"Split elements with knife");
    EXPECT_TRUE(g_strokeMessages.empty());
    // The pieces are closed outlines with the rectangles' style.
    for (const Element* element = CurrentLayer()->elements; element; element = element->next) {
        const auto* piece = dynamic_cast<const PenStroke*>(element);
        ASSERT_NE(piece, nullptr);
        const PenProperties record = piece->GetProperties();
        EXPECT_EQ(record.penType, kPenShapeOutline);
        ASSERT_NE(record.smoothed, nullptr);
        EXPECT_EQ(record.smoothed->First()->position.x, record.smoothed->Last()->position.x);
        EXPECT_EQ(record.smoothed->First()->position.y, record.smoothed->Last()->position.y);
    }
    // Undo brings both rectangles back.
    editor.UndoCommand();
    shelltest::Pump();
    EXPECT_EQ(CountKind(L"rectangle"), 2u);
    EXPECT_EQ(CountKind(L"pen"), 0u);
}

TEST_F(KnifeFrameTest, KnifeRefusesWhatItCannotCut)
{
    DrawRectangle(100, 40, 200, 120);
    // A text beside the rectangle.
    Project* project = editor.CurrentDocument()->currentProject;
    RichTextProperties text;
    auto* run = new TextRun();
    run->text.Assign(L"Cut");
    text.AppendRun(run);
    text.SetBounds(LRectF{300, 40, 420, 120});
    project->AddElement(new RichTextElement(text), CurrentLayer(), false, true, nullptr);
    editor.Tools()->RefreshLayer(CurrentLayer()); // the text becomes selectable
    const uint32_t steps = project->history.GetCount();
    SelectAllAndTakeKnife(L"richtext");
    // Across the text: the warning is given once per run.
    // (Presses far from the text, whose tool would take them.)
    Cut({{20, 80}, {360, 82}, {480, 80}});
    EXPECT_STREQ(editor.Tools()->LastMessage(), L"Knife tool can only be used in cutting shapes.");
    editor.Tools()->ShowMessage(L"");
    // The cut gave the canvas the tools of every element of the layer: the text alone is taken again.
    SelectAllAndTakeKnife(L"richtext");
    Cut({{20, 90}, {360, 92}, {480, 90}});
    EXPECT_STREQ(editor.Tools()->LastMessage(), L"");
    EXPECT_TRUE(g_strokeMessages.empty());
    // A knife that ends inside the rectangle cuts nothing and says so.
    SelectAllAndTakeKnife(L"rectangle");
    Cut({{20, 80}, {90, 80}, {150, 82}});
    ASSERT_EQ(g_strokeMessages.size(), 1u);
    EXPECT_EQ(g_strokeMessages[0], L"Knife Tool Path: Knife path should be drawn across the shape.");
    EXPECT_EQ(CountKind(L"rectangle"), 1u);
    EXPECT_EQ(project->history.GetCount(), steps);
}

TEST_F(KnifeFrameTest, KnifeCutsOnlyTheSelectedShapes)
{
    // The canvas holds a tool for every element of the layer; the knife takes only the shapes selected
    // when it was chosen: here the second rectangle, left selected by its drag.
    DrawRectangle(40, 40, 140, 120);
    DrawRectangle(200, 40, 300, 120);
    Project* project = editor.CurrentDocument()->currentProject;
    shelltest::Pump();
    uint32_t listed = 0;
    for (Tool* tool = editor.Canvas()->ElementTools(); tool; tool = tool->next)
        ++listed;
    EXPECT_EQ(listed, 2u);
    editor.Tools()->Registry().SelectToolByKey(L"knife");
    const uint32_t steps = project->history.GetCount();
    // Across the selected rectangle, ending just short of the other one: no complaint about the other.
    Cut({{330, 80}, {250, 82}, {170, 80}, {146, 80}});
    EXPECT_TRUE(g_strokeMessages.empty());
    EXPECT_EQ(CountKind(L"rectangle"), 1u);
    EXPECT_EQ(CountKind(L"pen"), 2u);
    EXPECT_EQ(project->history.GetCount(), steps + 1);
    // With nothing selected, a cut across everything cuts nothing.
    editor.Tools()->Registry().SelectToolByKey(L"pencil");
    editor.Tools()->Registry().SelectToolByKey(L"knife");
    Cut({{20, 80}, {100, 82}, {180, 80}, {260, 78}, {330, 80}});
    EXPECT_EQ(CountKind(L"rectangle"), 1u);
    EXPECT_EQ(CountKind(L"pen"), 2u);
    EXPECT_TRUE(g_strokeMessages.empty());
}

TEST_F(KnifeFrameTest, KnifeLeavesOutlinesOfMoreThan200AnchorsWhole)
{
    // A closed pen outline of 201 anchors around (450, 100).
    Project* project = editor.CurrentDocument()->currentProject;
    auto* outline = new EditablePath(static_cast<uint32_t>(project->width), static_cast<uint32_t>(project->height));
    for (int i = 0; i < 200; ++i) {
        const double angle = 6.283185307179586 * i / 200.0;
        outline->AddPoint(PathPoint::NewAt(LPointF{450.0f + 50.0f * static_cast<float>(std::cos(angle)),
                                                   100.0f + 50.0f * static_cast<float>(std::sin(angle))}),
                          false, false);
    }
    outline->AddPoint(PathPoint::NewAt(outline->First()->position), false, false);
    ASSERT_EQ(outline->GetPointCount(), 201u);
    PenProperties record;
    ASSERT_TRUE(PenRecordWithOutline(record, outline));
    project->AddElement(new PenStroke(record), CurrentLayer(), false, true, nullptr);
    // A rectangle the same cut runs across.
    DrawRectangle(300, 60, 360, 140);
    const uint32_t steps = project->history.GetCount();
    SelectAllAndTakeKnife();
    Cut({{240, 100}, {450, 102}, {560, 100}});
    // The rectangle became two pieces; the outline of 201 anchors stayed as it was.
    EXPECT_EQ(CountKind(L"rectangle"), 0u);
    EXPECT_EQ(CountKind(L"pen"), 3u);
    uint32_t kept = 0;
    for (const Element* element = CurrentLayer()->elements; element; element = element->next)
        if (const auto* pen = dynamic_cast<const PenStroke*>(element))
            kept += pen->GetProperties().smoothed->GetPointCount() == 201 ? 1 : 0;
    EXPECT_EQ(kept, 1u);
    EXPECT_EQ(project->history.GetCount(), steps + 1);
    EXPECT_TRUE(g_strokeMessages.empty());
}

TEST_F(ToolFrameTest, ThePixelBrushGivesALayerOnePixelArtElement)
{
    CanvasView* canvas = editor.Canvas();
    Project* project = editor.CurrentDocument()->currentProject;
    // Choosing the pixel brush (its mode on the canvas) makes the layer's element, selected, as one step.
    editor.Tools()->Registry().SelectToolByKey(L"pixelbrush");
    ASSERT_STREQ(L"pixelbrush", editor.CurrentToolKey());
    ASSERT_EQ(1u, CountElements());
    EXPECT_EQ(ElementTypeId::PixelArtBrush, CurrentLayer()->elements->GetTypeId());
    EXPECT_EQ(1u, project->history.GetCount());
    ASSERT_NE(nullptr, canvas->GetActiveTool());
    EXPECT_EQ(CurrentLayer()->elements, canvas->GetActiveTool()->element);

    // The painter again (the mode chosen anew), or a block that is not the painter: nothing new.
    const LPARAM painter = reinterpret_cast<LPARAM>(&canvas->PixelPainter());
    SendMessageW(window, WM_APP + 200 + kCanvasNotifyDragFinished, 0, painter);
    PixelCellSortedList forged;
    forged.Insert(1, 1, RGB(255, 0, 0), 255);
    SendMessageW(window, WM_APP + 200 + kCanvasNotifyDragFinished, 0, reinterpret_cast<LPARAM>(&forged));
    EXPECT_EQ(1u, CountElements());
    EXPECT_EQ(1u, project->history.GetCount());
}

// A press that selects pixel cells reaches the pixel brush panel: "Move" with "Erase" and "Move"
// enabled, and the tool's size.
TEST_F(PanelToolFrameTest, APressThatSelectsPixelCellsTurnsThePixelPanelToMove)
{
    editor.Tools()->Registry().SelectToolByKey(L"pixelbrush");
    auto* tool = dynamic_cast<PixelBrushTool*>(editor.Canvas()->GetActiveTool());
    ASSERT_NE(nullptr, tool);
    auto* panel = dynamic_cast<PixelBrushOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::PixelBrush));
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(kPixelModeDraw, panel->Mode());
    ASSERT_FALSE(panel->EditModesEnabled());
    tool->LoadCells({PixelCell(100, 100, RGB(255, 0, 0), 255), PixelCell(101, 100, RGB(255, 0, 0), 255)});
    tool->SetMode(kPixelModeMove);
    tool->SetBrushSize(7);
    // A press on a cell selects it.
    PostDrag({{100.5f, 100.5f}});
    ASSERT_TRUE(shelltest::PumpUntil([panel] { return panel->Mode() == kPixelModeMove; }));
    EXPECT_FALSE(tool->Selection().empty());
    EXPECT_TRUE(panel->EditModesEnabled());
    EXPECT_EQ(7, panel->Size());
    EXPECT_FALSE(tool->selectionChanged);
}

TEST_F(ToolFrameTest, ThePixelBrushCommitNotificationGivesANewLayerItsElement)
{
    Project* project = editor.CurrentDocument()->currentProject;
    editor.Tools()->Registry().SelectToolByKey(L"pixelbrush");
    ASSERT_EQ(1u, CountElements());
    // A new, empty current layer (the layers panel's New): the pixel brush stays the tool.
    const UINT newLayer = WM_APP + 200 + kLayerNotifyNew;
    SendMessageW(window, newLayer, 0, 0);
    ASSERT_EQ(0u, CountElements());
    ASSERT_STREQ(L"pixelbrush", editor.CurrentToolKey());
    const UINT commit = WM_APP + 200 + kCanvasNotifyLayerChanged;
    // No commit, or no brush value: no element.
    SendMessageW(window, commit, 0, 5);
    SendMessageW(window, commit, 1, 0);
    EXPECT_EQ(0u, CountElements());
    // A commit with the value: one pixel-art element whose brush size is the value, selected.
    SendMessageW(window, commit, 1, 5);
    ASSERT_EQ(1u, CountElements());
    const auto* pixels = dynamic_cast<const PixelArtBrushElement*>(CurrentLayer()->elements);
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(5, pixels->GetProperties().brushSize);
    ASSERT_NE(nullptr, editor.Canvas()->GetActiveTool());
    EXPECT_EQ(CurrentLayer()->elements, editor.Canvas()->GetActiveTool()->element);
    // Again: the layer keeps its one element.
    const uint32_t steps = project->history.GetCount();
    SendMessageW(window, commit, 1, 7);
    EXPECT_EQ(1u, CountElements());
    EXPECT_EQ(steps, project->history.GetCount());
    // With another tool the value makes nothing.
    SendMessageW(window, newLayer, 0, 0);
    editor.Tools()->Registry().SelectToolByKey(L"rectangle");
    SendMessageW(window, commit, 1, 5);
    EXPECT_EQ(0u, CountElements());
}
