#include "tools/tests/ToolPanelHostFixture.h"
#include "elements/commands/PropertyPanels.h"
#include "tools/ToolProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace hosttest;

TEST_F(ToolPanelHostWindow, ColumnsSplitTheHeightWithTheLayersBelow)
{
    Make({kColourPanelId});
    const int g = host->DialogUnitsToPixelsY(4);
    const RECT panels = RectIn(host->Handle(), host->PanelColumn()->Handle());
    const RECT layers = RectIn(host->Handle(), host->LayersColumn()->Handle());
    EXPECT_EQ((std::vector<LONG>{5, 5, 190, 597 + g}),
              (std::vector<LONG>{panels.left, panels.top, panels.right - panels.left, panels.bottom - panels.top}));
    EXPECT_EQ((std::vector<LONG>{5, 602 + 2 * g, 190, 398}),
              (std::vector<LONG>{layers.left, layers.top, layers.right - layers.left, layers.bottom - layers.top}));
    // The colour panel is the panel column's, visible and expanded.
    OptionPanel* colour = host->GetPanel(ToolPanel::Colour);
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(host->PanelColumn()->Dock().Handle(), GetParent(colour->Handle()));
    EXPECT_TRUE(colour->IsPanelVisible());
    EXPECT_FALSE(colour->IsCollapsed());
    EXPECT_EQ(nullptr, host->GetPanel(ToolPanel::LayerList)); // not made: the row stays empty
    EXPECT_FALSE(GetWindowLongPtrW(host->LayersColumn()->Handle(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongPtrW(host->PanelColumn()->Handle(), GWL_STYLE) & WS_VISIBLE);
}

TEST(ToolPanelHost, SelectionWalkGivesTheEffectiveKey)
{
    const struct {
        std::vector<const wchar_t*> keys;
        const wchar_t* key; // null: nothing selected
        bool multiple;
        bool shapeAsPen;
    } cases[] = {
            {{}, nullptr, false, false},
            {{L"star"}, L"pen", false, true},
            {{L"star", L"polyline"}, L"pen", true, true},
            {{L"bubble", L"pen"}, L"pen", true, false},
            {{L"star", L"rectangle"}, L"", true, false},
            {{L"rectangle", L"rectangle"}, L"rectangle", true, false},
            {{L"text", L"richtext"}, L"", true, false},
            {{L"rectangle", L"pathtext", L"rectangle"}, L"", true, false},
            {{L"ellipse"}, L"ellipse", false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<KeyedElement>> elements;
        std::vector<SelectedNode> nodes(c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            elements.push_back(std::make_unique<KeyedElement>(c.keys[i]));
            nodes[i] = {i + 1 < c.keys.size() ? &nodes[i + 1] : nullptr, elements.back().get()};
        }
        const SelectionKey walked = WalkSelectionKey(nodes.empty() ? nullptr : nodes.data());
        const std::wstring label = c.keys.empty() ? L"none" : c.keys[0];
        if (!c.key)
            EXPECT_EQ(nullptr, walked.key);
        else
            EXPECT_STREQ(c.key, walked.key) << label;
        EXPECT_EQ(c.multiple, walked.multiple) << label;
        EXPECT_EQ(c.shapeAsPen, walked.shapeAsPen) << label;
    }
}

TEST_F(ToolPanelHostWindow, ToolKeysChooseTheirPanelAndCaption)
{
    Make({kColourPanelId, 4004, 4014, kDropShadowPanelId});
    const int ellipse = host->PanelColumn()->IndexOfPanel(4004);
    ASSERT_LE(0, ellipse);

    // Nothing chosen: no current panel; the effect panels visible at start go at the first update.
    EXPECT_TRUE(host->GetPanel(ToolPanel::DropShadow)->IsPanelVisible());
    host->SetToolKey(nullptr);
    EXPECT_EQ(-1, host->CurrentPanelPosition());
    EXPECT_FALSE(host->GetPanel(ToolPanel::DropShadow)->IsPanelVisible());
    EXPECT_TRUE(host->GetPanel(ToolPanel::Colour)->IsPanelVisible());
    EXPECT_TRUE(Heard(kNotifyPanelsChanged));

    host->SetToolKey(L"circle");
    EXPECT_EQ(ellipse, host->CurrentPanelPosition());
    EXPECT_TRUE(host->GetPanel(ToolPanel::Ellipse)->IsPanelVisible());
    EXPECT_STREQ(L"Circle Options", host->GetPanel(ToolPanel::Ellipse)->Title());
    host->SetToolKey(L"ellipse");
    EXPECT_STREQ(L"Ellipse Options", host->GetPanel(ToolPanel::Ellipse)->Title());

    // The eyedropper has no panel: the current one goes.
    host->SetToolKey(L"eyedropper");
    EXPECT_EQ(-1, host->CurrentPanelPosition());
    EXPECT_FALSE(host->GetPanel(ToolPanel::Ellipse)->IsPanelVisible());

    // A selected star shows the pen panel whatever the tool; text keys take the colour flags away.
    KeyedElement star(L"star");
    selection.SetLayers(&layer, &layer);
    selection.AddElement(&star);
    host->UpdatePanelForSelection(false);
    EXPECT_EQ(host->PanelColumn()->IndexOfPanel(4014), host->CurrentPanelPosition());
    EXPECT_TRUE(Colour()->strokeRemovable);
    selection.EmptySelected();
    host->SetToolKey(L"text");
    EXPECT_FALSE(Colour()->strokeRemovable);
    EXPECT_FALSE(Colour()->gradients);
    host->SetToolKey(L"fill");
    EXPECT_TRUE(Colour()->revealed);
}

TEST_F(ToolPanelHostWindow, ClosingAndCollapsingPanelsTellTheEditor)
{
    Make({kColourPanelId, kInformationPanelId, kRotatePanelId, kCentreGuidePanelId, kDropShadowPanelId});
    // The information panel starts collapsed without "EnableInfoPanel".
    EXPECT_TRUE(host->GetPanel(ToolPanel::Information)->IsCollapsed());

    host->OnPanelNotify(kNotifyPanelClose, kRotatePanelId, 0);
    EXPECT_EQ((std::vector<HostParent::Note>{{kNotifyRotateClosed, 0, 0}}), Notes());
    Notes().clear();
    host->OnPanelNotify(kNotifyPanelClose, kCentreGuidePanelId, 0);
    EXPECT_EQ((std::vector<HostParent::Note>{{kNotifyCentreGuideClosed, 0, 0}, {kNotifyPanelApplied, 0, 0}}), Notes());

    // Collapsing (lparam 1) and expanding the information panel is stored.
    Notes().clear();
    host->OnPanelNotify(kNotifyPanelCollapse, kInformationPanelId, 0);
    EXPECT_FALSE(host->GetPanel(ToolPanel::Information)->IsCollapsed());
    EXPECT_EQ(1, ReadSettingInt(L"Settings", L"EnableInfoPanel", -1));
    host->OnPanelNotify(kNotifyPanelCollapse, kInformationPanelId, 1);
    EXPECT_TRUE(host->GetPanel(ToolPanel::Information)->IsCollapsed());
    EXPECT_EQ(0, ReadSettingInt(L"Settings", L"EnableInfoPanel", -1));
    EXPECT_TRUE(Notes().empty());

    // Registered codes go on unchanged, the others and 105, 107, 108 never reach the editor.
    for (int code : {37, 62, 150, 105, 107, 108, 3, 41, 199})
        SendMessageW(host->Handle(), WM_APP_NOTIFY_BASE + code, 7, 8);
    EXPECT_EQ((std::vector<HostParent::Note>{{37, 7, 8}, {62, 7, 8}, {150, 7, 8}}), Notes());

    // A change applied by a panel of the column is remembered with its value.
    host->OnPanelNotify(kNotifyPanelApplied, kColourPanelId, kStrokeSwatchItem);
    EXPECT_TRUE(host->LastChangeFromColourPanel());
    EXPECT_EQ(kStrokeSwatchItem, host->LastChangedControl());
    host->OnPanelNotify(kNotifyPanelApplied, 4999, 5);
    EXPECT_EQ(-1, host->LastChangedPanel());
}

TEST_F(ToolPanelHostWindow, InformationPanelKeepsItsStoredState)
{
    WriteSettingString(L"Settings", L"EnableInfoPanel", L"1");
    Make({kInformationPanelId});
    EXPECT_FALSE(host->GetPanel(ToolPanel::Information)->IsCollapsed());
}

TEST_F(ToolPanelHostWindow, EffectPanelsShowOnceAndHide)
{
    Make({kColourPanelId, kDropShadowPanelId, kInnerGlowPanelId});
    host->SetToolKey(L"rectangle");
    Notes().clear();
    EXPECT_TRUE(host->ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr)));
    EXPECT_TRUE(host->GetPanel(ToolPanel::DropShadow)->IsPanelVisible());
    EXPECT_EQ(kDropShadowPanelId, host->LastChangedPanel());
    EXPECT_TRUE(host->IsEffectPanelCurrent());
    EXPECT_EQ((std::vector<HostParent::Note>{{kNotifyEffectPanelShown, 0, 0}}), Notes());
    Notes().clear();
    EXPECT_FALSE(host->ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr)));
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(host->ShowBevelEmbossPanel(static_cast<const float*>(nullptr))); // not made
    // Choosing a tool hides the effect panels.
    host->SetToolKey(L"ellipse");
    EXPECT_FALSE(host->IsPanelShown(EffectPanelHost::DropShadow));
    EXPECT_FALSE(host->GetPanel(ToolPanel::DropShadow)->IsPanelVisible());
}

TEST_F(ToolPanelHostWindow, ASelectedElementsEffectsReplaceThoseOfTheElementBefore)
{
    Make({kColourPanelId, kDropShadowPanelId, kInnerGlowPanelId});
    host->SetToolKey(L"rectangle");
    RectangleProperties first;
    ShadowStyle firstShadow;
    firstShadow.offsetX = 1;
    first.ShadowHolder::Set(&firstShadow);
    GlowStyle glow;
    first.SetFirst(&glow);
    ShowPropertiesInPanels(*host, first);
    ASSERT_NE(nullptr, Panel(ToolPanel::DropShadow)->shadow);
    EXPECT_EQ(1, Panel(ToolPanel::DropShadow)->shadow->offsetX);
    EXPECT_TRUE(host->GetPanel(ToolPanel::InnerGlow)->IsPanelVisible());

    // The next element's shadow reaches the panel that is already shown; its missing glow hides that panel.
    RectangleProperties second;
    ShadowStyle secondShadow;
    secondShadow.offsetX = 9;
    second.ShadowHolder::Set(&secondShadow);
    ShowPropertiesInPanels(*host, second);
    ASSERT_NE(nullptr, Panel(ToolPanel::DropShadow)->shadow);
    EXPECT_EQ(9, Panel(ToolPanel::DropShadow)->shadow->offsetX);
    EXPECT_TRUE(host->GetPanel(ToolPanel::DropShadow)->IsPanelVisible());
    EXPECT_FALSE(host->GetPanel(ToolPanel::InnerGlow)->IsPanelVisible());
}

TEST_F(ToolPanelHostWindow, StarsTakeTheColourPanelsPaintsAndShapesTheirPanels)
{
    Make({kColourPanelId});
    FakeColourPanel& colour = *Colour();
    EXPECT_EQ(RGB(0x1A, 0x20, 0), host->StrokePaint().colour);
    // The box shapes' records come from their own panels: without one the kind's defaults stand.
    RectangleProperties rectangle;
    BuildRectangleProperties(*host, rectangle, nullptr);
    EXPECT_EQ(RGB(0, 0, 0), rectangle.stroke.colour);
    EXPECT_EQ(nullptr, rectangle.fill);

    // A star is a pen record: the panel's stroke (not the pen's white) and its fill.
    PenProperties star;
    BuildPenProperties(*host, star, nullptr);
    EXPECT_EQ(RGB(0x1A, 0x20, 0), star.stroke.colour);
    ASSERT_NE(nullptr, star.fill);
    // A removed (transparent) fill gives no fill.
    colour.fill = PaintValue::FromColour(LColor{RGB(0, 0, 255), 0});
    BuildPenProperties(*host, star, nullptr);
    EXPECT_EQ(nullptr, star.fill);

    // The stroke label and the gradient strokes follow the key.
    host->SetToolKey(L"text");
    host->UpdateStrokeSwatchLabel(-1);
    EXPECT_EQ(L"Font", colour.label);
    host->UpdateGradientAvailability(L"pencil");
    EXPECT_TRUE(colour.droppedGradient);
    host->UpdateGradientAvailability(L"star");
    EXPECT_FALSE(colour.droppedGradient);

    // A picked paint goes to the fill only when the stroke swatch is off.
    host->EnableColourSwatches(true, false);
    host->ApplyPickedPaint(PaintValue::FromColour(LColor{RGB(9, 9, 9), 255}));
    EXPECT_EQ(RGB(9, 9, 9), colour.fill.colour);
    host->EnableColourSwatches(true, true);
    host->ApplyPickedPaint(PaintValue::FromColour(LColor{RGB(8, 8, 8), 255}));
    EXPECT_EQ(RGB(8, 8, 8), colour.stroke.colour);
    EXPECT_EQ(255, host->GetToolOpacity(L"pencil"));
}

TEST_F(ToolPanelHostWindow, APaintedStrokeTakesOnlyTheStrokeColourFromTheColourPanel)
{
    Make({kColourPanelId, 4000, 4007});
    Panel(ToolPanel::Brush)->opacity = 128;
    Panel(ToolPanel::Pencil)->opacity = 0; // no opacity: the stroke stays opaque
    FakeColourPanel& colour = *Colour();
    colour.stroke = PaintValue::FromColour(LColor{RGB(10, 20, 30), 200});

    BrushProperties brush;
    brush.size = 33.0f;
    brush.softness = 40;
    brush.colour = RGB(1, 1, 1);
    host->SetLastChanged(kColourPanelId, kStrokeSwatchItem);
    BrushProperties built;
    BuildBrushProperties(*host, built, &brush);
    EXPECT_EQ(RGB(10, 20, 30), built.colour);
    EXPECT_EQ(128, built.alpha); // the brush panel's opacity
    EXPECT_EQ(33.0f, built.size);
    EXPECT_EQ(40u, built.softness);

    PencilProperties pencil;
    pencil.size = 7.0f;
    PencilProperties pencilBuilt;
    BuildPencilProperties(*host, pencilBuilt, &pencil);
    EXPECT_EQ(RGB(10, 20, 30), pencilBuilt.paint.colour);
    EXPECT_EQ(255, pencilBuilt.paint.alpha);
    EXPECT_EQ(7.0f, pencilBuilt.size);
    // The pencil panel at opacity 0 is given the opaque paint (its control back at 100); the brush
    // panel, which had an opacity, is given nothing.
    EXPECT_EQ(1, Panel(ToolPanel::Pencil)->paintsGiven);
    EXPECT_EQ(RGB(10, 20, 30), Panel(ToolPanel::Pencil)->givenColour);
    EXPECT_EQ(255, Panel(ToolPanel::Pencil)->opacity);
    EXPECT_EQ(0, Panel(ToolPanel::Brush)->paintsGiven);

    // Without its panel a kind takes the colour panel's stroke as it is; a fill change leaves the stroke.
    CrayonProperties crayon;
    crayon.colour = RGB(5, 5, 5);
    CrayonProperties crayonBuilt;
    BuildCrayonProperties(*host, crayonBuilt, &crayon);
    EXPECT_EQ(RGB(10, 20, 30), crayonBuilt.colour);
    EXPECT_EQ(200, crayonBuilt.alpha);
    host->SetLastChanged(kColourPanelId, kFillSwatchItem);
    MarkerProperties marker;
    marker.colour = RGB(5, 5, 5);
    MarkerProperties markerBuilt;
    BuildMarkerProperties(*host, markerBuilt, &marker);
    EXPECT_EQ(RGB(5, 5, 5), markerBuilt.colour);

    // A change in the kind's own panel keeps the record (the panel builds it); no record: the defaults
    // with the colour panel's stroke when the kind has no panel.
    host->SetLastChanged(4007, 0);
    BuildBrushProperties(*host, built, &brush);
    EXPECT_EQ(RGB(1, 1, 1), built.colour);
    SprayProperties spray;
    BuildSprayProperties(*host, spray, nullptr);
    EXPECT_EQ(RGB(10, 20, 30), spray.colour);
    EXPECT_EQ(kSprayStrokeKind, spray.kind);
}

TEST_F(ToolPanelHostWindow, ACustomBrushStrokeTakesItsPaintsFromTheColourPanelAndItsStyleFromItsPanel)
{
    Make({kColourPanelId, 4037});
    HostTestPanel& options = *Panel(ToolPanel::CustomBrush);
    options.opacity = 100;
    FakeColourPanel& colour = *Colour();
    colour.stroke = PaintValue::FromColour(LColor{RGB(10, 20, 30), 200});
    colour.fill = PaintValue::FromColour(LColor{RGB(40, 50, 60), 90});

    CustomBrushProperties current;
    current.SetSize(30.0f);
    current.style.angle = 12.0f;
    current.style.seed = 77;
    current.SetStampPaint(StylePaint(RGB(1, 1, 1), 255));
    current.style.SetStrokePaint(StylePaint(RGB(2, 2, 2), 255));

    // A colour-panel change replaces only the paint its control concerns; control 1005 both.
    struct Case {
        int32_t control;
        StylePaint stamp;
        StylePaint second;
    };
    const Case cases[] = {
            {kStrokeSwatchItem, StylePaint(RGB(10, 20, 30), 100), StylePaint(RGB(2, 2, 2), 255)},
            {kFillSwatchItem, StylePaint(RGB(1, 1, 1), 255), StylePaint(RGB(40, 50, 60), 90)},
            {kBothPaintsItem, StylePaint(RGB(10, 20, 30), 100), StylePaint(RGB(40, 50, 60), 90)},
    };
    for (const Case& c : cases) {
        host->SetLastChanged(kColourPanelId, c.control);
        CustomBrushProperties built;
        BuildCustomBrushProperties(*host, built, &current);
        EXPECT_TRUE(c.stamp == built.style.GetStampPaint()) << c.control;
        EXPECT_TRUE(c.second == built.style.GetSecondPaint()) << c.control;
        EXPECT_EQ(30.0f, built.GetStampWidth()) << c.control;
        EXPECT_EQ(12.0f, built.style.angle) << c.control;
    }

    // Any other change: the panel builds the record from the current one (the plain panel keeps it).
    host->SetLastChanged(4037, 0);
    CustomBrushProperties built;
    BuildCustomBrushProperties(*host, built, &current);
    EXPECT_EQ(12.0f, built.style.angle);
    EXPECT_EQ(30.0f, built.GetStampWidth());
    EXPECT_TRUE(StylePaint(RGB(1, 1, 1), 255) == built.style.GetStampPaint());
    EXPECT_EQ(77, built.style.seed);
}

TEST_F(ToolPanelHostWindow, WithoutItsPanelANewCustomBrushRecordKeepsTheDefaults)
{
    Make({kColourPanelId});
    Colour()->stroke = PaintValue::FromColour(LColor{RGB(10, 20, 30), 200});
    CustomBrushProperties built;
    BuildCustomBrushProperties(*host, built, nullptr);
    EXPECT_TRUE(CustomBrushProperties().style.GetStampPaint() == built.style.GetStampPaint());
    EXPECT_EQ(CustomBrushProperties().GetStampWidth(), built.GetStampWidth());
}
