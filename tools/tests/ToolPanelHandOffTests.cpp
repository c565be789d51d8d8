// The tool panel host's hand-offs between tools and panels: the panel of a tool's kind loads it, the
// shown shape panel applies its values to a tool, a visibility request picks the panel again, and the
// resolution reaches the size fields.
#include "document/bases/Tool.h"
#include "elements/freehand/PenProperties.h"
#include "elements/images/TransformTool.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "tools/ToolProperties.h"
#include "tools/ToolRegistry.h"
#include "tools/tests/ToolPanelHostFixture.h"
#include "tools/widgets/FillToolWidget.h"

#include <gtest/gtest.h>

using namespace hosttest;

namespace {

// A tool of any kind, for an element of the type key given (none: no element).
class KindTool : public Tool {
public:
    KindTool(int32_t toolKind, const wchar_t* key) : m_kind(toolKind), m_element(key ? key : L"")
    {
        if (key)
            element = &m_element;
    }
    int32_t GetKind() const override { return m_kind; }

private:
    int32_t m_kind;
    KeyedElement m_element;
};

// Every panel a tool kind can load, and the watermark panel.
const std::set<int32_t> kToolPanels = {4000, 4001, 4002, 4003, 4004, 4005, 4006, 4007, 4011, 4012,
                                       4014, 4015, 4016, 4022, 4023, 4024, 4036, 4037, 4038};

} // namespace

TEST_F(ToolPanelHostWindow, ThePanelOfAToolsKindLoadsItTheTrianglePanelAppliesItself)
{
    Make(kToolPanels);
    const struct {
        int32_t kind;
        const wchar_t* key;
        ToolPanel panel; // None: no panel takes the tool
        bool applied;    // the panel hands its values to the tool instead of loading it
    } cases[] = {
            {1, L"line", ToolPanel::Line, false},
            {2, L"rectangle", ToolPanel::Rectangle, false},
            {2, L"rounded rectangle", ToolPanel::RoundedRectangle, false},
            {3, L"ellipse", ToolPanel::Ellipse, false},
            {4, L"circle", ToolPanel::Ellipse, false},
            {5, L"polygon", ToolPanel::Polygon, false},
            {6, L"triangle", ToolPanel::Triangle, true},
            {7, L"star", ToolPanel::Pen, false},
            {8, L"bubble", ToolPanel::Pen, false},
            {15, L"pen", ToolPanel::Pen, false},
            {27, L"polyline", ToolPanel::Pen, false},
            {9, L"brush", ToolPanel::Brush, false},
            {10, L"crayon", ToolPanel::Crayon, false},
            {12, L"marker", ToolPanel::Marker, false},
            {13, L"pathtext", ToolPanel::CurvedText, false},
            {14, L"pencil", ToolPanel::Pencil, false},
            {16, L"richtext", ToolPanel::Text, false},
            {19, L"text", ToolPanel::Text, false},
            {18, L"spray", ToolPanel::Spray, false},
            {21, nullptr, ToolPanel::Bezier, false},
            {25, nullptr, ToolPanel::Polyline, false},
            {29, L"watermark", ToolPanel::Watermark, false},
            {30, L"custombrush", ToolPanel::CustomBrush, false},
            // The kinds without a panel, and a panel the host does not have (the crop panel).
            {17, L"simplepath", ToolPanel::None, false},
            {20, nullptr, ToolPanel::None, false},
            {33, nullptr, ToolPanel::None, false},
            {26, nullptr, ToolPanel::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.key ? c.key : L"");
        KindTool tool(c.kind, c.key);
        host->LoadPanelFromTool(&tool);
        for (int32_t id : kToolPanels) {
            HostTestPanel* panel = dynamic_cast<HostTestPanel*>(host->GetPanelById(id));
            ASSERT_NE(nullptr, panel);
            const bool target = panel == Panel(c.panel);
            EXPECT_EQ(target && !c.applied ? &tool : nullptr, panel->loadedTool) << id;
            EXPECT_EQ(target && c.applied ? &tool : nullptr, panel->appliedTool) << id;
            panel->loadedTool = panel->appliedTool = nullptr;
        }
    }
    host->LoadPanelFromTool(nullptr); // nothing to load
}

TEST_F(ToolPanelHostWindow, TheImageAndWandPanelsHandTheirSettingsToTheirTools)
{
    Make({4016, 4021});
    host->EnsureWandPanel();
    TransformTool image(nullptr);
    image.kind = 11;
    image.rotation = 12.0f;
    FillToolWidget fill(nullptr, nullptr);
    // Panels that have no settings to give leave the tools as they were (nor load them).
    host->LoadPanelFromTool(&image);
    host->LoadPanelFromTool(&fill);
    EXPECT_FLOAT_EQ(12.0f, image.rotation);
    EXPECT_EQ(kFillToolTolerance, fill.tolerance);
    EXPECT_EQ(nullptr, Panel(ToolPanel::Image)->loadedTool);
    EXPECT_EQ(nullptr, Panel(ToolPanel::WandFill)->loadedTool);

    const ImagePanelTransform transform = {true, false, true, 30.0f};
    Panel(ToolPanel::Image)->imageTransform = &transform;
    Panel(ToolPanel::WandFill)->tolerance = 20;
    host->LoadPanelFromTool(&image);
    host->LoadPanelFromTool(&fill);
    EXPECT_EQ(1, image.keepAspect);
    EXPECT_EQ(1, image.keepAspectDefault);
    EXPECT_FALSE(image.flipHorizontal);
    EXPECT_TRUE(image.flipVertical);
    EXPECT_FLOAT_EQ(30.0f, image.rotation);
    EXPECT_EQ(20, fill.tolerance);
    Panel(ToolPanel::Image)->imageTransform = nullptr;

    // The image panel follows the image's edit tool; no tool, nothing.
    host->SyncImagePanel(nullptr);
    EXPECT_EQ(nullptr, Panel(ToolPanel::Image)->editTool);
    host->SyncImagePanel(&image);
    EXPECT_EQ(&image, Panel(ToolPanel::Image)->editTool);
}

TEST_F(ToolPanelHostWindow, TheShownRectanglePanelAppliesItselfToAShapeToolElseTheWatermarkPanel)
{
    Make({4001, 4044, 4036});
    KindTool rectangle(2, L"rectangle");
    KindTool rounded(2, L"rounded rectangle");
    HostTestPanel* plain = Panel(ToolPanel::Rectangle);
    HostTestPanel* roundedPanel = Panel(ToolPanel::RoundedRectangle);
    HostTestPanel* watermark = Panel(ToolPanel::Watermark);
    auto show = [](HostTestPanel* panel, bool on) { panel->Show(on); };
    const struct {
        bool plainShown, roundedShown, watermarkShown;
        KindTool* tool;
        HostTestPanel* applies; // null: none
    } cases[] = {
            {false, false, false, &rectangle, nullptr},  {true, false, true, &rectangle, plain},
            {true, true, false, &rounded, roundedPanel}, {true, false, false, &rounded, plain},
            {false, true, false, &rectangle, nullptr},   {false, false, true, &rounded, watermark},
    };
    for (const auto& c : cases) {
        show(plain, c.plainShown);
        show(roundedPanel, c.roundedShown);
        show(watermark, c.watermarkShown);
        host->ApplyToShapeTool(c.tool);
        for (HostTestPanel* panel : {plain, roundedPanel, watermark}) {
            EXPECT_EQ(panel == c.applies ? c.tool : nullptr, panel->appliedTool)
                    << c.plainShown << c.roundedShown << c.watermarkShown;
            panel->appliedTool = nullptr;
        }
    }
}

TEST_F(ToolPanelHostWindow, AVisibilityRequestPicksThePanelAgainWithoutScrollingAndTheResolutionReachesTheSizeFields)
{
    Make({4001, 4002, 4003, 4004, 4005, 4044});
    host->SetToolKey(L"rectangle");
    Notes().clear();
    host->OnVisibilityRequest(false);
    EXPECT_TRUE(Notes().empty());
    host->OnVisibilityRequest(true);
    const std::vector<HostParent::Note> notes = NotesOf({kNotifySelectionUpdate, kNotifyPanelsChanged});
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(kNotifySelectionUpdate, notes[0].code);
    EXPECT_EQ(kNotifyPanelsChanged, notes[1].code);
    EXPECT_EQ(host->GetPanel(ToolPanel::Rectangle), host->CurrentPanel());

    host->SetResolution(299.6f, 300.0f, 0);
    for (ToolPanel slot : {ToolPanel::Rectangle, ToolPanel::RoundedRectangle, ToolPanel::Ellipse, ToolPanel::Polygon,
                           ToolPanel::Triangle})
        EXPECT_EQ(300, Panel(slot)->resolution);
    EXPECT_EQ(0, Panel(ToolPanel::Line)->resolution);
}

TEST_F(ToolPanelHostWindow, ThePenStartsWithoutAFillAndTheCustomBrushsSwatchesFollowItsStyle)
{
    Make({kColourPanelId, 4037});
    CanvasView canvas(&selection);
    ToolRegistry registry(&canvas, host.get(), &selection, nullptr);
    FakeColourPanel& colour = *Colour();
    // An invisible stroke becomes opaque, a visible one keeps its alpha; the fill always goes.
    for (uint8_t alpha : {uint8_t{0}, uint8_t{90}}) {
        colour.stroke = PaintValue::FromColour(LColor{RGB(10, 20, 30), alpha});
        colour.fill = PaintValue::FromColour(LColor{RGB(0, 0, 255), 255});
        registry.SelectToolByKey(L"pen");
        EXPECT_EQ(RGB(10, 20, 30), colour.stroke.colour);
        EXPECT_EQ(alpha ? alpha : 255, colour.stroke.alpha);
        EXPECT_EQ(RGB(0, 0, 255), colour.fill.colour);
        EXPECT_EQ(0, colour.fill.alpha);
        // The canvas's stroke paint is the pen's transparent fill; its brush draws in the stroke.
        EXPECT_EQ(RGB(0, 0, 255), canvas.StrokePaint().colour);
        EXPECT_EQ(0, canvas.StrokePaint().alpha);
        EXPECT_EQ(RGB(10, 20, 30), canvas.StrokeColour());
        EXPECT_TRUE(host->FillSwatchOn());
        EXPECT_TRUE(host->StrokeSwatchOn());
        registry.SelectToolByKey(nullptr);
    }

    // A stamp in its picture's own colours takes no stroke colour; a picture stamp has no fill.
    CustomBrushStyle style;
    Panel(ToolPanel::CustomBrush)->style = &style;
    for (bool ownColours : {false, true}) {
        style.useImageColours = ownColours;
        registry.SelectToolByKey(L"custombrush");
        EXPECT_FALSE(host->FillSwatchOn());
        EXPECT_EQ(!ownColours, host->StrokeSwatchOn());
        registry.SelectToolByKey(nullptr);
    }
    Panel(ToolPanel::CustomBrush)->style = nullptr;
}

TEST_F(ToolPanelHostWindow, AColourisePicturesToolPaintsWithTheColourisePanelsBrush)
{
    Make({4045});
    host->EnsureColorizePanel();
    ASSERT_NE(nullptr, Panel(ToolPanel::Colourise));
    const CanvasBrushRecord brush = {true, 40.0f, 30, 120};
    Panel(ToolPanel::Colourise)->brush = &brush;
    CanvasView canvas(&selection);
    ToolRegistry registry(&canvas, host.get(), &selection, nullptr);
    canvas.SetBrushDiameter(5.0f);
    // Another element's tool leaves the brush alone.
    ASSERT_TRUE(registry.SelectElement(new KindTool(14, L"pencil"), false));
    EXPECT_FLOAT_EQ(5.0f, canvas.BrushDiameter());
    EXPECT_EQ(255, canvas.StrokeOpacity());
    ASSERT_TRUE(registry.SelectElement(new KindTool(34, L"colorize"), false));
    EXPECT_FLOAT_EQ(40.0f, canvas.BrushDiameter());
    EXPECT_EQ(120, canvas.StrokeOpacity());
    EXPECT_EQ(30, canvas.BrushSharpness());
    EXPECT_TRUE(canvas.UsesAlternateImage());
    Panel(ToolPanel::Colourise)->brush = nullptr;
}

TEST_F(ToolPanelHostWindow, ASelectedPensColourChangeTakesThePensOpacityFromTheSwatchesOnly)
{
    Make({kColourPanelId, 4014});
    Panel(ToolPanel::Pen)->opacity = 128;
    FakeColourPanel& colour = *Colour();
    colour.stroke = PaintValue::FromColour(LColor{RGB(10, 20, 30), 200});
    colour.fill = PaintValue::FromColour(LColor{RGB(40, 50, 60), 90});
    PenProperties current;
    current.width = 9.0f;
    current.stroke = PaintValue::FromColour(LColor{RGB(1, 1, 1), 255});
    const PaintValue oldFill = PaintValue::FromColour(LColor{RGB(2, 2, 2), 255});
    current.SetFillPaint(&oldFill);
    const struct {
        int32_t control;
        uint32_t strokeColour;
        uint8_t strokeAlpha;
        uint32_t fillColour;
    } cases[] = {
            {kStrokeSwatchItem, RGB(10, 20, 30), 128, RGB(2, 2, 2)},
            {kBothPaintsItem, RGB(10, 20, 30), 128, RGB(40, 50, 60)},
            {kStrokeControlItem2, RGB(10, 20, 30), 200, RGB(2, 2, 2)},
            {kStrokeControlItem3, RGB(10, 20, 30), 200, RGB(2, 2, 2)},
            {kFillSwatchItem, RGB(1, 1, 1), 255, RGB(40, 50, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        host->SetLastChanged(kColourPanelId, c.control);
        PenProperties built;
        BuildPenProperties(*host, built, &current);
        EXPECT_EQ(c.strokeColour, built.stroke.colour);
        EXPECT_EQ(c.strokeAlpha, built.stroke.alpha);
        ASSERT_NE(nullptr, built.fill);
        EXPECT_EQ(c.fillColour, built.fill->colour);
        EXPECT_EQ(9.0f, built.width);
    }
    // The further stroke controls hand the pen panel the paint with its own alpha.
    EXPECT_EQ(200, Panel(ToolPanel::Pen)->opacity);
    EXPECT_EQ(RGB(10, 20, 30), Panel(ToolPanel::Pen)->givenColour);
    // No opacity on the panel: the swatch's stroke is opaque, and the panel shows full opacity again.
    Panel(ToolPanel::Pen)->opacity = 0;
    host->SetLastChanged(kColourPanelId, kStrokeSwatchItem);
    PenProperties built;
    BuildPenProperties(*host, built, &current);
    EXPECT_EQ(255, built.stroke.alpha);
    EXPECT_EQ(255, Panel(ToolPanel::Pen)->opacity);
}

namespace {

// An area selection holding a box, or nothing; a copy hands its box to another.
class BoxAreaSelection : public Tool, public AreaSelectionAccess {
public:
    BoxAreaSelection(bool holds, LRectF box) : held(holds), area(box) { name = L"selectionwidget"; }
    int32_t GetKind() const override { return kSelectionWidgetKind; }
    bool GetSelectionBounds(LRectF& bounds) const override
    {
        if (held)
            bounds = area;
        return held;
    }
    bool IsSelectionInverted() const override { return false; }
    void ExpandSelection(int32_t) override {}
    void ContractSelection(int32_t) override {}
    void SetFromImage(LImage&) override {}
    void CopySelectionTo(AreaSelectionAccess& target) const override
    {
        auto& box = dynamic_cast<BoxAreaSelection&>(target);
        box.held = held;
        box.area = area;
    }

    bool held;
    LRectF area;
};

Tool* MakeEmptyAreaSelection(const wchar_t*, CanvasView&)
{
    return new BoxAreaSelection(false, LRectF{});
}

} // namespace

TEST_F(ToolPanelHostWindow, AreaKeysTakeOverTheSelectedAreaTheSelectionBrushAndTheCropFollowIt)
{
    Make({kColourPanelId, 4009});
    CanvasView canvas(&selection);
    ToolRegistry registry(&canvas, host.get(), &selection, nullptr);
    CanvasToolMakers makers = GetCanvasToolMakers();
    makers.areaSelection = MakeEmptyAreaSelection;
    const CanvasToolMakers previousMakers = SetCanvasToolMakers(makers);
    const LRectF box = {10.4f, 0.0f, 110.6f, 50.2f};

    // A new area tool's widget holds the area the old one held.
    canvas.SetToolWidget(new BoxAreaSelection(true, box));
    registry.SelectToolByKey(L"lasso");
    auto* lasso = dynamic_cast<BoxAreaSelection*>(canvas.ToolWidget());
    ASSERT_NE(nullptr, lasso);
    EXPECT_TRUE(lasso->held);
    EXPECT_EQ(110.6f, lasso->area.right);

    // The crop starts at the selected area's size.
    registry.SelectToolByKey(L"crop");
    ASSERT_NE(nullptr, Panel(ToolPanel::Crop));
    EXPECT_EQ(100, Panel(ToolPanel::Crop)->cropWidth);
    EXPECT_EQ(50, Panel(ToolPanel::Crop)->cropHeight);

    // The selection brush keeps an empty area selection and drops one that holds an area.
    registry.SelectToolByKey(nullptr);
    for (bool holds : {false, true}) {
        auto* widget = new BoxAreaSelection(holds, box);
        canvas.SetToolWidget(widget);
        registry.SelectToolByKey(L"selectionbrush");
        EXPECT_EQ(holds ? nullptr : widget, canvas.ToolWidget());
        registry.SelectToolByKey(nullptr);
    }
    canvas.SetToolWidget(nullptr);
    SetCanvasToolMakers(previousMakers);
}
