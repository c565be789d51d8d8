// The bounding-box shapes: ellipse and circle, triangle and polygon: records, geometry, edit tools,
// drawing sequences and project records.
#include "document/drawing/DrawingRecords.h"
#include "document/bases/ElementFactory.h"
#include "document/paths/EditablePath.h"
#include "elements/EllipseElement.h"
#include "elements/PolygonElement.h"
#include "elements/ShapeElementKinds.h"
#include "elements/TriangleElement.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/settings/BlendModeFeature.h"
#include "graphics/LGdipPath.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace element_streams;

namespace {

const bool kGdiplus = RegisterGdiplusSession();

template <typename P>
P Box(float left, float top, float right, float bottom)
{
    P record;
    record.SetBounds(left, top, right, bottom);
    return record;
}

std::vector<LPointF> Anchors(const EditablePath& path)
{
    std::vector<LPointF> points;
    for (PathPoint* p = path.First(); p; p = p->Next())
        points.push_back(p->position);
    return points;
}

void ExpectPoints(const std::vector<LPointF>& actual, const std::vector<LPointF>& expected, float tolerance = 1e-3f)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, tolerance) << "point " << i;
    }
}

EraseStroke MakeEraseStroke()
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({1, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({30, 40}), false, false);
    return EraseStroke(centre, 6, 10, 0xFFFFFF, 255, nullptr, nullptr, false, false);
}

// Every effect, a gradient stroke, a colour fill and an erase stroke.
template <typename P>
P FullRecord()
{
    P record = Box<P>(10, 20, 110, 80);
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0x0000FF, 255}, LColor{0x00FF00, 128});
    record.stroke = PaintValue::FromGradient(gradient);
    const PaintValue fill = PaintValue::FromRgba(10, 20, 30, 200);
    record.SetFillPaint(&fill);
    ShadowStyle shadow;
    shadow.offsetX = -3;
    shadow.blur = 40;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(4.5f);
    GlowStyle inner, outer;
    inner.size = 3;
    outer.size = 12;
    record.SetFirst(&inner);
    record.SetSecond(&outer);
    record.AddStroke(MakeEraseStroke());
    record.strokeWidth = 3;
    record.rotation = 15;
    record.blendMode = 4;
    return record;
}

void ExpectSameRecord(const EllipseProperties& a, const EllipseProperties& b)
{
    EXPECT_TRUE(a.bounds.Equals(b.bounds));
    EXPECT_EQ(a.strokeWidth, b.strokeWidth);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.blendMode, b.blendMode);
    EXPECT_EQ(a.stroke.IsGradient(), b.stroke.IsGradient());
    EXPECT_EQ(a.stroke.colour, b.stroke.colour);
    ASSERT_EQ(a.fill != nullptr, b.fill != nullptr);
    if (a.fill) {
        EXPECT_EQ(a.fill->alpha, b.fill->alpha);
    }
    ASSERT_EQ(a.shadow != nullptr, b.shadow != nullptr);
    if (a.shadow) {
        EXPECT_EQ(a.shadow->blur, b.shadow->blur);
    }
    EXPECT_EQ(a.Get(-1), b.Get(-1));
    ASSERT_EQ(a.first != nullptr, b.first != nullptr);
    ASSERT_EQ(a.second != nullptr, b.second != nullptr);
    if (a.second) {
        EXPECT_EQ(a.second->size, b.second->size);
    }
    EXPECT_EQ(a.head != nullptr, b.head != nullptr);
}

class BoxShapeTest : public ::testing::Test {
protected:
    void SetUp() override { m_previousFlag = SetFeatureFuwdForTesting(1); }
    void TearDown() override { SetFeatureFuwdForTesting(m_previousFlag); }
    int m_previousFlag = -1;
};

// ---- ellipse and circle ----

TEST_F(BoxShapeTest, EllipseDefaultsAndIdentities)
{
    EllipseElement ellipse{EllipseProperties()};
    CircleElement circle{EllipseProperties()};
    const EllipseProperties record = ellipse.GetProperties();
    EXPECT_EQ(1.0f, record.strokeWidth);
    EXPECT_EQ(255, record.stroke.alpha);
    EXPECT_EQ(nullptr, record.fill);
    EXPECT_TRUE(ellipse.IsPlain());
    EXPECT_STREQ(L"Ellipse", ellipse.GetDisplayName());
    EXPECT_STREQ(L"ellipse", ellipse.GetTypeKey());
    EXPECT_EQ(ElementTypeId::Ellipse, ellipse.GetTypeId());
    EXPECT_STREQ(L"Circle", circle.GetDisplayName());
    EXPECT_STREQ(L"circle", circle.GetTypeKey());
    EXPECT_EQ(ElementTypeId::Circle, circle.GetTypeId());

    std::unique_ptr<Element> clone(circle.Clone());
    ASSERT_TRUE(clone);
    EXPECT_STREQ(L"circle", clone->GetTypeKey());
    std::unique_ptr<Tool> tool(circle.CreateEditTool());
    auto* edit = dynamic_cast<EllipseEditTool*>(tool.get());
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->keepsProportions);
    EXPECT_TRUE(edit->IsForElement(&circle));
    EXPECT_EQ(4, edit->GetKind());
    std::unique_ptr<Tool> ellipseTool(ellipse.CreateEditTool());
    EXPECT_FALSE(static_cast<EllipseEditTool*>(ellipseTool.get())->keepsProportions);
}

TEST_F(BoxShapeTest, EllipseMovesScalesAndPlaces)
{
    EllipseProperties record = Box<EllipseProperties>(0, 0, 100, 50);
    record.strokeWidth = 100;
    EllipseElement ellipse(record);
    ellipse.MoveBy(10, 20, 0, 0, nullptr);
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals({-10, -20, 90, 30}));
    ellipse.SetPosition(5, 6, false, false);
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals({5, 6, 105, 56}));
    ellipse.SetPosition(1, 1, true, false);
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals({6, 7, 106, 57}));
    ellipse.ScaleBy(3, 5, false);
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals({18, 35, 318, 285}));
    EXPECT_EQ(400.0f, ellipse.GetProperties().strokeWidth);

    EllipseProperties thin = Box<EllipseProperties>(0, 0, 10, 10);
    thin.strokeWidth = 5;
    EllipseElement small(thin);
    small.ScaleBy(0.1f, 0.1f, false);
    EXPECT_EQ(1.0f, small.GetProperties().strokeWidth);
}

TEST_F(BoxShapeTest, EllipseBoundsGrowByStrokeAndEffects)
{
    EllipseProperties record = Box<EllipseProperties>(0, 0, 100, 50);
    record.strokeWidth = 10;
    LRectF bounds{};
    EllipseElement(record).GetBounds(bounds);
    EXPECT_NEAR(-5, bounds.left, 0.5);
    EXPECT_NEAR(55, bounds.bottom, 0.5);

    GlowStyle outer;
    outer.size = 8;
    record.SetSecond(&outer);
    EllipseElement(record).GetBounds(bounds);
    EXPECT_NEAR(-21, bounds.left, 0.5); // 16 beyond the stroke
    EXPECT_EQ(16.0f, ShapeEffectMargin(record));
}

TEST_F(BoxShapeTest, EllipseFillInsetFollowsTheStroke)
{
    struct Case {
        float width;
        uint8_t alpha;
        float inset;
    };
    for (const Case& c : {Case{10, 255, 3}, Case{10, 128, 5}, Case{2, 255, 0}}) {
        EllipseProperties record = Box<EllipseProperties>(0, 0, 100, 60);
        record.strokeWidth = c.width;
        record.stroke.alpha = c.alpha;
        const PaintValue fill = PaintValue::FromRgba(1, 2, 3, 255);
        record.SetFillPaint(&fill);
        StyledPath styled;
        EllipseElement(record).FillStyledPath(&styled);
        ASSERT_TRUE(styled.fillOutline) << c.width;
        LRectF area{};
        styled.fillOutline->GetBoundsRect(area);
        EXPECT_NEAR(c.inset, area.left, 0.01) << c.width << " " << int(c.alpha);
        EXPECT_NEAR(60 - c.inset, area.bottom, 0.01) << c.width << " " << int(c.alpha);
    }
}

TEST_F(BoxShapeTest, EllipseConvertsToFourCurvedAnchors)
{
    EllipseProperties record = Box<EllipseProperties>(0, 0, 100, 50);
    record.strokeWidth = 4;
    record.stroke.colour = 0x112233;
    float width = 0;
    uint32_t colour = 0;
    std::unique_ptr<EditablePath> path(EllipseElement(record).ConvertToPath(800, 600, &width, &colour));
    ASSERT_TRUE(path);
    EXPECT_EQ(4.0f, width);
    EXPECT_EQ(0x112233u, colour);
    ASSERT_GE(path->GetPointCount(), 4u);
    EXPECT_EQ(1, path->First()->kind);
    LRectF box = path->GetBounds(0);
    EXPECT_NEAR(0, box.left, 0.5);
    EXPECT_NEAR(100, box.right, 0.5);
    EXPECT_NEAR(50, box.bottom, 0.5);
}

TEST_F(BoxShapeTest, EllipseDrawsEffectsInOrder)
{
    EllipseProperties record = FullRecord<EllipseProperties>();
    record.blendMode = 0;
    EllipseElement ellipse(record);
    ElementRecordingTarget target;
    int status = -1;
    EXPECT_EQ(0, ellipse.DrawVector(&status, nullptr, &target));
    const std::vector<std::string> expected = {"BeginEraseClip list", "BeginRotateGroup 15 60 50",
                                               "CastEllipseShadow",   "BeginOuterGlow 12",
                                               "BeginInnerGlow 3",    "FillEllipse",
                                               "BevelFilledEllipse",  "EndInnerGlow",
                                               "EndOuterGlow",        "EndRotateGroup",
                                               "EndEraseClip list"};
    EXPECT_EQ(expected, target.calls);

    // Rotation exactly 0 opens no rotation; an empty erase list still brackets the drawing.
    EllipseElement plain(Box<EllipseProperties>(0, 0, 10, 10));
    ElementRecordingTarget second;
    plain.DrawVector(&status, nullptr, &second);
    EXPECT_EQ((std::vector<std::string>{"BeginEraseClip", "StrokeEllipse", "EndEraseClip"}), second.calls);
}

TEST_F(BoxShapeTest, EllipseDefaultShadowIsMarkedOnSvg)
{
    EllipseProperties record = Box<EllipseProperties>(0, 0, 10, 10);
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    EllipseElement ellipse(record);
    ElementRecordingTarget svg;
    svg.textDocument = true;
    int status = -1;
    ellipse.DrawVector(&status, nullptr, &svg);
    std::string attributes;
    for (const std::string& call : svg.calls)
        if (call.rfind("SetNodeAttribute", 0) == 0)
            attributes += call + ";";
    EXPECT_EQ("SetNodeAttribute qib:shadow=15,5,5,0 ellipse 1;SetNodeAttribute id=shadowsource ellipse 1;", attributes);

    ElementRecordingTarget pdf;
    ellipse.DrawVector(&status, nullptr, &pdf);
    for (const std::string& call : pdf.calls)
        EXPECT_EQ(std::string::npos, call.find("SetNodeAttribute"));
}

TEST_F(BoxShapeTest, FailingOperationEndsTheDrawingWithOpenGroupsClosed)
{
    EllipseElement ellipse(FullRecord<EllipseProperties>());
    ElementRecordingTarget target;
    target.failAfter = 1; // the shadow is drawn, the shape fails
    int status = -1;
    EXPECT_EQ(2, ellipse.DrawVector(&status, nullptr, &target));
    EXPECT_EQ(2, status);
    EXPECT_EQ("EndEraseClip list", target.calls.back());
    for (const std::string& call : target.calls)
        EXPECT_EQ(std::string::npos, call.find("Bevel")) << call;
}

TEST_F(BoxShapeTest, EditToolBoxComesBack)
{
    EllipseProperties record = Box<EllipseProperties>(0, 0, 100, 50);
    record.strokeWidth = 7;
    record.AddStroke(MakeEraseStroke());
    EllipseElement ellipse(record);
    UndoList undo;
    ellipse.SetUndoList(&undo);
    std::unique_ptr<Tool> tool(ellipse.CreateEditTool());
    auto* edit = static_cast<BoxShapeEditTool*>(tool.get());
    EXPECT_EQ(4, edit->handleMargin);
    EXPECT_EQ(3.5f, edit->outlineMargin);
    EXPECT_FALSE(ellipse.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_EQ(0u, undo.GetCount());

    edit->SetBox(10, 10, 60, 40, true);
    edit->SetAngle(30);
    EXPECT_TRUE(ellipse.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals({10, 10, 60, 40}));
    EXPECT_EQ(30.0f, ellipse.GetProperties().rotation);
    EXPECT_EQ(1u, undo.GetCount());
    EXPECT_FALSE(ellipse.ApplyEditTool(nullptr, true, nullptr));
}

TEST_F(BoxShapeTest, BlendModeAndStyle)
{
    EllipseElement ellipse(Box<EllipseProperties>(0, 0, 10, 10));
    EXPECT_FALSE(ellipse.SetBlendMode(kRefusedBlendMode, false, nullptr));
    EXPECT_TRUE(ellipse.SetBlendMode(3, false, nullptr));
    EllipseProperties style = FullRecord<EllipseProperties>();
    style.blendMode = kRefusedBlendMode;
    ellipse.ApplyStyleFrom(style, false, nullptr);
    const EllipseProperties record = ellipse.GetProperties();
    EXPECT_EQ(3, record.blendMode);
    EXPECT_TRUE(record.bounds.Equals(style.bounds));
    EXPECT_TRUE(record.fill && record.shadow && record.HasValue() && record.first && record.second);

    // A style without an area keeps the element's box.
    EllipseProperties empty;
    ellipse.ApplyStyleFrom(empty, false, nullptr);
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals(style.bounds));
    EXPECT_EQ(nullptr, ellipse.GetProperties().fill);
}

TEST_F(BoxShapeTest, EllipseRecordReadsClampedValues)
{
    struct Case {
        float width;
        float expected;
    };
    for (const Case& c : {Case{0.5f, 1.0f}, Case{800, 500}, Case{12, 12}}) {
        EllipseElement ellipse{EllipseProperties()};
        EXPECT_EQ(0, LoadElement(ellipse, ElementStream(Float(1008, c.width))));
        EXPECT_EQ(c.expected, ellipse.GetProperties().strokeWidth) << c.width;
    }
    SetFeatureFuwdForTesting(0);
    EllipseElement ellipse{EllipseProperties()};
    EXPECT_EQ(0, LoadElement(ellipse, ElementStream(Int(2096, 3))));
    EXPECT_EQ(0, ellipse.GetProperties().blendMode);
    EXPECT_EQ(0, LoadElement(ellipse, ElementStream(Int(2096, -1))));
    EXPECT_EQ(-1, ellipse.GetProperties().blendMode);
}

TEST_F(BoxShapeTest, EveryKindSavesAndReadsBack)
{
    InstallShapeElementKinds();
    std::vector<std::unique_ptr<Element>> elements;
    elements.emplace_back(new EllipseElement(FullRecord<EllipseProperties>()));
    elements.emplace_back(new CircleElement(FullRecord<EllipseProperties>()));
    TriangleProperties triangle = FullRecord<TriangleProperties>();
    triangle.corner = 7;
    elements.emplace_back(new TriangleElement(triangle));
    PolygonProperties polygon = FullRecord<PolygonProperties>();
    polygon.SetSideCount(8);
    elements.emplace_back(new PolygonElement(polygon));
    for (auto& element : elements) {
        element->SetName(L"Named");
        int status = -1;
        const std::string stream = SaveElement(*element, &status);
        EXPECT_EQ(0, status);
        std::unique_ptr<Element> read(CreateElementFromTypeKey(element->GetTypeKey()));
        ASSERT_TRUE(read) << RecordingDrawTarget::Narrow(element->GetTypeKey());
        EXPECT_EQ(0, LoadElement(*read, stream));
        EXPECT_STREQ(L"Named", read->name);
        EXPECT_EQ(element->GetTypeId(), read->GetTypeId());
        LRectF a{}, b{};
        EXPECT_TRUE(element->GetBounds(a).Equals(read->GetBounds(b)));
    }
    auto* readTriangle = static_cast<TriangleElement*>(CreateElementFromTypeKey(kTriangleTypeKey));
    LoadElement(*readTriangle, SaveElement(*elements[2]));
    EXPECT_EQ(7, readTriangle->GetProperties().corner);
    ExpectSameRecord(triangle, readTriangle->GetProperties());
    delete readTriangle;
    auto* readPolygon = static_cast<PolygonElement*>(CreateElementFromTypeKey(kPolygonTypeKey));
    LoadElement(*readPolygon, SaveElement(*elements[3]));
    EXPECT_EQ(8, readPolygon->GetProperties().sides);
    EXPECT_EQ(8u, readPolygon->GetProperties().corners.count);
    ExpectSameRecord(polygon, readPolygon->GetProperties());
    delete readPolygon;
}

TEST_F(BoxShapeTest, StoppedReadKeepsTheRecord)
{
    EllipseElement ellipse(Box<EllipseProperties>(1, 2, 3, 4));
    StoppedContext stopped;
    EXPECT_EQ(1, LoadElement(ellipse, ElementStream(Float(1008, 9)), &stopped));
    EXPECT_EQ(1.0f, ellipse.GetProperties().strokeWidth);
    EXPECT_TRUE(ellipse.GetProperties().bounds.Equals({1, 2, 3, 4}));
}

// ---- triangle ----

TEST_F(BoxShapeTest, TriangleCornersFollowTheDrag)
{
    EXPECT_EQ(0, TriangleCornerFromDrag({100, 100}, {10, 200}));
    EXPECT_EQ(1, TriangleCornerFromDrag({10, 10}, {100, 100}));
    EXPECT_EQ(2, TriangleCornerFromDrag({100, 100}, {10, 10}));
    EXPECT_EQ(3, TriangleCornerFromDrag({10, 100}, {100, 10}));
    EXPECT_EQ(1, TriangleCornerFromDrag({10, 100}, {100, 100}));
    LPointF c[3];
    GetTriangleCorners({10, 100, 100, 200}, 0, c);
    ExpectPoints({c[0], c[1], c[2]}, {{10, 100}, {100, 200}, {10, 200}});
    GetTriangleCorners({10, 100, 100, 200}, 7, c);
    ExpectPoints({c[0], c[1], c[2]}, {{0, 0}, {0, 0}, {0, 0}});
}

TEST_F(BoxShapeTest, TriangleConvertsToFourAnchors)
{
    TriangleProperties record = Box<TriangleProperties>(0, 0, 100, 50);
    record.corner = 1;
    std::unique_ptr<EditablePath> path(TriangleElement(record).ConvertToPath(100, 100, nullptr, nullptr));
    ASSERT_TRUE(path);
    ExpectPoints(Anchors(*path), {{100, 0}, {100, 50}, {0, 50}, {100, 0}});
}

TEST_F(BoxShapeTest, TriangleFillPathUnderTheStroke)
{
    TriangleProperties record = Box<TriangleProperties>(0, 0, 100, 50);
    const PaintValue fill = PaintValue::FromRgba(1, 2, 3, 255);
    record.SetFillPaint(&fill);
    record.strokeWidth = 6;
    StyledPath opaque;
    TriangleElement(record).FillStyledPath(&opaque);
    ASSERT_TRUE(opaque.fillOutline);
    EXPECT_EQ(opaque.outline.PointCount(), opaque.fillOutline->PointCount());

    record.stroke.alpha = 128;
    StyledPath translucent;
    TriangleElement(record).FillStyledPath(&translucent);
    ASSERT_TRUE(translucent.fillOutline);
    EXPECT_TRUE(translucent.fillOutline->IsWinding());
    // The grown box around the band: the outline widened by 5 and 2 more.
    LRectF area{};
    translucent.fillOutline->GetBoundsRect(area);
    EXPECT_LT(area.left, -4.0f);
    // Inside the triangle away from the band is filled; on the band it is not.
    EXPECT_TRUE(translucent.fillOutline->ContainsPoint(20, 40));
    EXPECT_FALSE(translucent.fillOutline->ContainsPoint(0, 25));
}

TEST_F(BoxShapeTest, TriangleDrawsThroughTrianglesInsideAnEraseClip)
{
    TriangleProperties record = FullRecord<TriangleProperties>();
    record.rotation = 0;
    record.blendMode = 0;
    record.corner = 1;
    TriangleElement triangle(record);
    ElementRecordingTarget target;
    target.textDocument = true;
    int status = -1;
    EXPECT_EQ(0, triangle.DrawVector(&status, nullptr, &target));
    // The base target turns triangles into polygons of three corners.
    const std::vector<std::string> expected = {"BeginErasableGroup",
                                               "BeginEraseClip list",
                                               "Polygon shadow 110,20 110,80 10,80 b110 w3 filled o-3",
                                               "BeginOuterGlow 12",
                                               "BeginInnerGlow 3",
                                               "Polygon fill 110,20 110,80 10,80 w3",
                                               "SetNodeAttribute qib:shadow=40,-3,5,0 polygon 1",
                                               "SetNodeAttribute id=shadowsource polygon 1",
                                               "Polygon filled bevel 110,20 110,80 10,80 w3 a255 f200 b110 s4.5",
                                               "EndInnerGlow",
                                               "EndOuterGlow",
                                               "EndEraseClip list",
                                               "EndErasableGroup"};
    EXPECT_EQ(expected, target.calls);
}

TEST_F(BoxShapeTest, TriangleToolAndStyleKeepTheCorner)
{
    TriangleProperties record = Box<TriangleProperties>(0, 0, 40, 40);
    record.corner = 2;
    record.strokeWidth = 4;
    TriangleElement triangle(record);
    std::unique_ptr<Tool> tool(triangle.CreateEditTool());
    auto* edit = dynamic_cast<TriangleEditTool*>(tool.get());
    ASSERT_TRUE(edit);
    EXPECT_EQ(9, edit->handleMargin);
    EXPECT_EQ(2, edit->corner);
    EXPECT_EQ(4.0f, edit->strokeWidth);
    edit->corner = 0;
    edit->SetBox(0, 0, 50, 50, true);
    EXPECT_TRUE(triangle.ApplyEditTool(tool.get(), false, nullptr));
    EXPECT_EQ(2, edit->corner);
    EXPECT_EQ(2, triangle.GetProperties().corner);

    TriangleProperties style = Box<TriangleProperties>(0, 0, 5, 5);
    style.corner = 3;
    triangle.ApplyStyleFrom(style, false, nullptr);
    EXPECT_EQ(2, triangle.GetProperties().corner);
}

// ---- polygon ----

TEST_F(BoxShapeTest, PolygonCornersLieOnTheInscribedEllipse)
{
    PolygonProperties record = Box<PolygonProperties>(0, 0, 100, 100);
    ASSERT_EQ(5u, record.corners.count);
    EXPECT_NEAR(2.45f, record.corners[0].x, 0.01);
    EXPECT_NEAR(65.45f, record.corners[0].y, 0.01);
    EXPECT_NEAR(97.55f, record.corners[3].x, 0.01); // corner 1
    EXPECT_NEAR(50, record.corners[4].x, 1e-4);     // corner 0
    EXPECT_NEAR(100, record.corners[4].y, 1e-4);

    record.SetSideCount(11);
    record.SetSideCount(-1);
    EXPECT_EQ(5, record.sides);
    EXPECT_EQ(5u, record.corners.count);
    record.SetSideCount(3);
    EXPECT_EQ(3u, record.corners.count);

    PolygonProperties square;
    square.SetSideCount(4);
    square.SetBounds(-1, -1, 1, 1);
    std::vector<LPointF> corners(square.corners.items, square.corners.items + 4);
    ExpectPoints(corners, {{-1, 0}, {0, -1}, {1, 0}, {0, 1}});
}

TEST_F(BoxShapeTest, PolygonFlipHoldsUntilTheBoxChanges)
{
    PolygonProperties record = Box<PolygonProperties>(0, 0, 100, 100);
    record.FlipCorners(false);
    EXPECT_NEAR(0, record.corners[0].y, 1e-4); // corner 0, mirrored to the top, now first
    PolygonElement polygon(record);
    polygon.MoveBy(0, 0, 0, 0, nullptr);
    EXPECT_NEAR(100, polygon.GetProperties().corners[4].y, 1e-4);
}

TEST_F(BoxShapeTest, PolygonBoundsAreTheBoxes)
{
    PolygonProperties three = Box<PolygonProperties>(0, 0, 100, 60);
    three.SetSideCount(3);
    three.rotation = 20;
    PolygonProperties ten = three;
    ten.SetSideCount(10);
    LRectF a{}, b{};
    PolygonElement(three).GetBounds(a);
    PolygonElement(ten).GetBounds(b);
    EXPECT_TRUE(a.Equals(b));
    const LRectF outline = PolygonOutlineBounds(0, 0, 0, 100, 60);
    EXPECT_TRUE(outline.Equals({0, 0, 100, 60}));
}

TEST_F(BoxShapeTest, PolygonDrawingAndPaths)
{
    PolygonProperties record = Box<PolygonProperties>(0, 0, 100, 100);
    record.SetSideCount(4);
    record.AddStroke(MakeEraseStroke());
    PolygonElement polygon(record);
    ElementRecordingTarget target;
    target.elementTile = true; // with erase strokes it draws from its bitmap: points move with the box
    int status = -1;
    EXPECT_EQ(0, polygon.DrawVector(&status, nullptr, &target));
    EXPECT_EQ((std::vector<std::string>{"BeginEraseClip list",
                                        "Polygon stroke 0.5,50.5 50.5,0.5 100.5,50.5 50.5,100.5 w1",
                                        "EndEraseClip list"}),
              target.calls);

    std::unique_ptr<EditablePath> path(polygon.ConvertToPath(100, 100, nullptr, nullptr));
    ASSERT_TRUE(path);
    ExpectPoints(Anchors(*path), {{0, 50}, {50, 0}, {100, 50}, {50, 100}, {0, 50}});

    StyledPath styled;
    polygon.FillStyledPath(&styled);
    ASSERT_TRUE(styled.fillOutline);
    EXPECT_EQ(4, styled.fillOutline->PointCount());

    PolygonElement empty{PolygonProperties()};
    ElementRecordingTarget nothing;
    EXPECT_EQ(2, empty.DrawVector(&status, nullptr, &nothing));
    EXPECT_TRUE(nothing.calls.empty());
    EXPECT_EQ(nullptr, empty.ConvertToPath(1, 1, nullptr, nullptr));
}

TEST_F(BoxShapeTest, PolygonSideCountFromFilesAndStyles)
{
    struct Case {
        std::string values;
        int32_t sides;
    };
    const std::string box = Container(6, Float(2002, 0) + Float(2003, 0) + Float(2004, 100) + Float(2005, 100));
    for (const Case& c : {Case{Int(2012, 2) + box, 5}, Case{box + Int(2012, 7), 7}, Case{Int(2012, 7) + box, 7},
                          Case{Int(2012, 12) + box, 5}}) {
        PolygonElement polygon{PolygonProperties()};
        EXPECT_EQ(0, LoadElement(polygon, ElementStream(c.values)));
        EXPECT_EQ(c.sides, polygon.GetProperties().sides);
        EXPECT_EQ(static_cast<uint32_t>(c.sides), polygon.GetProperties().corners.count);
    }
    PolygonElement polygon(Box<PolygonProperties>(0, 0, 10, 10));
    PolygonProperties style;
    style.sides = 2;
    polygon.ApplyStyleFrom(style, false, nullptr);
    EXPECT_EQ(5, polygon.GetProperties().sides);
    style.sides = 6;
    polygon.ApplyStyleFrom(style, false, nullptr);
    EXPECT_EQ(6u, polygon.GetProperties().corners.count);

    std::unique_ptr<Tool> tool(polygon.CreateEditTool());
    auto* edit = dynamic_cast<PolygonEditTool*>(tool.get());
    ASSERT_TRUE(edit);
    EXPECT_EQ(6, edit->sides);
    EXPECT_EQ(6, edit->handleMargin);
}

TEST_F(BoxShapeTest, StylePreviews)
{
    EllipseProperties ellipse;
    std::unique_ptr<StyledPath> circle(BuildEllipseStylePreview(ellipse));
    ASSERT_TRUE(circle);
    LRectF box{};
    circle->outline.GetBoundsRect(box);
    EXPECT_NEAR(100, box.right, 0.01);
    TriangleProperties triangle;
    std::unique_ptr<StyledPath> three(BuildTriangleStylePreview(triangle));
    ASSERT_TRUE(three);
    EXPECT_EQ(3, three->outline.PointCount());
    PolygonProperties polygon;
    std::unique_ptr<StyledPath> five(BuildPolygonStylePreview(polygon));
    ASSERT_TRUE(five);
    EXPECT_EQ(5, five->outline.PointCount());
}

} // namespace
