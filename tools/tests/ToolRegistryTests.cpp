#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/ElementFrameTool.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/RecordingPenInput.h"
#include "testsupport/SettingsTestRoot.h"
#include "text/elements/RichTextElement.h"
#include "tools/ToolCommands.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolPreview.h"
#include "tools/ToolProperties.h"
#include "tools/ToolRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>

namespace {

const bool kGdiplusToolRegistry = RegisterGdiplusSession();

struct RegistryFixture {
    SelectedElementSet selection;
    CanvasView canvas{&selection};
    ToolPanelHost host{0, 0};
    ToolRegistry registry{&canvas, &host, &selection, nullptr};
};

size_t CountCanvasTools(const ToolRegistry& registry)
{
    size_t count = 0;
    for (Tool* tool = registry.ElementTools(); tool; tool = tool->next)
        ++count;
    return count;
}

} // namespace

TEST(ToolCommands, EveryKeyHasItsCommandAndBack)
{
    const struct {
        const wchar_t* key;
        int command;
    } cases[] = {{L"rectangle", 2289},  {L"rounded rectangle", 2287},
                 {L"line", 2054},       {L"ellipse", 2063},
                 {L"circle", 2111},     {L"polygon", 2064},
                 {L"triangle", 2065},   {L"star", 2112},
                 {L"bubble", 2113},     {L"pencil", 2067},
                 {L"fill", 2043},       {L"knife", 2237},
                 {L"rectselect", 2058}, {L"beziertool", 2073}};
    for (const auto& row : cases) {
        EXPECT_EQ(ToolCommandFromKey(row.key), row.command);
        EXPECT_STREQ(ToolKeyFromCommand(row.command), row.key);
        EXPECT_TRUE(IsToolCommand(row.command));
    }
    // Keys without a command of their own give the select command, which chooses no key.
    EXPECT_EQ(ToolCommandFromKey(L"pan"), kCmdSelectTool);
    EXPECT_EQ(ToolCommandFromKey(nullptr), kCmdSelectTool);
    EXPECT_EQ(ToolCommandFromKey(L"Rectangle"), kCmdSelectTool);
    EXPECT_EQ(ToolKeyFromCommand(kCmdSelectTool), nullptr);
    EXPECT_TRUE(IsToolCommand(kCmdSelectTool));
    EXPECT_FALSE(IsToolCommand(2005));
}

// The slider layouts of the shape and stroke panels are prepared under their feature switches, seeded on.
class ToolRegistrySwitches : public SettingsTestRoot {};

TEST_F(ToolRegistrySwitches, KeysSetModeSwatchesAndPanels)
{
    WriteSettingString(L"Software", L"SVar", L"VBbeT1bj");
    RegistryFixture f;
    const struct {
        const wchar_t* key;
        CanvasMode mode;
        bool fill;
        bool stroke;
    } cases[] = {
            {L"rectangle", CanvasMode::Box, true, true},  {L"line", CanvasMode::Line, false, true},
            {L"circle", CanvasMode::Circle, true, true},  {L"pencil", CanvasMode::Freehand, false, true},
            {L"eraser", CanvasMode::Erase, false, false}, {L"rectselect", CanvasMode::Widget, false, false},
            {L"text", CanvasMode::Text, false, true},     {L"eyedropper", CanvasMode::PickColour, false, true},
    };
    for (const auto& row : cases) {
        f.registry.SelectToolByKey(row.key);
        EXPECT_STREQ(f.registry.CurrentKey(), row.key);
        EXPECT_EQ(f.canvas.DrawingMode(), row.mode);
        EXPECT_EQ(f.host.FillSwatchOn(), row.fill);
        EXPECT_EQ(f.host.StrokeSwatchOn(), row.stroke);
        EXPECT_STREQ(f.host.ToolKey(), row.key);
    }
    EXPECT_TRUE(f.host.ShapePanelsPrepared());
    EXPECT_TRUE(f.host.StrokePanelsPrepared());
    // The knife draws freehand cuts; the selection brush paints translucent black.
    f.registry.SelectToolByKey(L"knife");
    EXPECT_EQ(f.canvas.DrawingMode(), CanvasMode::Freehand);
    EXPECT_TRUE(f.canvas.KnifeOn());
    f.registry.SelectToolByKey(L"selectionbrush");
    EXPECT_FALSE(f.canvas.KnifeOn());
    EXPECT_EQ(f.canvas.StrokeColour(), RGB(0, 0, 0));
    EXPECT_EQ(f.canvas.StrokeOpacity(), 130);
    // Stroke labels and stroke kinds follow the key.
    f.registry.SelectToolByKey(L"text");
    EXPECT_STREQ(f.host.StrokeLabel(), L"Font");
    f.registry.SelectToolByKey(L"pathtext");
    EXPECT_STREQ(f.host.StrokeLabel(), L"Outline");
    EXPECT_TRUE(f.host.GradientsAllowed() == false);
    f.registry.SelectToolByKey(L"polygon");
    EXPECT_TRUE(f.host.GradientsAllowed());
    // The brush tip: doubled for curved text, plain for text; the eraser's round built-in kind.
    f.registry.SelectToolByKey(L"pathtext");
    EXPECT_FLOAT_EQ(2.0f, f.canvas.BrushTipScale());
    f.registry.SelectToolByKey(L"text");
    EXPECT_FLOAT_EQ(1.0f, f.canvas.BrushTipScale());
    f.canvas.SetBrushShape(3, nullptr);
    f.registry.SelectToolByKey(L"eraser");
    EXPECT_EQ(0, f.canvas.BrushShape());
    EXPECT_FALSE(f.canvas.UsesStampBrush());
}

TEST_F(ToolRegistrySwitches, TheTextKeyPreviewsClickToAddTextOnlyWithItsSwitch)
{
    const struct {
        const wchar_t* switches;
        bool preview;
    } cases[] = {{L"Yx5c", true}, {L"Yx5o", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.switches);
        WriteSettingString(L"Software", L"SVar", row.switches);
        RegistryFixture f;
        f.registry.SelectToolByKey(L"text");
        const auto* shown = dynamic_cast<const RichTextElement*>(f.canvas.PreviewElement());
        ASSERT_EQ(row.preview, shown != nullptr);
        if (!shown)
            continue;
        const RichTextProperties record = shown->GetProperties();
        const TextRun* run = record.runs;
        ASSERT_NE(nullptr, run);
        EXPECT_STREQ(L"Click to Add Text", run->text.Text());
        // The colour panel's stroke paint, faded.
        const PaintValue stroke = f.host.StrokePaint();
        EXPECT_EQ(stroke.colour, run->colour.colour);
        EXPECT_EQ(static_cast<int>(std::lround(stroke.alpha * 0.65f)), run->colour.alpha);
        EXPECT_FALSE(f.canvas.HasShapePreview());
        // Another key takes its own preview back.
        f.registry.SelectToolByKey(L"rectangle");
        EXPECT_STREQ(L"rectangle", f.canvas.PreviewElement()->GetTypeKey());
    }
}

namespace {

// A message-only window that counts the registry's notifications by code.
int g_notes[256] = {};

LRESULT CALLBACK CountNotes(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_APP + 200 && message < WM_APP + 200 + 256)
        ++g_notes[message - WM_APP - 200];
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeNoteWindow()
{
    WNDCLASSW type = {};
    type.lpfnWndProc = CountNotes;
    type.lpszClassName = L"RegistryNoteCounter";
    RegisterClassW(&type);
    std::fill(std::begin(g_notes), std::end(g_notes), 0);
    return CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

} // namespace

TEST(ToolRegistry, TheEraserPaintsTheLayersBackgroundAndAsksForFreshRenders)
{
    RegistryFixture f;
    HWND notes = MakeNoteWindow();
    ASSERT_NE(nullptr, notes);
    f.registry.SetNotifyWindow(notes);
    f.registry.SetBackgroundColour(RGB(10, 20, 30), 77);
    // Another key keeps its own brush paint.
    f.registry.SelectToolByKey(L"pencil");
    EXPECT_NE(RGB(10, 20, 30), f.canvas.StrokeColour());
    f.canvas.SetBrushShape(3, nullptr);
    f.registry.SelectToolByKey(L"eraser");
    EXPECT_EQ(RGB(10, 20, 30), f.canvas.StrokeColour());
    EXPECT_EQ(77, f.canvas.StrokeOpacity());
    EXPECT_EQ(0, f.canvas.BrushShape());
    EXPECT_EQ(1, g_notes[kNotifyMarkedElement]);
    // A new background while the eraser is chosen becomes its paint at once; not for other keys.
    f.registry.SetBackgroundColour(RGB(200, 100, 50), 255);
    EXPECT_EQ(RGB(200, 100, 50), f.canvas.StrokeColour());
    EXPECT_EQ(255, f.canvas.StrokeOpacity());
    f.registry.SelectToolByKey(L"pencil");
    const uint32_t pencil = f.canvas.StrokeColour();
    f.registry.SetBackgroundColour(RGB(1, 2, 3), 255);
    EXPECT_EQ(pencil, f.canvas.StrokeColour());
    EXPECT_EQ(1, g_notes[kNotifyMarkedElement]);
    f.registry.SetNotifyWindow(nullptr);
    DestroyWindow(notes);
}

TEST(ToolRegistry, SameKeyAgainChangesNothingFrameAndPanKeepTheMode)
{
    RegistryFixture f;
    f.registry.SelectToolByKey(L"rectangle");
    const int changes = f.registry.ModeChanges();
    f.canvas.SetDrawingMode(CanvasMode::Line); // moved behind the registry's back
    f.registry.SelectToolByKey(L"rectangle");
    EXPECT_EQ(f.registry.ModeChanges(), changes);
    EXPECT_EQ(f.canvas.DrawingMode(), CanvasMode::Line);

    f.canvas.SetDrawingMode(CanvasMode::Box);
    for (const wchar_t* key : {L"frame", L"pan"}) {
        f.registry.SelectToolByKey(key);
        EXPECT_STREQ(f.registry.CurrentKey(), key);
        EXPECT_EQ(f.canvas.DrawingMode(), CanvasMode::Box);
        EXPECT_FALSE(f.host.FillSwatchOn());
        EXPECT_FALSE(f.host.StrokeSwatchOn());
    }
    EXPECT_EQ(f.registry.ModeChanges(), changes);

    // No key: the Select state; again with nothing active does nothing.
    f.registry.SelectToolByKey(nullptr);
    EXPECT_STREQ(f.registry.CurrentKey(), L"");
    EXPECT_EQ(f.canvas.DrawingMode(), CanvasMode::Select);
    EXPECT_STREQ(f.host.ToolKey(), L"");
    const int afterSelect = f.registry.ModeChanges();
    f.registry.SelectToolByKey(L"");
    EXPECT_EQ(f.registry.ModeChanges(), afterSelect);
    // Keys outside the table are not stored and leave the canvas's mode and preview as they were.
    f.registry.SelectToolByKey(L"nosuchtool");
    EXPECT_STREQ(f.registry.CurrentKey(), L"");
    f.registry.SelectToolByKey(L"rectangle");
    ASSERT_NE(nullptr, f.canvas.PreviewElement());
    f.registry.SelectToolByKey(L"nosuchtool");
    EXPECT_STREQ(f.registry.CurrentKey(), L"rectangle");
    EXPECT_EQ(f.canvas.DrawingMode(), CanvasMode::Box);
    EXPECT_NE(nullptr, f.canvas.PreviewElement());
}

TEST(ToolRegistry, SecondToolForAnElementReplacesTheFirst)
{
    RegistryFixture f;
    RectangleProperties record;
    record.SetBounds(0, 0, 10, 10);
    Layer layer(L"Layer");
    auto* elementA = new RectangleElement(record);
    auto* elementB = new RectangleElement(record);
    layer.AppendElement(elementA);
    layer.AppendElement(elementB);
    RectangleElement& a = *elementA;
    RectangleElement& b = *elementB;
    f.selection.SetLayers(&layer, &layer);
    f.selection.SetLayerElements(&layer, layer.elements);

    ASSERT_TRUE(f.registry.SelectElement(new ElementFrameTool(&a), false));
    f.registry.AttachTool(new ElementFrameTool(&b), true);
    ASSERT_EQ(CountCanvasTools(f.registry), 2u);
    EXPECT_EQ(f.selection.CountSelected(), 2u);
    Tool* second = new ElementFrameTool(&a);
    f.registry.AttachTool(second, true);
    ASSERT_EQ(CountCanvasTools(f.registry), 2u);
    EXPECT_EQ(f.registry.ActiveTool(), second);
    EXPECT_EQ(f.canvas.CurrentTool(), second);
    EXPECT_EQ(f.selection.CountSelected(), 2u);
    // Without adding, the new tool is current and the set holds its element alone.
    Tool* only = new ElementFrameTool(&b);
    f.registry.AttachTool(only, false);
    ASSERT_EQ(CountCanvasTools(f.registry), 2u);
    EXPECT_EQ(f.registry.ActiveTool(), only);
    EXPECT_EQ(f.selection.CountSelected(), 1u);
    EXPECT_TRUE(f.selection.IsSelected(&b));
    // A tool for an element of a hidden current layer is refused.
    layer.visible = false;
    EXPECT_FALSE(f.registry.SelectElement(new ElementFrameTool(&a), false));
    EXPECT_EQ(f.registry.ActiveTool(), only);
    f.registry.ClearTools();
}

TEST(ToolPanelHost, EffectPanelsAndHintsWithoutPanels)
{
    ToolPanelHost host(0, 0);
    // Missing panels cannot be shown; hiding is harmless.
    EXPECT_FALSE(host.ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr)));
    EXPECT_FALSE(host.ShowOuterGlowPanel(static_cast<const GlowStyle*>(nullptr)));
    EXPECT_FALSE(host.IsPanelShown(EffectPanelHost::DropShadow));
    host.HideInnerGlowPanel();
    EXPECT_EQ(host.LastChangedPanel(), -1);
    // Panels by tool kind.
    EXPECT_EQ(PanelForToolKind(2, true), ToolPanel::RoundedRectangle);
    EXPECT_EQ(PanelForToolKind(8, false), ToolPanel::Pen);
    EXPECT_EQ(PanelForToolKind(20, false), ToolPanel::None);
    EXPECT_EQ(PanelForToolSettings(L"bubble"), ToolPanel::Pen);
    EXPECT_EQ(PanelForToolSettings(L"rectangle"), ToolPanel::None);

    std::wstring heard;
    host.SetHintSink([](void* context, const wchar_t* text) { *static_cast<std::wstring*>(context) = text; }, &heard);
    host.ExplainRejectedShape(true);
    EXPECT_EQ(heard, L"Trying to create invisible element. Please adjust color opacity");
    host.ExplainRejectedShape(false);
    EXPECT_EQ(heard, L"Trying to create an empty shape element");
}

TEST(ToolProperties, RecordsOfTheKindsWithoutPanels)
{
    ToolPanelHost host(0, 0);
    RectangleProperties current;
    current.strokeWidth = 7;
    GlowStyle glow;
    current.SetFirst(&glow);
    RectangleProperties out;
    out.strokeWidth = 3;
    // No colour panel and no rectangle panel: the kind's defaults.
    BuildRectangleProperties(host, out, &current);
    EXPECT_EQ(out.strokeWidth, 1.0f);
    EXPECT_EQ(out.fill, nullptr);
    EXPECT_EQ(out.stroke.alpha, 255);
    // The last change in an effect panel: the hidden panels take the effects out.
    host.SetLastChanged(kInnerGlowPanelId, -1);
    out.SetFirst(&glow);
    TakeGlowEffectsFromPanels(out, host);
    EXPECT_EQ(out.first, nullptr);
    // A line has no effects to take.
    LineProperties line;
    BuildLineProperties(host, line, nullptr);
    EXPECT_EQ(line.strokeWidth, 1.0f);
    PenProperties pen;
    BuildPenProperties(host, pen, nullptr);
    EXPECT_EQ(pen.width, 2.0f);
}

TEST(ToolRegistry, ShapeKeysGiveTheCanvasTheirPreviewElement)
{
    RegistryFixture f;
    const struct {
        const wchar_t* key;
        const wchar_t* elementKey; // null: no preview element
        int kind;
    } cases[] = {{L"rectangle", L"rectangle", DragPreview::Shape},
                 {L"rounded rectangle", L"rounded rectangle", DragPreview::Shape},
                 {L"line", L"line", DragPreview::Line},
                 {L"ellipse", L"ellipse", DragPreview::Shape},
                 {L"circle", L"circle", DragPreview::Shape},
                 {L"polygon", L"polygon", DragPreview::Shape},
                 {L"triangle", L"triangle", DragPreview::Shape},
                 {L"star", L"star", DragPreview::Shape},
                 {L"bubble", L"bubble", DragPreview::Shape},
                 {L"pencil", nullptr, DragPreview::None},
                 {L"pen", nullptr, DragPreview::None},
                 {L"rectselect", nullptr, DragPreview::None}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.key);
        std::unique_ptr<Element> built(BuildToolPreviewElement(row.key, f.host));
        ASSERT_EQ(built != nullptr, row.elementKey != nullptr);
        f.registry.SelectToolByKey(row.key);
        const Element* shown = f.canvas.PreviewElement();
        EXPECT_EQ(f.canvas.HasShapePreview(), row.elementKey != nullptr);
        if (!row.elementKey) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_STREQ(shown->GetTypeKey(), row.elementKey);
        const DragPreview preview = DragPreviewOfElement(*shown);
        EXPECT_EQ(preview.kind, row.kind);
        // Every outline fills the 100 x 100 box the canvas lays into the dragged one.
        float right = 0.0f, bottom = 0.0f;
        for (const LPointF& point : preview.outline) {
            EXPECT_GE(point.x, -0.01f);
            EXPECT_GE(point.y, -0.01f);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
        if (!preview.outline.empty()) {
            EXPECT_NEAR(right, 100.0f, 0.01f);
            EXPECT_NEAR(bottom, 100.0f, 0.01f);
        }
    }
    // The default rectangle: a black stroke one unit wide and no fill; a rounded one is drawn by its radius.
    std::unique_ptr<Element> box(BuildToolPreviewElement(L"rectangle", f.host));
    const DragPreview plain = DragPreviewOfElement(*box);
    EXPECT_EQ(plain.stroke.alpha, 255);
    EXPECT_FLOAT_EQ(plain.strokeWidth, 1.0f);
    EXPECT_EQ(plain.fill.alpha, 0);
    RectangleProperties record;
    record.SetBounds(0, 0, 100, 100);
    record.cornerRadius = 12.0f;
    const DragPreview round = DragPreviewOfElement(RoundedRectangleElement(record));
    EXPECT_FLOAT_EQ(round.cornerRadius, 12.0f);
    EXPECT_TRUE(round.outline.empty());
}

TEST(ToolRegistry, ADragsDirectionTurnsTheTrianglePreviewAndTheTabletInkTakesTheStrokeColour)
{
    RegistryFixture f;
    f.registry.SelectToolByKey(L"triangle");
    const auto corner = [&f] {
        const auto* triangle = dynamic_cast<const TriangleElement*>(f.canvas.PreviewElement());
        return triangle ? triangle->GetProperties().corner : -1;
    };
    for (int direction : {kTriangleTopRight, kTriangleBottomRight, kTriangleTopLeft, kTriangleBottomLeft}) {
        f.registry.SetTriangleDirection(direction);
        EXPECT_EQ(corner(), direction);
    }
    f.registry.SetTriangleDirection(4); // not a direction: kept
    EXPECT_EQ(corner(), kTriangleBottomLeft);
    // Another key's preview is not touched by a direction.
    f.registry.SelectToolByKey(L"rectangle");
    f.registry.SetTriangleDirection(kTriangleTopRight);
    EXPECT_STREQ(f.canvas.PreviewElement()->GetTypeKey(), L"rectangle");

    // The tablet's ink takes the stroke colour (black without the colour panel), but not for the eraser.
    RecordingPenInput pens;
    f.canvas.SetPenInput(&pens);
    f.registry.SelectToolByKey(L"eraser");
    f.registry.OnStrokePaintChanged();
    EXPECT_EQ(pens.inkColour, RGB(1, 2, 3));
    f.registry.SelectToolByKey(L"pencil");
    f.registry.OnStrokePaintChanged();
    EXPECT_EQ(pens.inkColour, RGB(0, 0, 0));
    f.canvas.SetPenInput(nullptr);
}

namespace {

// Tool objects the recreation test makes: each knows the key it was made for.
class MadeTool : public Tool {
public:
    MadeTool(const wchar_t* key, int32_t toolKind) : Tool(key) { kind = toolKind; }
};

int g_madeCount = 0;
LRectF g_pathBox = {0, 0, 0, 0};
const WandSettings* g_wandSettings = nullptr;
Tool* g_fillSelection = nullptr;

Tool* MakeAreaSelection(const wchar_t* key, CanvasView&)
{
    ++g_madeCount;
    // The lasso cannot be made: a null widget is handed over.
    return std::wcscmp(key, L"lasso") == 0 ? nullptr : new MadeTool(key, kSelectionWidgetKind);
}

Tool* MakePathTool(const wchar_t* key, const LRectF& box)
{
    ++g_madeCount;
    g_pathBox = box;
    return new MadeTool(key, std::wcscmp(key, L"polyline") == 0 ? kPolylineToolKind : kBezierToolKind);
}

Tool* MakeWandWidget(const wchar_t* key, CanvasView&, const WandSettings& settings, Tool* selection)
{
    ++g_madeCount;
    g_wandSettings = &settings;
    g_fillSelection = selection;
    return new MadeTool(key, kFillToolWidgetKind);
}

} // namespace

TEST(ToolRegistry, RecreateToolMakesTheObjectOfTheCurrentKeyAgain)
{
    RegistryFixture f;
    g_madeCount = 0;
    // Without makers nothing is made, whatever the key.
    f.registry.SelectToolByKey(L"rectselect");
    f.registry.RecreateTool(nullptr);
    EXPECT_EQ(nullptr, f.canvas.ToolWidget());

    CanvasToolMakers makers = GetCanvasToolMakers();
    makers.areaSelection = MakeAreaSelection;
    makers.pathTool = MakePathTool;
    makers.wandWidget = MakeWandWidget;
    const CanvasToolMakers previous = SetCanvasToolMakers(makers);

    f.registry.RecreateTool(nullptr);
    Tool* widget = f.canvas.ToolWidget();
    ASSERT_NE(nullptr, widget);
    EXPECT_STREQ(L"rectselect", widget->GetName());
    EXPECT_EQ(CanvasMode::Widget, f.canvas.DrawingMode()); // the key and its mode stay
    EXPECT_STREQ(L"rectselect", f.registry.CurrentKey());
    // A widget that could not be made leaves the canvas without one.
    f.registry.SelectToolByKey(L"lasso");
    f.registry.RecreateTool(nullptr);
    EXPECT_EQ(nullptr, f.canvas.ToolWidget());

    // The path tools are attached as current over the canvas window's client area; no open path is
    // finished on the way (the registry sends nothing).
    f.registry.SelectToolByKey(L"beziertool");
    f.registry.RecreateTool(nullptr);
    ASSERT_NE(nullptr, f.canvas.CurrentTool());
    EXPECT_EQ(kBezierToolKind, f.canvas.CurrentTool()->GetKind());
    EXPECT_EQ(0.0f, g_pathBox.left);
    EXPECT_EQ(0.0f, g_pathBox.top);

    // The wand and the fill only with the wand's settings; the fill takes the active area selection.
    f.registry.SelectToolByKey(L"fill");
    const int before = g_madeCount;
    f.registry.RecreateTool(nullptr);
    EXPECT_EQ(before, g_madeCount);
    auto* selection = new MadeTool(L"rectselect", kSelectionWidgetKind);
    f.canvas.SetToolWidget(selection);
    f.canvas.EndCurrentTool();
    const WandSettings* settings = reinterpret_cast<const WandSettings*>(&makers);
    f.registry.RecreateTool(settings);
    EXPECT_EQ(before + 1, g_madeCount);
    EXPECT_EQ(settings, g_wandSettings);
    EXPECT_EQ(selection, g_fillSelection);
    ASSERT_NE(nullptr, f.canvas.ToolWidget());
    EXPECT_EQ(kFillToolWidgetKind, f.canvas.ToolWidget()->GetKind());

    // Keys without an object make nothing.
    f.registry.SelectToolByKey(L"rectangle");
    const int made = g_madeCount;
    f.registry.RecreateTool(settings);
    EXPECT_EQ(made, g_madeCount);
    SetCanvasToolMakers(previous);
}

TEST(ToolRegistry, ADrawingKeyEndsTheSelectedElementsToolSelectEndsOnlyTheToolsOfItsOwnModes)
{
    RegistryFixture f;
    RectangleProperties record;
    record.SetBounds(0, 0, 10, 10);
    Layer layer(L"Layer");
    auto* rectangle = new RectangleElement(record);
    layer.AppendElement(rectangle);
    f.selection.SetLayers(&layer, &layer);
    f.selection.SetLayerElements(&layer, layer.elements);
    // The rectangle is selected under the first key; the second key's mode decides whether its tool (and
    // with it the selection, and the panel that follows it) stays.
    const struct {
        const wchar_t* first;
        const wchar_t* second;
        bool ended;
    } cases[] = {
            {nullptr, L"eraser", true},     {nullptr, L"pencil", true}, {L"eraser", L"rectangle", true},
            {L"rectangle", nullptr, false}, {L"crop", nullptr, true},   {L"eraser", L"colorizebrush", false},
            {L"rectselect", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? c.first : L"select");
        SCOPED_TRACE(c.second ? c.second : L"select");
        f.registry.SelectToolByKey(c.first);
        ASSERT_TRUE(f.registry.SelectElement(new ElementFrameTool(rectangle), false));
        ASSERT_NE(nullptr, f.canvas.CurrentTool());
        f.registry.SelectToolByKey(c.second);
        EXPECT_EQ(c.ended, f.canvas.CurrentTool() == nullptr);
        EXPECT_EQ(c.ended ? 0u : 1u, f.selection.CountSelected());
        f.registry.SelectToolByKey(nullptr);
    }
    f.registry.ClearTools();
}
