// Property commands for the kinds beyond rectangles, ellipses, lines and pens: each record reaches the
// panel of its own kind, a panel change over three elements of a kind is one undo step, records of
// kinds that share a layout are read through it, and filled paths become pens.
#include "document/paths/PathPoint.h"
#include "document/project/EditedElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/commands/EditedRecordLookups.h"
#include "elements/commands/FreehandPanelCommands.h"
#include "elements/commands/PropertyPanels.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/images/ImageElement.h"
#include "elements/paths/FilledPathElement.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const bool kGdiplusPropertyCommandKinds = RegisterGdiplusSession();

// A host whose panels each change one value of their kind, whose colour panel holds a blue fill, and
// which logs the panels it loads and the effect panels it shows or hides.
class KindPanelHost : public ElementPanelHost {
public:
    std::string log;
    void LoadEllipsePanel(const EllipseProperties&) override { log += "E"; }
    void LoadPolygonPanel(const PolygonProperties&) override { log += "P"; }
    void LoadTrianglePanel(const TriangleProperties&) override { log += "T"; }
    void LoadCustomBrushPanel(const CustomBrushProperties&) override { log += "C"; }
    void MergeEllipsePanels(const EllipseProperties& record, EllipseProperties& out) override
    {
        out = record;
        out.strokeWidth = 99; // never asked for a polygon or a triangle
    }
    void MergePolygonPanels(const PolygonProperties& record, PolygonProperties& out) override
    {
        out = record;
        out.sides = 7;
    }
    void MergeTrianglePanels(const TriangleProperties& record, TriangleProperties& out) override
    {
        out = record;
        out.strokeWidth = 5;
    }
    void MergeImagePanels(const ImageProperties& record, ImageProperties& out) override
    {
        out = record;
        out.flipHorizontal = 1;
    }
    void MergeBrushPanels(const BrushProperties& record, BrushProperties& out) override
    {
        out = record;
        out.colour = brushColour;
        out.smoothing = brushSmoothing;
    }
    PaintValue GetColourPanelFillPaint() override { return PaintValue::FromColour(LColor{0xFF0000, 200}); }
    void ShowDropShadowPanel(const ShadowStyle&) override { log += "+S"; }
    void ShowInnerGlowPanel(const GlowStyle&) override { log += "+I"; }
    void ShowOuterGlowPanel(const GlowStyle&) override { log += "+O"; }
    void ShowBevelEmbossPanel(float) override { log += "+B"; }
    void HideDropShadowPanel() override { log += "-S"; }
    void HideInnerGlowPanel() override { log += "-I"; }
    void HideOuterGlowPanel() override { log += "-O"; }
    void HideBevelEmbossPanel() override { log += "-B"; }

    uint32_t brushColour = 0xFFFFFF;
    float brushSmoothing = 0.0f;
};

EraseStroke KindsEraseStroke(float x)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({x + 10, 12}), false, false);
    return EraseStroke(centre, 3, 0, 0, 255, nullptr, nullptr, false, false);
}

// Three elements made by make(i) in a project, each edited by the base tool bound to it. A panel
// change through merge must be one "Multiple Selection modification" step of three actions that
// changes what probe reads in every element, and one Undo must give every element its old value.
template <typename P, typename Make, typename Merge, typename Probe>
void ExpectOneStepOverThree(Make make, Merge merge, Probe probe)
{
    ProjectDocument document{L"d.qvl"};
    auto* project = new Project(L"P", 400, 300, 72, 0xFF000000u, true);
    document.AddProject(project);
    std::vector<PropertyElement<P>*> elements;
    std::vector<std::unique_ptr<Tool>> ownedTools;
    std::vector<Tool*> tools;
    for (int i = 0; i < 3; ++i) {
        PropertyElement<P>* element = make(i);
        project->layers->AppendElement(element);
        elements.push_back(element);
        ownedTools.emplace_back(new Tool(element, 0, 0, false, false, 1, true));
        tools.push_back(ownedTools.back().get());
    }
    std::vector<decltype(probe(P()))> before;
    for (auto* element : elements)
        before.push_back(probe(element->GetProperties()));

    const uint32_t count = project->history.GetCount();
    ASSERT_TRUE(ApplyPanelChangeToSelection<P>(document, project->layers, tools, merge));
    ASSERT_EQ(count + 1, project->history.GetCount());
    auto* step = dynamic_cast<UndoActionGroup*>(project->history.head);
    ASSERT_NE(nullptr, step);
    wchar_t name[kUndoNameSize];
    step->GetName(name);
    EXPECT_STREQ(L"Multiple Selection modification", name);
    int children = 0;
    for (const UndoAction* action = step->head; action; action = action->next)
        ++children;
    EXPECT_EQ(3, children);
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_NE(before[i], probe(elements[i]->GetProperties())) << i;

    document.Undo();
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(before[i], probe(elements[i]->GetProperties())) << i;
}

TEST(PropertyCommandKinds, EachRecordLoadsThePanelOfItsKind)
{
    KindPanelHost host;
    ShadowStyle shadow;
    GlowStyle glow;

    PolygonProperties polygon;
    polygon.SetFirst(&glow);
    ShowPropertiesInPanels(host, polygon);
    EXPECT_EQ("P-S+I-O-B", host.log);

    host.log.clear();
    TriangleProperties triangle;
    triangle.ShadowHolder::Set(&shadow);
    triangle.SetSecond(&glow);
    ShowPropertiesInPanels(host, triangle);
    EXPECT_EQ("T+S-I+O-B", host.log);

    host.log.clear();
    CustomBrushProperties brush;
    brush.LOptionalValue::Set(2);
    ShowPropertiesInPanels(host, brush);
    EXPECT_EQ("C-S-I-O+B", host.log);
}

TEST(PropertyCommandKinds, APanelChangeOverThreeOfAKindIsOneStep)
{
    KindPanelHost host;
    auto merge = [&](const auto& in, auto& out) { MergePanelsIntoRecord(host, in, out); };
    {
        SCOPED_TRACE("polygon");
        ExpectOneStepOverThree<PolygonProperties>(
                [](int i) {
                    PolygonProperties record;
                    record.SetBounds(10.0f * i, 10, 10.0f * i + 40, 50);
                    return new PolygonElement(record);
                },
                merge, [](const PolygonProperties& r) { return r.sides; });
    }
    {
        SCOPED_TRACE("triangle");
        ExpectOneStepOverThree<TriangleProperties>(
                [](int i) {
                    TriangleProperties record;
                    record.SetBounds(10.0f * i, 10, 10.0f * i + 40, 50);
                    return new TriangleElement(record);
                },
                merge, [](const TriangleProperties& r) { return r.strokeWidth; });
    }
    {
        SCOPED_TRACE("filled path");
        ExpectOneStepOverThree<FilledPathProperties>(
                [](int i) {
                    LGdipPath path;
                    path.AddRectangle(10.0f * i, 10, 30, 30);
                    return new FilledPathElement(path, PaintValue::FromColour(LColor{0x00FF00, 255}));
                },
                [&](const FilledPathProperties&, FilledPathProperties& out) {
                    out = FilledPathRecordFromColourPanel(host);
                },
                [](const FilledPathProperties& r) {
                    return r.fill.colour | static_cast<uint32_t>(r.fill.alpha) << 24;
                });
    }
    {
        SCOPED_TRACE("image");
        ExpectOneStepOverThree<ImageProperties>(
                [](int i) {
                    ImageProperties record;
                    record.x = 10.0f * i;
                    record.y = 10;
                    record.width = 30;
                    record.height = 20;
                    return new ImageElement(record);
                },
                merge, [](const ImageProperties& r) { return static_cast<int>(r.flipHorizontal); });
    }
}

TEST(PropertyCommandKinds, SharedLayoutsAreReadThroughTheirKind)
{
    ProjectDocument document{L"d.qvl"};
    auto* project = new Project(L"P", 400, 300, 72, 0xFF000000u, true);
    document.AddProject(project);
    RectangleProperties rounded;
    rounded.cornerRadius = 6;
    auto* roundedElement = new RoundedRectangleElement(rounded);
    SprayProperties spray;
    spray.colour = 0x123456;
    auto* sprayElement = new SprayPaintStroke(spray);
    project->layers->AppendElement(roundedElement);
    project->layers->AppendElement(sprayElement);
    Tool roundedTool(roundedElement, 0, 0, false, false, 1, true);
    Tool sprayTool(sprayElement, 0, 0, false, false, 1, true);

    EXPECT_EQ(6.0f, GetRoundedRectangleProperties(&document, &roundedTool, project->layers).cornerRadius);
    MarkerProperties marker;
    ASSERT_TRUE(CopyEditedProperties(&document, &sprayTool, project->layers, marker));
    EXPECT_EQ(0x123456u, marker.colour);
    EXPECT_EQ(kSprayStrokeKind, marker.kind);

    // Nothing found: the defaults, and a marker record left as it was.
    Layer loose(L"Loose");
    EXPECT_EQ(0.0f, GetRoundedRectangleProperties(&document, &roundedTool, &loose).cornerRadius);
    marker.colour = 7;
    EXPECT_FALSE(CopyEditedProperties(&document, &roundedTool, project->layers, marker));
    EXPECT_EQ(7u, marker.colour);
    EXPECT_EQ(kSprayStrokeKind, GetEditedProperties<SprayProperties>(&document, &sprayTool, &loose).kind);
}

TEST(PropertyCommandKinds, OnlyANewSmoothingReloadsTheBrushToolsPath)
{
    ProjectDocument document{L"d.qvl"};
    auto* project = new Project(L"P", 400, 300, 72, 0xFF000000u, true);
    document.AddProject(project);
    BrushProperties record;
    EditablePath path(400, 300);
    for (LPointF p : {LPointF{20, 30}, LPointF{60, 90}, LPointF{120, 40}, LPointF{180, 100}})
        path.AddPoint(PathPoint::NewAt(p), false, false);
    record.smoothing = 0;
    record.SetInputPath(path);
    record.RebuildSmoothedPath(false);
    auto* brush = new BrushStroke(record);
    project->layers->AppendElement(brush);
    std::unique_ptr<Tool> owned(brush->CreateEditTool());
    auto* tool = dynamic_cast<StrokeEditTool*>(owned.get());
    ASSERT_NE(nullptr, tool);
    KindPanelHost host;
    auto merge = [&](const BrushProperties& in, BrushProperties& out) { MergePanelsIntoRecord(host, in, out); };

    tool->anchors.ClearPoints();
    host.brushColour = 0x0000FF;
    ASSERT_TRUE(ApplyPanelsToFreehandStroke<BrushProperties>(&document, tool, project->layers, merge, nullptr));
    EXPECT_EQ(0x0000FFu, brush->GetProperties().colour);
    EXPECT_EQ(0u, tool->anchors.GetPointCount());

    host.brushSmoothing = 0.25f;
    ASSERT_TRUE(ApplyPanelsToFreehandStroke<BrushProperties>(&document, tool, project->layers, merge, nullptr));
    EXPECT_EQ(0.25f, brush->GetProperties().smoothing);
    EXPECT_LT(0u, tool->anchors.GetPointCount());
}

TEST(PropertyCommandKinds, AFilledPathMadeAPenShowsNoOutline)
{
    GradientStyle gradient;
    FilledPathProperties path;
    path.fill = PaintValue::FromGradient(gradient);
    path.EraseMaskList::AddStroke(KindsEraseStroke(1));
    path.EraseMaskList::AddStroke(KindsEraseStroke(5));

    PenProperties pen;
    pen.width = 8;
    PenRecordFromFilledPath(path, pen);
    EXPECT_EQ(1.0f, pen.width);
    EXPECT_EQ(0u, pen.stroke.colour);
    EXPECT_EQ(0, pen.stroke.alpha);
    EXPECT_FALSE(pen.stroke.IsGradient());
    ASSERT_NE(nullptr, pen.fill);
    EXPECT_TRUE(pen.fill->IsGradient());
    EXPECT_NE(path.fill.gradient, pen.fill->gradient); // a copy of its own
    EXPECT_EQ(2u, pen.GetCount());
    EXPECT_EQ(nullptr, pen.shadow);
}

} // namespace
