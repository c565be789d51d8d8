#include "editor/canvas/CanvasView.h"
#include "editor/canvas/DragPreview.h"
#include "text/elements/RichTextElement.h"
#include "tools/ToolRegistry.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "tools/tests/ToolPanelHostFixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

using namespace hosttest;

namespace {

// Every row of the panel table that the key work reads, the colour panel and the information panel.
const std::set<int32_t> kKeyPanels = {kColourPanelId, kInformationPanelId,
                                      4000,           4001,
                                      4002,           4004,
                                      4006,           4007,
                                      4010,           4011,
                                      4012,           4014,
                                      4015,           4016,
                                      4024,           4037,
                                      4038,           4043,
                                      4022,           4009,
                                      4021,           4045};

using Note = HostParent::Note;

} // namespace

TEST_F(ToolPanelHostWindow, ToolKeysReportTheirPanelsSizeAndStrokeKind)
{
    PinFlags(L"FuwpMpir");
    Make(kKeyPanels);
    CustomBrushStyle style;
    style.size = 12.7f;
    Panel(ToolPanel::CustomBrush)->style = &style;
    const auto styleAddress = reinterpret_cast<LPARAM>(&style);
    const struct {
        const wchar_t* key;
        ToolPanel slot;
        float size;
        int32_t penType;
        std::vector<Note> notes; // 36 and 58 in order
        bool colourFlags;        // stroke removable and gradients allowed afterwards
    } cases[] = {
            {L"pencil", ToolPanel::Pencil, 4.5f, 0, {{36, 5, 0}, {58, 7, 0}}, false},
            {L"brush", ToolPanel::Brush, 2.0f, 0, {{36, 2, 0}, {58, 9, 0}}, false},
            {L"spray", ToolPanel::Spray, 30.0f, 0, {{36, 30, 0}, {58, 3, 0}}, false},
            {L"marker", ToolPanel::Marker, 8.0f, 0, {{36, 8, 0}, {58, 8, 0}}, false},
            {L"crayon", ToolPanel::Crayon, 6.0f, 0, {{36, 6, 0}, {58, 4, 0}}, false},
            {L"line", ToolPanel::Line, 2.5f, 0, {{36, 3, 0}}, true},
            {L"eraser", ToolPanel::Eraser, 10.0f, 0, {{36, 10, 0}}, true},
            {L"pixelbrush", ToolPanel::PixelBrush, 3.0f, 0, {{36, 3, 0}, {58, 8, 0}}, false},
            {L"custombrush", ToolPanel::CustomBrush, 0.0f, 0, {{36, 25, 0}, {58, 12, styleAddress}}, false},
            {L"pen", ToolPanel::Pen, 6.4f, 2, {{36, 6, 0}, {58, 2, 0}}, false},
            {L"pen", ToolPanel::Pen, 1.0f, 0, {{36, 1, 0}, {58, 0, 0}}, true},
            {L"selectionbrush", ToolPanel::SelectionBrush, 20.0f, 0, {{36, 20, 0}}, true},
            {L"pathtext", ToolPanel::CurvedText, 0.0f, 0, {{58, 0, 0}}, false},
            {L"colorizebrush", ToolPanel::Colourise, 0.0f, 0, {{58, 0, 0}}, false},
            {L"text", ToolPanel::Text, 0.0f, 0, {}, false},
            {L"knife", ToolPanel::None, 0.0f, 0, {{36, 1, 1}, {58, 0, 0}}, false},
            {L"eyedropper", ToolPanel::None, 0.0f, 0, {}, true},
    };
    for (const auto& row : cases) {
        if (HostTestPanel* panel = Panel(row.slot)) {
            panel->size = row.size;
            panel->penType = row.penType;
        }
        host->SetToolKey(L"eyedropper");
        Notes().clear();
        host->SetToolKey(row.key);
        EXPECT_EQ(row.notes, NotesOf({36, 58})) << row.key;
        EXPECT_EQ(row.colourFlags, Colour()->gradients) << row.key;
        // The pen keeps "Remove Stroke" whatever its type; the freehand keys take it away.
        EXPECT_EQ(row.colourFlags || row.slot == ToolPanel::Pen, Colour()->strokeRemovable) << row.key;
        OptionPanel* chosen = host->GetPanel(row.slot);
        EXPECT_EQ(chosen ? host->PanelColumn()->IndexOfPanel(chosen->PanelId()) : -1, host->CurrentPanelPosition())
                << row.key;
        if (chosen) {
            EXPECT_TRUE(chosen->IsPanelVisible()) << row.key;
        }
        EXPECT_EQ(kNotifyPanelsChanged, Notes().back().code) << row.key;
    }
    // The freehand panels were told there is no single selected stroke and refreshed their line editing.
    EXPECT_FALSE(Panel(ToolPanel::Pencil)->mark);
    EXPECT_LE(1, Panel(ToolPanel::Pencil)->lineEditingRefreshes);

    // A selection change updates without reporting: the stroke kind goes again, the size does not.
    host->SetToolKey(L"pencil");
    Notes().clear();
    host->OnSelectionChanged(nullptr, true);
    EXPECT_EQ((std::vector<Note>{{kNotifySelectionUpdate, 0, 0}, {58, 7, 0}, {kNotifyPanelsChanged, 0, 0}}), Notes());
}

TEST_F(ToolPanelHostWindow, SelectionMarksReachTheCurrentPanel)
{
    PinFlags(L"FuwdMpir");
    Make(kKeyPanels);
    selection.SetLayers(&layer, &layer);
    KeyedElement star(L"star");
    KeyedElement polyline(L"polyline");
    KeyedElement rectangle(L"rectangle");
    KeyedElement pencil(L"pencil");
    KeyedElement pencil2(L"pencil");
    KeyedElement curve(L"pathtext");
    KeyedElement curve2(L"pathtext");
    const struct {
        std::vector<KeyedElement*> selected;
        ToolPanel slot; // None: no current panel
        bool mark;
    } cases[] = {
            {{&star}, ToolPanel::Pen, true},               // the shape-as-pen mark
            {{&star, &polyline}, ToolPanel::Pen, true},    // still a pen
            {{&star, &rectangle}, ToolPanel::None, false}, // the empty key
            {{&pencil}, ToolPanel::Pencil, true},          // one stroke: line editing offered
            {{&pencil, &pencil2}, ToolPanel::Pencil, false},
            {{&rectangle}, ToolPanel::Rectangle, true},
    };
    for (const auto& row : cases) {
        selection.EmptySelected();
        for (KeyedElement* element : row.selected)
            selection.AddElement(element);
        host->UpdatePanelForSelection(false);
        OptionPanel* chosen = host->GetPanel(row.slot);
        ASSERT_EQ(chosen ? host->PanelColumn()->IndexOfPanel(chosen->PanelId()) : -1, host->CurrentPanelPosition());
        if (chosen) {
            EXPECT_EQ(row.mark, Panel(row.slot)->mark);
        }
    }
    // The star as a pen and the rectangle added the blend mode rows once ("Fuwd" on), to every panel.
    EXPECT_TRUE(host->BlendModeRowsAdded());
    EXPECT_EQ(1, Panel(ToolPanel::Image)->blendRows);
    EXPECT_EQ(1, Panel(ToolPanel::Pen)->blendRows);

    // Two curved texts reset the curve choice to 0; the circle key marks the circle.
    Panel(ToolPanel::CurvedText)->curve = 2;
    selection.EmptySelected();
    selection.AddElement(&curve);
    host->UpdatePanelForSelection(false);
    EXPECT_EQ(2, Panel(ToolPanel::CurvedText)->curve);
    selection.AddElement(&curve2);
    host->UpdatePanelForSelection(false);
    EXPECT_EQ(-1, host->CurrentPanelPosition()); // pathtext after the first ends the walk
    selection.EmptySelected();
    host->SetToolKey(L"pathtext");
    EXPECT_EQ(0, Panel(ToolPanel::CurvedText)->curve);
    host->SetToolKey(L"circle");
    EXPECT_TRUE(Panel(ToolPanel::Ellipse)->circle);
    EXPECT_FALSE(Panel(ToolPanel::Ellipse)->mark);
}

// A selected element offers the swatches of the paints it takes, whatever the last tool left them at
// (the line tool turns the fill swatch off).
TEST_F(ToolPanelHostWindow, SelectedElementsOfferTheSwatchesOfTheirPaints)
{
    Make(kKeyPanels);
    selection.SetLayers(&layer, &layer);
    KeyedElement rectangle(L"rectangle");
    KeyedElement line(L"line");
    KeyedElement image(L"image");
    const struct {
        std::vector<KeyedElement*> selected;
        bool fill;
        bool stroke;
    } cases[] = {
            {{&rectangle}, true, true},
            {{&line}, false, true},
            {{&image}, false, false},
            {{&line, &rectangle}, true, true},
    };
    for (const auto& row : cases) {
        host->EnableColourSwatches(false, true);
        selection.EmptySelected();
        for (KeyedElement* element : row.selected)
            selection.AddElement(element);
        host->UpdatePanelForSelection(false);
        EXPECT_EQ(row.fill, host->FillSwatchOn()) << row.selected[0]->GetTypeKey();
        EXPECT_EQ(row.stroke, host->StrokeSwatchOn()) << row.selected[0]->GetTypeKey();
    }
    // Nothing selected: the swatches stay the tool's.
    selection.EmptySelected();
    host->EnableColourSwatches(false, true);
    host->UpdatePanelForSelection(false);
    EXPECT_FALSE(host->FillSwatchOn());
}

TEST_F(ToolPanelHostWindow, LazyPanelsAreMadeOnFirstUse)
{
    Make(kKeyPanels);
    // Not made at start: the fill key shows nothing, only the colour panel is revealed.
    EXPECT_EQ(nullptr, host->GetPanel(ToolPanel::Crop));
    EXPECT_EQ(nullptr, host->GetPanel(ToolPanel::WandFill));
    EXPECT_EQ(nullptr, host->GetPanel(ToolPanel::Colourise));
    host->SetToolKey(L"fill");
    EXPECT_EQ(-1, host->CurrentPanelPosition());
    EXPECT_TRUE(Colour()->revealed);

    host->EnsureWandPanel();
    OptionPanel* wand = host->GetPanel(ToolPanel::WandFill);
    ASSERT_NE(nullptr, wand);
    EXPECT_FALSE(wand->IsPanelVisible());
    EXPECT_FALSE(wand->IsDeletable());
    EXPECT_FALSE(wand->IsCollapsed());
    host->SetToolKey(L"wand");
    host->SetToolKey(L"fill");
    EXPECT_STREQ(L"Fill Options", wand->Title());
    EXPECT_EQ(host->PanelColumn()->IndexOfPanel(4021), host->CurrentPanelPosition());
    host->SetToolKey(L"wand");
    EXPECT_STREQ(L"Wand Options", wand->Title());
    host->EnsureWandPanel();
    EXPECT_EQ(wand, host->GetPanel(ToolPanel::WandFill));

    // The crop panel: made once with the Information panel's width for its preview, reset every time.
    host->EnsureCropPanel();
    host->EnsureCropPanel();
    HostTestPanel* crop = Panel(ToolPanel::Crop);
    ASSERT_NE(nullptr, crop);
    RECT information = {};
    GetWindowRect(host->GetPanel(ToolPanel::Information)->Handle(), &information);
    EXPECT_EQ(information.right - information.left, crop->previewWidth);
    EXPECT_EQ(2, crop->cropResets);
    EXPECT_EQ(host->PanelColumn()->Dock().Handle(), GetParent(crop->Handle()));

    // The colorize brush makes its panel when it becomes current.
    host->SetToolKey(L"colorizebrush");
    ASSERT_NE(nullptr, host->GetPanel(ToolPanel::Colourise));
    EXPECT_TRUE(host->GetPanel(ToolPanel::Colourise)->IsPanelVisible());
}

TEST_F(ToolPanelHostWindow, FreehandSizesFlagsAndOpacities)
{
    Make(kKeyPanels);
    // Sizes go to the panel of the tool key or the element type, the eraser only by its key.
    const struct {
        const wchar_t* key;
        int32_t type;
        ToolPanel slot; // None: no panel takes it
    } sizes[] = {
            {L"pencil", 0, ToolPanel::Pencil}, {L"text", 15, ToolPanel::Pen},         {L"text", 12, ToolPanel::Marker},
            {L"brush", 0, ToolPanel::Brush},   {L"text", 30, ToolPanel::CustomBrush}, {L"eraser", 0, ToolPanel::Eraser},
            {L"text", 16, ToolPanel::None},
    };
    float size = 1.0f;
    for (const auto& row : sizes) {
        host->SetToolKey(row.key);
        size += 1.0f;
        host->SetToolSize(size, row.type);
        if (row.slot != ToolPanel::None) {
            EXPECT_EQ(size, Panel(row.slot)->size) << row.key << row.type;
        } else {
            EXPECT_NE(size, Panel(ToolPanel::Text)->size);
        }
    }

    host->SetFreehandPanelFlag(L"crayon", true);
    EXPECT_TRUE(Panel(ToolPanel::Crayon)->flag);
    host->SetFreehandPanelFlag(L"custombrush", true);
    EXPECT_FALSE(Panel(ToolPanel::CustomBrush)->flag);

    // Opacity: the freehand panel's own, the pixel brush's density slider at 50 gives 128, other keys
    // and no key at all the stroke paint's alpha.
    Colour()->stroke.alpha = 77;
    Panel(ToolPanel::Marker)->opacity = 40;
    EXPECT_EQ(40, host->GetToolOpacity(L"marker"));
    EXPECT_EQ(77, host->GetToolOpacity(L"rectangle"));
    host->SetToolKey(nullptr);
    EXPECT_EQ(77, host->GetToolOpacity(nullptr));
    host->SetToolKey(L"marker");
    EXPECT_EQ(40, host->GetToolOpacity(nullptr));
    OptionPanel* pixel = host->GetPanel(ToolPanel::PixelBrush);
    HWND slider = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD, 0, 0, 50, 20, pixel->Handle(),
                                  reinterpret_cast<HMENU>(3008), nullptr, nullptr);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageW(slider, TBM_SETPOS, TRUE, 50);
    EXPECT_EQ(128, host->GetToolOpacity(L"pixelbrush"));

    // The pixel brush's setting: 0 while hidden, else read after its edits are committed.
    Panel(ToolPanel::PixelBrush)->setting = 3;
    EXPECT_EQ(0, host->GetPixelBrushSetting());
    host->SetToolKey(L"pixelbrush");
    EXPECT_EQ(3, host->GetPixelBrushSetting());
}

TEST_F(ToolPanelHostWindow, FeatureFlagsAddSliderLayoutsRowsAndTheBrushButtonOnce)
{
    PinFlags(L"VBbqT1bjFuwpXunf");
    Make(kKeyPanels);
    host->RevealShapeSliders(); // "VBbe" off: nothing, and not marked done
    EXPECT_EQ(0, Panel(ToolPanel::Rectangle)->sliderLayouts);
    EXPECT_FALSE(host->ShapePanelsPrepared());
    host->RevealFreehandSliders();
    host->RevealFreehandSliders();
    EXPECT_EQ(1, Panel(ToolPanel::Pencil)->sliderLayouts);
    EXPECT_EQ(1, Panel(ToolPanel::PixelBrush)->sliderLayouts);
    EXPECT_TRUE(host->StrokePanelsPrepared());
    host->RevealBlendModeRows(); // "Fuwd" off
    EXPECT_EQ(0, Panel(ToolPanel::Image)->blendRows);
    host->PrepareCurvedTextPanel();
    host->PrepareCurvedTextPanel();
    EXPECT_EQ(1, Panel(ToolPanel::CurvedText)->extraRows);

    // "Add New Brush" comes once, and only on the shown custom brush panel.
    HWND customBrush = host->GetPanel(ToolPanel::CustomBrush)->Handle();
    host->UpdateAddBrushButton(30);
    EXPECT_EQ(nullptr, GetDlgItem(customBrush, 3022));
    host->SetToolKey(L"custombrush");
    host->UpdateAddBrushButton(0);
    HWND button = GetDlgItem(customBrush, 3022);
    ASSERT_NE(nullptr, button);
    wchar_t text[32] = {};
    GetWindowTextW(button, text, 32);
    EXPECT_STREQ(L"Add New Brush", text);
    host->UpdateAddBrushButton(30);
    EXPECT_EQ(button, GetDlgItem(customBrush, 3022));
}

TEST_F(ToolPanelHostWindow, RejectedShapesAndTheOtherPanelsHandOffs)
{
    Make({kColourPanelId, kInformationPanelId, 4001, 4004, kCentreGuidePanelId, kRotatePanelId, kDropShadowPanelId,
          kInnerGlowPanelId, kBevelEmbossPanelId, 4022});
    std::vector<std::wstring> hints;
    host->SetHintSink(
            [](void* context, const wchar_t* text) { static_cast<decltype(hints)*>(context)->push_back(text); },
            &hints);
    host->SetToolKey(L"rectangle");
    host->ExplainRejectedShape(false);
    EXPECT_EQ(1, Panel(ToolPanel::Rectangle)->explanations);
    host->SetToolKey(L"circle");
    host->ExplainRejectedShape(false);
    host->ExplainRejectedShape(true);
    EXPECT_EQ((std::vector<std::wstring>{kEmptyShapeHint, kEmptyShapeHint, kInvisibleElementHint}), hints);
    EXPECT_TRUE(Colour()->revealed);

    // The Bezier panel's kind; the pen kind keeps gradient strokes.
    EXPECT_EQ(nullptr, host->GetBezierElementKind());
    Panel(ToolPanel::Bezier)->kind = L"pen";
    host->SetToolKey(L"beziertool");
    EXPECT_TRUE(Colour()->gradients);
    Panel(ToolPanel::Bezier)->kind = L"simplepath";
    host->SetToolKey(L"eyedropper");
    host->SetToolKey(L"beziertool");
    EXPECT_FALSE(Colour()->gradients);
    EXPECT_STREQ(L"simplepath", host->GetBezierElementKind());

    // Information, mirror and rotate panels.
    host->UpdateInfoPanel(LRectF{1, 2, 3, 4}, true);
    EXPECT_EQ(4.0f, Panel(ToolPanel::Information)->rect.bottom);
    EXPECT_TRUE(Panel(ToolPanel::Information)->hasObject);
    host->SetInfoProject(800, 600, 96);
    EXPECT_EQ(800u, Panel(ToolPanel::Information)->projectWidth);
    EXPECT_EQ(600u, Panel(ToolPanel::Information)->projectHeight);
    EXPECT_EQ(96, Panel(ToolPanel::Information)->projectResolution);
    Notes().clear();
    host->ShowCenterGuidePanel(true, false);
    EXPECT_TRUE(host->GetPanel(ToolPanel::CentreGuide)->IsPanelVisible());
    EXPECT_TRUE(Panel(ToolPanel::CentreGuide)->horizontal);
    EXPECT_EQ((std::vector<Note>{{kNotifyPanelsChanged, 0, 0}}), Notes());
    host->ShowCenterGuidePanel(false, true); // shown already: only the orientation changes
    EXPECT_FALSE(Panel(ToolPanel::CentreGuide)->horizontal);
    EXPECT_EQ(1u, Notes().size());
    Tool* tool = reinterpret_cast<Tool*>(&hints);
    host->ShowRotatePanel(tool);
    EXPECT_EQ(tool, Panel(ToolPanel::Rotate)->rotationTool);
    EXPECT_TRUE(host->GetPanel(ToolPanel::Rotate)->IsPanelVisible());

    // The effect panels load what they show.
    ShadowStyle shadow;
    GlowStyle glow;
    const float bevel = 3.0f;
    EXPECT_TRUE(host->ShowDropShadowPanel(&shadow));
    EXPECT_TRUE(host->ShowInnerGlowPanel(&glow));
    EXPECT_TRUE(host->ShowBevelEmbossPanel(&bevel));
    EXPECT_EQ(&shadow, Panel(ToolPanel::DropShadow)->shadow);
    EXPECT_EQ(&glow, Panel(ToolPanel::InnerGlow)->glow);
    EXPECT_EQ(&bevel, Panel(ToolPanel::BevelEmboss)->bevel);
}

TEST_F(ToolPanelHostWindow, FloatingPanelsAreReportedToTheCanvas)
{
    Make({kColourPanelId, kInformationPanelId, kLayerListPanelId});
    CanvasView canvas{&selection};
    OptionPanel* colour = host->GetPanel(ToolPanel::Colour);
    OptionPanel* layers = host->GetPanel(ToolPanel::LayerList);
    RECT placed = {300, 200, 500, 400};
    ASSERT_TRUE(colour->Float(host->Handle(), placed.left, placed.top, 200, 200));
    canvas.AddHintArea(layers->Handle(), placed); // a stale record of a panel now docked

    host->ReportFloatingPanels(&canvas, false); // the layers column only
    EXPECT_EQ(0u, canvas.HintAreaCount());
    host->ReportFloatingPanels(&canvas, true);
    RECT reported = {};
    ASSERT_TRUE(canvas.FindHintArea(colour->Handle(), reported));
    RECT window = {};
    GetWindowRect(colour->Container().Handle(), &window);
    EXPECT_TRUE(EqualRect(&window, &reported));
    EXPECT_FALSE(canvas.FindHintArea(host->GetPanel(ToolPanel::Information)->Handle(), reported));
    colour->EndFloating();
}

TEST_F(ToolPanelHostWindow, APanelThatChangedItsHeightIsLaidOutAgain)
{
    Make({kColourPanelId, kInformationPanelId});
    OptionPanel* colour = host->GetPanel(ToolPanel::Colour);
    colour->SetContentHeight(140);
    SendMessageW(host->Handle(), WM_APP_NOTIFY_BASE + kNotifyPanelsChanged, 0, 0);
    RECT rect = {};
    GetWindowRect(colour->Handle(), &rect);
    EXPECT_EQ(colour->HeaderHeight() + 140, rect.bottom - rect.top);
    EXPECT_EQ((std::vector<Note>{{kNotifyPanelsChanged, 0, 0}}), Notes());
}

TEST_F(ToolPanelHostWindow, ColourPanelChangesReachTheBrushAndThePreviewElement)
{
    PinFlags(L"Yx5c");
    Make({kColourPanelId});
    CanvasView canvas(&selection);
    ToolRegistry registry(&canvas, host.get(), &selection, nullptr);
    const LColor red = {RGB(200, 0, 0), 255};
    const LColor green = {RGB(0, 160, 0), 255};
    const LColor yellow = {RGB(250, 240, 0), 255};

    // The text key's faded "Click to Add Text" is made again in the new stroke colour.
    registry.SelectToolByKey(L"text");
    Colour()->stroke = PaintValue::FromColour(red);
    registry.OnStrokePaintChanged();
    const auto* text = dynamic_cast<const RichTextElement*>(canvas.PreviewElement());
    ASSERT_NE(nullptr, text);
    const RichTextProperties record = text->GetProperties();
    ASSERT_NE(nullptr, record.runs);
    EXPECT_STREQ(L"Click to Add Text", record.runs->text.Text());
    EXPECT_EQ(red.colour, record.runs->colour.colour);
    // Once a rich text is selected it edits in place: the faded text goes.
    struct RichTextTool : Tool {
        int32_t GetKind() const override { return 16; }
    };
    KeyedElement placed(L"richtext");
    auto* textTool = new RichTextTool;
    textTool->element = &placed;
    EXPECT_TRUE(registry.SelectElement(textTool, false));
    EXPECT_EQ(nullptr, canvas.PreviewElement());
    canvas.ClearTools();
    selection.Clear(nullptr);

    // A shape's drag preview follows the stroke and the fill.
    registry.SelectToolByKey(L"star");
    Colour()->stroke = PaintValue::FromColour(green);
    registry.OnStrokePaintChanged();
    ASSERT_NE(nullptr, canvas.PreviewElement());
    EXPECT_EQ(green.colour, DragPreviewOfElement(*canvas.PreviewElement()).stroke.colour);
    Colour()->fill = PaintValue::FromColour(yellow);
    registry.OnFillPaintChanged();
    ASSERT_NE(nullptr, canvas.PreviewElement());
    EXPECT_EQ(yellow.colour, DragPreviewOfElement(*canvas.PreviewElement()).fill.colour);

    // A brush paints in it at the tool's opacity; the eraser keeps painting the background.
    registry.SelectToolByKey(L"pencil");
    Colour()->stroke = PaintValue::FromColour(red);
    registry.OnStrokePaintChanged();
    EXPECT_EQ(red.colour, canvas.StrokePaint().colour);
    EXPECT_EQ(host->GetToolOpacity(L"pencil"), canvas.StrokePaint().alpha);
    registry.SelectToolByKey(L"eraser");
    const PaintValue background = canvas.StrokePaint();
    Colour()->stroke = PaintValue::FromColour(green);
    registry.OnStrokePaintChanged();
    EXPECT_EQ(background.colour, canvas.StrokePaint().colour);
}
