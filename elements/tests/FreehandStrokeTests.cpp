// Freehand strokes: thinning and curve fitting, the freehand record's path operations, chunk 2023 with
// its anchors and pressure samples, and the pen stroke with the shapes built on it.
#include "document/drawing/DrawingRecords.h"
#include "document/bases/ElementFactory.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathSmoothing.h"
#include "elements/ShapeElementKinds.h"
#include "elements/freehand/FreehandRecordFile.h"
#include "elements/freehand/PenStroke.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/settings/BlendModeFeature.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace element_streams;

namespace {

const bool kGdiplusFreehandStroke = RegisterGdiplusSession();

EditablePath* MakePath(const std::vector<LPointF>& points)
{
    auto* path = new EditablePath(640, 480);
    for (const LPointF& p : points)
        path->AddPoint(PathPoint::NewAt(p), false, false);
    return path;
}

std::vector<LPointF> AnchorsFreehandStroke(const EditablePath* path)
{
    std::vector<LPointF> points;
    for (PathPoint* p = path ? path->First() : nullptr; p; p = p->Next())
        points.push_back(p->position);
    return points;
}

bool SamePoints(const EditablePath& a, const EditablePath& b)
{
    if (a.GetPointCount() != b.GetPointCount())
        return false;
    for (PathPoint *p = a.First(), *q = b.First(); p; p = p->Next(), q = q->Next())
        if (!p->Equals(*q))
            return false;
    return true;
}

PenProperties PenWith(const std::vector<LPointF>& points, float smoothing = 0.0f)
{
    PenProperties record;
    record.smoothing = smoothing;
    std::unique_ptr<EditablePath> path(MakePath(points));
    record.SetInputPath(*path);
    record.RebuildSmoothedPath(false);
    return record;
}

const std::vector<LPointF> kWave = {{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}, {50, 5}};

class FreehandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallShapeElementKinds(); }
    void SetUp() override { m_previousFlag = SetFeatureFuwdForTesting(1); }
    void TearDown() override { SetFeatureFuwdForTesting(m_previousFlag); }
    int m_previousFlag = -1;
};

// ---- thinning and fitting ----

TEST_F(FreehandTest, ThinningKeepsTheEndsAndStopsAtThree)
{
    std::unique_ptr<EditablePath> three(MakePath({{0, 0}, {1, 0}, {2, 0}}));
    SimplifyPathPoints(*three, 5);
    EXPECT_EQ(3u, three->GetPointCount());

    // A straight line of close anchors thins down to the first and the last two.
    std::unique_ptr<EditablePath> line(MakePath({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
    const int32_t samples[7] = {1, 2, 3, 4, 5, 6, 7};
    line->SetPressureSamples(samples, 7, 99);
    SimplifyPathPoints(*line, 1);
    const std::vector<LPointF> kept = AnchorsFreehandStroke(line.get());
    ASSERT_EQ(3u, kept.size());
    EXPECT_EQ(0, kept[0].x);
    EXPECT_EQ(5, kept[1].x);
    EXPECT_EQ(6, kept[2].x);
    ASSERT_TRUE(line->pressure);
    EXPECT_EQ(3u, line->pressure->count);
    EXPECT_EQ(1, line->pressure->values[0]);
    EXPECT_EQ(6, line->pressure->values[1]);
    EXPECT_EQ(7, line->pressure->values[2]);
    EXPECT_EQ(99, line->pressure->maximum);

    // With amount 0 nothing goes; a sharp turn far enough away stays.
    std::unique_ptr<EditablePath> zigzag(MakePath({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}}));
    SimplifyPathPoints(*zigzag, 0);
    EXPECT_EQ(5u, zigzag->GetPointCount());
    SimplifyPathPoints(*zigzag, 1);
    EXPECT_EQ(5u, zigzag->GetPointCount());
}

TEST_F(FreehandTest, SmoothSegmentsAreCatmullRom)
{
    std::unique_ptr<EditablePath> path(MakePath({{0, 0}, {10, 0}, {20, 10}, {30, 10}}));
    LList segments;
    ASSERT_TRUE(BuildSmoothSegments(*path, segments));
    ASSERT_EQ(2u, segments.GetCount());
    auto* first = static_cast<PowerSegment*>(segments.head);
    EXPECT_EQ(0, first->xa);
    EXPECT_EQ(0, first->xb); // zero start tangent
    EXPECT_DOUBLE_EQ(10, first->xa + first->xb + first->xc + first->xd);
    auto* second = first->Next();
    EXPECT_DOUBLE_EQ(10, second->xb); // (20 - 0) / 2
    EXPECT_DOUBLE_EQ(5, second->yb);  // (10 - 0) / 2
    EXPECT_DOUBLE_EQ(20, second->xa + second->xb + second->xc + second->xd);
    segments.FreeAll();

    std::unique_ptr<EditablePath> two(MakePath({{0, 0}, {1, 1}}));
    EXPECT_TRUE(BuildSmoothSegments(*two, segments));
    EXPECT_EQ(0u, segments.GetCount());
}

TEST_F(FreehandTest, RebuildCopiesOrSmoothsTheInputPath)
{
    PenProperties exact = PenWith(kWave, 0.0f);
    exact.RebuildSmoothedPath(true);
    ASSERT_TRUE(exact.smoothed && exact.input);
    EXPECT_TRUE(SamePoints(*exact.smoothed, *exact.input));

    PenProperties shortPath = PenWith({{0, 0}, {5, 5}}, 5.0f);
    shortPath.RebuildSmoothedPath(true);
    EXPECT_TRUE(SamePoints(*shortPath.smoothed, *shortPath.input));

    PenProperties smooth = PenWith(kWave, 0.25f);
    smooth.RebuildSmoothedPath(true);
    const PathPoint* first = smooth.smoothed->First();
    EXPECT_EQ(first->position.x, first->outgoing.x); // a third along a zero tangent
    EXPECT_EQ(first->position.y, first->outgoing.y);
    EXPECT_TRUE(first->Next()->incoming.Differs(first->Next()->position));
    EXPECT_EQ(6u, smooth.input->GetPointCount()); // the input path never changes
}

TEST_F(FreehandTest, PathOperationsMoveBothPaths)
{
    PenProperties record = PenWith({{0, 0}, {10, 20}});
    record.FitPathsToRect({0, 0, 10, 20}, {5, 5, 15, 45});
    EXPECT_EQ(5, record.smoothed->First()->position.x); // equal widths: moved, not scaled
    EXPECT_EQ(15, record.input->Last()->position.x);
    EXPECT_EQ(45, record.input->Last()->position.y);

    const std::vector<LPointF> before = AnchorsFreehandStroke(record.smoothed);
    record.Flip(true, 7, 0);
    EXPECT_EQ(1, record.flippedHorizontally);
    record.Flip(true, 7, 0);
    EXPECT_EQ(0, record.flippedHorizontally);
    EXPECT_EQ(before[1].x, AnchorsFreehandStroke(record.smoothed)[1].x);

    record.RotatePaths(90, 0, 0);
    EXPECT_NEAR(-45, record.smoothed->Last()->position.x, 1e-3);
    EXPECT_NEAR(15, record.smoothed->Last()->position.y, 1e-3);

    PenProperties empty;
    const LRectF none = empty.GetPathBounds(5);
    EXPECT_TRUE(none.Equals({0, 0, 0, 0}));
    EXPECT_EQ(0.0f, empty.GetEffectMargin());
    std::unique_ptr<EditablePath> other(MakePath({{1, 1}}));
    record.SetInputPath(*other);
    EXPECT_EQ(2u, record.input->GetPointCount());
}

TEST_F(FreehandTest, AnchorEditsFollowInBothPaths)
{
    PenProperties record = PenWith({{0, 0}, {10, 0}, {20, 0}});
    PathPoint moved{};
    moved.InitAtXY(12, 3);
    record.MovePoint(1, moved);
    EXPECT_EQ(12, record.smoothed->GetPointAt(1)->position.x);
    EXPECT_EQ(3, record.input->GetPointAt(1)->position.y);
    record.InsertPointAfter(PathPoint::NewAt({15, 1}), 1);
    EXPECT_EQ(4u, record.smoothed->GetPointCount());
    EXPECT_EQ(4u, record.input->GetPointCount());
    record.DeletePoint(0);
    EXPECT_EQ(3u, record.smoothed->GetPointCount());
    EXPECT_EQ(3u, record.input->GetPointCount());
    record.DeletePoint(9);
    EXPECT_EQ(3u, record.smoothed->GetPointCount());
}

// ---- template operations ----

TEST_F(FreehandTest, TemplateMovesScalesAndPlaces)
{
    PenProperties record = PenWith({{10, 10}, {50, 30}});
    record.width = 10;
    PenStroke pen(record);
    pen.MoveBy(3, 4, 0, 0, nullptr);
    EXPECT_EQ(7, pen.GetProperties().smoothed->First()->position.x);
    EXPECT_EQ(26, pen.GetProperties().input->Last()->position.y);

    pen.ScaleBy(2, 4, false);
    EXPECT_EQ(30.0f, pen.GetProperties().width);
    record.width = 200;
    PenStroke wide(record);
    wide.ScaleBy(2, 4, false);
    EXPECT_EQ(500.0f, wide.GetProperties().width);
    record.width = 2;
    record.spacingFactor = 5; // as the crayon's record has it
    PenStroke narrow(record);
    narrow.ScaleBy(1, 1, false);
    EXPECT_EQ(5.0f, narrow.GetProperties().width);

    PenStroke placed(PenWith({{10, 10}, {50, 30}}));
    placed.SetPosition(100, 50, false, false);
    const LRectF box = placed.GetProperties().GetPathBounds(1.0f);
    EXPECT_NEAR(100, box.left, 1e-3);
    EXPECT_NEAR(50, box.top, 1e-3);

    PenStroke none{PenProperties()};
    none.SetPosition(5, 5, false, false);
    EXPECT_EQ(nullptr, none.GetProperties().smoothed);
}

TEST_F(FreehandTest, BoundsGrowByTheGlow)
{
    PenProperties record = PenWith({{0, 0}, {100, 0}});
    record.width = 8;
    GlowStyle outer;
    outer.size = 5;
    record.SetSecond(&outer);
    LRectF bounds{};
    PenStroke(record).GetBounds(bounds);
    const LRectF path = record.GetPathBounds(8);
    EXPECT_NEAR(path.left - 14, bounds.left, 1e-3);
}

TEST_F(FreehandTest, EditToolTakesTheBoxBack)
{
    PenProperties record = PenWith({{0, 0}, {100, 50}});
    record.width = 6;
    const PaintValue fill = PaintValue::FromRgba(1, 2, 3, 255);
    record.SetFillPaint(&fill);
    PenStroke pen(record);
    UndoList undo;
    pen.SetUndoList(&undo);
    std::unique_ptr<Tool> tool(pen.CreateEditTool());
    auto* edit = dynamic_cast<StrokeEditTool*>(tool.get());
    ASSERT_TRUE(edit);
    EXPECT_EQ(6, edit->handleSize);
    EXPECT_FALSE(edit->closedOutline);
    EXPECT_EQ(2u, edit->anchors.GetPointCount());
    EXPECT_TRUE(edit->fillOutline);
    EXPECT_FALSE(pen.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_EQ(0u, undo.GetCount());

    edit->SetBox(0, 0, 300, 300, true);
    EXPECT_TRUE(pen.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_EQ(1u, undo.GetCount());

    StarElement star(record);
    std::unique_ptr<Tool> closed(star.CreateEditTool());
    EXPECT_TRUE(static_cast<StrokeEditTool*>(closed.get())->closedOutline);
}

// ---- chunk 2023 ----

std::string Sample(int32_t value)
{
    return Chunk(37, kChunkInt64, LE32(static_cast<uint32_t>(value)) + LE32(value < 0 ? 0xFFFFFFFFu : 0));
}

std::string PathChunk(const std::string& pressure)
{
    const std::string anchors = Point(1, 2) + Point(1, 2) + Point(3, 4) + Point(10, 20) + Point(9, 19) + Point(10, 20);
    return Container(kChunkFreehand, Container(12, Int(1000, 640) + Container(16, anchors) + pressure));
}

TEST_F(FreehandTest, PressureSamplesReadOnlyWhenWhole)
{
    struct Case {
        const char* name;
        std::string pressure;
        int32_t samples; // -1: none
    };
    const Case cases[] = {
            {"count 2, three samples, then another tag",
             Int(36, 2) + Int(38, 1024) + Sample(5) + Sample(6) + Sample(7) + Int(40, 0), 2},
            {"count 3, three samples, then another tag",
             Int(36, 3) + Int(38, 1024) + Sample(5) + Sample(6) + Sample(7) + Int(40, 0), -1},
            {"maximum before count", Int(38, 1024) + Int(36, 2) + Sample(5) + Sample(6), -1},
            {"count beyond the samples", Int(36, 0x7FFFFFFF) + Int(38, 1) + Sample(5), -1},
            {"count 2^31", Int(36, static_cast<int32_t>(0x80000000u)) + Int(38, 1) + Sample(5), -1},
            {"count 0", Int(36, 0) + Int(38, 7), 0},
            {"short sample", Int(36, 1) + Int(38, 7) + Chunk(37, kChunkInt32, LE32(3)), -1},
    };
    for (const Case& c : cases) {
        PenStroke pen{PenProperties()};
        EXPECT_EQ(0, LoadElement(pen, ElementStream(PathChunk(Container(35, c.pressure)) + Float(1008, 4)))) << c.name;
        const PenProperties record = pen.GetProperties();
        ASSERT_TRUE(record.smoothed) << c.name;
        EXPECT_EQ(2u, record.smoothed->GetPointCount()) << c.name;
        EXPECT_EQ(4.0f, record.width) << c.name; // the element reads on either way
        if (c.samples < 0) {
            EXPECT_EQ(nullptr, record.smoothed->pressure) << c.name;
            continue;
        }
        ASSERT_TRUE(record.smoothed->pressure) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(c.samples), record.smoothed->pressure->count) << c.name;
        if (c.samples == 2) {
            EXPECT_EQ(5, record.smoothed->pressure->values[0]);
            EXPECT_EQ(6, record.smoothed->pressure->values[1]);
            EXPECT_EQ(1024, record.smoothed->pressure->maximum);
        }
    }
}

TEST_F(FreehandTest, AnchorsOfTheCurrentAndTheOlderForm)
{
    PenStroke pen{PenProperties()};
    ASSERT_EQ(0, LoadElement(pen, ElementStream(PathChunk(""))));
    PenProperties record = pen.GetProperties();
    ASSERT_EQ(2u, record.smoothed->GetPointCount());
    const PathPoint* first = record.smoothed->First();
    EXPECT_EQ(3, first->outgoing.x);
    EXPECT_EQ(9, first->Next()->incoming.x);
    EXPECT_EQ(640u, record.smoothed->referenceWidth);
    EXPECT_TRUE(SamePoints(*record.smoothed, *record.input));

    // Chunk 13: one point per anchor; a kind before any anchor is ignored.
    const std::string old =
            Container(kChunkFreehand, Container(12, Container(13, Point(1, 1) + Point(2, 2) + Point(3, 3))));
    ASSERT_EQ(0, LoadElement(pen, ElementStream(old)));
    record = pen.GetProperties();
    ASSERT_EQ(3u, record.smoothed->GetPointCount());
    EXPECT_EQ(2, record.smoothed->GetPointAt(1)->incoming.x);

    const std::string single = Container(kChunkFreehand, Container(12, Container(16, Int(2082, 1) + Point(5, 6))));
    ASSERT_EQ(0, LoadElement(pen, ElementStream(single)));
    record = pen.GetProperties();
    ASSERT_EQ(1u, record.smoothed->GetPointCount());
    EXPECT_EQ(0, record.smoothed->First()->kind);
    EXPECT_EQ(6, record.smoothed->First()->outgoing.y);

    // Without 2047 the element is visible; without 2088 it keeps its name.
    EXPECT_TRUE(pen.visible);
    EXPECT_STREQ(L"Pen Stroke", pen.name);
}

TEST_F(FreehandTest, StopBetweenAnchorsClosesEveryChunk)
{
    PenStroke pen(PenWith(kWave));
    StoppedContext stopped;
    int status = -1;
    const std::string stream = SaveElement(pen, &status, &stopped);
    EXPECT_EQ(1, status);
    // The stream still reads: every chunk was closed.
    PenStroke read{PenProperties()};
    EXPECT_EQ(0, LoadElement(read, stream));
}

// ---- pen ----

TEST_F(FreehandTest, PenSavesAndReadsBackWithFillGradientAndPressure)
{
    PenProperties record = PenWith(kWave);
    const int32_t samples[6] = {10, 20, 30, 40, 50, 60};
    record.smoothed->SetPressureSamples(samples, 6, 1024);
    record.penType = kPenCalligraphy2;
    record.width = 7.5f;
    record.lineJoin = 0;
    record.lineStyle = 3;
    record.lineCaps = 1;
    record.fillClip = 0;
    record.seed = 1234;
    record.smoothing = 0.5f;
    record.flippedVertically = 1;
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0x0000FF, 255}, LColor{0x00FF00, 128});
    const PaintValue fill = PaintValue::FromGradient(gradient);
    record.SetFillPaint(&fill);
    record.stroke = PaintValue::FromRgba(9, 8, 7, 200);
    ShadowStyle shadow;
    shadow.blur = 33;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(2.5f);
    GlowStyle glow;
    glow.size = 4;
    record.SetFirst(&glow);
    record.SetSecond(&glow);
    record.blendMode = 6;

    for (const wchar_t* key : {kPenStrokeTypeKey, kStarTypeKey, kBubbleTypeKey, kPolylineTypeKey}) {
        std::unique_ptr<Element> element(CreateElementFromTypeKey(key));
        ASSERT_TRUE(element);
        auto* pen = static_cast<PenStroke*>(element.get());
        pen->ApplyStyleFrom(record, false, nullptr); // the style only: paths stay empty
        pen->SetName(L"Inked");
        std::unique_ptr<PenStroke> original(static_cast<PenStroke*>(pen->Clone()));
        EXPECT_STREQ(key, original->GetTypeKey());
        int status = -1;
        PenStroke source(record);
        const std::string stream = SaveElement(source, &status);
        EXPECT_EQ(0, status);
        ASSERT_EQ(0, LoadElement(*pen, stream));
        const PenProperties read = pen->GetProperties();
        EXPECT_EQ(kPenCalligraphy2, read.penType);
        EXPECT_EQ(7.5f, read.width);
        EXPECT_EQ(0, read.lineJoin);
        EXPECT_EQ(3, read.lineStyle);
        EXPECT_EQ(1, read.lineCaps);
        EXPECT_EQ(1, read.fillClip); // not stored
        EXPECT_EQ(1234u, read.seed);
        EXPECT_EQ(0.5f, read.smoothing);
        EXPECT_EQ(1, read.flippedVertically);
        EXPECT_EQ(6, read.blendMode);
        ASSERT_TRUE(read.fill);
        EXPECT_TRUE(read.fill->IsGradient());
        EXPECT_EQ(200, read.stroke.alpha);
        ASSERT_TRUE(read.shadow);
        EXPECT_EQ(33, read.shadow->blur);
        EXPECT_EQ(2.5f, read.Get());
        EXPECT_TRUE(read.first && read.second);
        ASSERT_TRUE(read.smoothed);
        EXPECT_TRUE(SamePoints(*record.smoothed, *read.smoothed));
        ASSERT_TRUE(read.smoothed->pressure);
        EXPECT_EQ(6u, read.smoothed->pressure->count);
        EXPECT_EQ(60, read.smoothed->pressure->values[5]);
        EXPECT_STREQ(L"Pen Stroke", pen->name); // the saved element's name
    }
}

TEST_F(FreehandTest, PenDrawingSequence)
{
    PenProperties record = PenWith(kWave);
    record.width = 6;
    const PaintValue fill = PaintValue::FromRgba(255, 0, 0, 255);
    record.SetFillPaint(&fill);
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(3);
    PenStroke pen(record);
    ElementRecordingTarget svg;
    svg.textDocument = true;
    int status = -1;
    EXPECT_EQ(0, pen.DrawVector(&status, nullptr, &svg));
    const std::vector<std::string> expected = {"BeginEraseClip",
                                               "CastFreehandShadow",
                                               "CastFreehandShadow",
                                               "FillFreehandShape",
                                               "SetNodeAttribute id=shadowsource  1",
                                               "BevelFreehandFill",
                                               "DrawFreehandStroke k0 w6 s0 a255 seed0",
                                               "SetNodeAttribute id=shadowsource  2",
                                               "SetNodeAttribute qib:penfill=rgba(255,0,0,255)  1",
                                               "SetNodeAttribute qib:shadow=15,5,5,0  1",
                                               "SetNodeAttribute qib:shadow-color=rgba(0,0,0,191)  1",
                                               "SetNodeAttribute qib:bevel=3.000000  1",
                                               "BevelFreehandStroke",
                                               "EndEraseClip"};
    EXPECT_EQ(expected, svg.calls);

    // A stroke of alpha 0: no stroke and no stroke bevel.
    record.stroke.alpha = 0;
    PenStroke invisible(record);
    ElementRecordingTarget raster;
    EXPECT_EQ(0, invisible.DrawVector(&status, nullptr, &raster));
    for (const std::string& call : raster.calls) {
        EXPECT_EQ(std::string::npos, call.find("DrawFreehandStroke"));
        EXPECT_EQ(std::string::npos, call.find("BevelFreehandStroke"));
    }
}

TEST_F(FreehandTest, PenPlainnessAndBlendMode)
{
    EXPECT_TRUE(PenStroke(PenWith(kWave)).IsPlain());
    PenProperties calligraphy = PenWith(kWave);
    calligraphy.penType = kPenCalligraphy1;
    EXPECT_FALSE(PenStroke(calligraphy).IsPlain());
    EXPECT_FALSE(PenStroke(PenWith({{1, 1}})).IsPlain());
    PenProperties pressed = PenWith(kWave);
    const int32_t samples[6] = {};
    pressed.smoothed->SetPressureSamples(samples, 6, 1);
    EXPECT_FALSE(PenStroke(pressed).IsPlain());

    PenStroke pen(PenWith(kWave));
    EXPECT_FALSE(pen.SetBlendMode(11, false, nullptr));
    EXPECT_EQ(0, pen.GetBlendMode());
    EXPECT_TRUE(pen.SetBlendMode(2, false, nullptr));
    EXPECT_EQ(2, pen.GetBlendMode());
}

TEST_F(FreehandTest, ShapeOutlinesKeepTheirKinds)
{
    const PenProperties record = PenWith({{0, 0}, {10, 0}, {5, 8}, {0, 0}}, 0.25f);
    StarElement star(record);
    std::unique_ptr<Element> clone(star.Clone());
    EXPECT_STREQ(L"star", clone->GetTypeKey());
    EXPECT_EQ(ElementTypeId::Star, clone->GetTypeId());
    EXPECT_STREQ(L"Star Element", clone->name);
    EXPECT_TRUE(SamePoints(*record.smoothed, *static_cast<StarElement*>(clone.get())->GetProperties().smoothed));
    EXPECT_STREQ(L"Bubble Element", BubbleElement(record).name);
    EXPECT_EQ(ElementTypeId::Polyline, PolylineElement(record).GetTypeId());

    // A drawn pen path is thinned and smoothed; a shape's record is kept as built.
    PenProperties style;
    style.smoothing = 0.25f;
    PenStroke drawn(style, MakePath(kWave));
    EXPECT_EQ(6u, drawn.GetProperties().input->GetPointCount());
    EXPECT_TRUE(drawn.GetProperties().smoothed->First()->Next()->incoming.Differs(
            drawn.GetProperties().smoothed->First()->Next()->position));
}

} // namespace
