#include "document/drawing/DrawingRecords.h"
#include "document/bases/ElementFactory.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/records/PropertyRecords.h"
#include "elements/LineElement.h"
#include "elements/ShapeElementKinds.h"
#include "elements/tests/ElementRecordingTarget.h"
#include "elements/tests/ElementStreams.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace element_streams;

namespace {

const bool kGdiplusLineElement = RegisterGdiplusSession();

LineProperties Segment(LPointF start, LPointF end, float width = 1.0f)
{
    LineProperties record;
    record.start = start;
    record.end = end;
    record.strokeWidth = width;
    return record;
}

EraseStroke MakeEraseStrokeLineElement()
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({1, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({3, 4}), false, false);
    return EraseStroke(centre, 2, 0, 0xFFFFFF, 255, nullptr, nullptr, false, false);
}

} // namespace

TEST(LineElement, KindRecordDefaultsAndWhatItRefuses)
{
    InstallShapeElementKinds();
    std::unique_ptr<Element> element(CreateElementFromTypeKey(L"line"));
    ASSERT_TRUE(element);
    EXPECT_STREQ(L"line", element->GetTypeKey());
    EXPECT_STREQ(L"Line", element->GetDisplayName());
    EXPECT_EQ(ElementTypeId::Line, element->GetTypeId());
    EXPECT_TRUE(element->IsPlain());
    EXPECT_FALSE(element->NeedsRasterCache());
    EXPECT_EQ(0, element->GetBlendMode());
    for (int mode : {0, 1, 4, 11})
        EXPECT_FALSE(element->SetBlendMode(mode, false, nullptr)) << mode;
    float width = 0;
    uint32_t colour = 0;
    EXPECT_EQ(nullptr, element->ConvertToPath(100, 100, &width, &colour));
    std::unique_ptr<Element> clone(element->Clone());
    ASSERT_TRUE(clone);
    EXPECT_STREQ(L"line", clone->GetTypeKey());

    const LineProperties defaults;
    EXPECT_EQ(1.0f, defaults.strokeWidth);
    EXPECT_EQ((LColor{0, 255}), defaults.stroke.GetColour());
    EXPECT_EQ(0, defaults.dashStyle);
    EXPECT_EQ(0, defaults.startCap);
    EXPECT_EQ(0, defaults.endCap);
}

TEST(LineElement, BoundsOfPointsSegmentsAndCaps)
{
    struct Case {
        const char* name;
        LPointF start, end;
        float width;
        int startCap, endCap;
        LRectF expected;
    } cases[] = {
            {"a point of width 6", {10, 10}, {10, 10}, 6, 0, 0, {7, 7, 13, 13}},
            {"a horizontal segment", {0, 0}, {10, 0}, 2, 0, 0, {0, -1, 10, 1}},
            // The arrow at the end points right, its tip at (12, 0).
            {"an arrow at the end", {0, 0}, {10, 0}, 2, 0, 4, {0, -2, 12, 2}},
            // The arrow at the start points left.
            {"an arrow at the start", {0, 0}, {10, 0}, 2, 4, 0, {-2, -2, 10, 2}},
            {"a circle at the start", {0, 0}, {10, 0}, 2, 5, 0, {-2, -2, 10, 2}},
            {"pen caps add no figure", {0, 0}, {10, 0}, 2, 2, 3, {0, -1, 10, 1}},
    };
    for (const Case& c : cases) {
        LineProperties record = Segment(c.start, c.end, c.width);
        record.startCap = c.startCap;
        record.endCap = c.endCap;
        LRectF bounds{};
        LineElement(record).GetBounds(bounds);
        EXPECT_NEAR(c.expected.left, bounds.left, 1e-3) << c.name;
        EXPECT_NEAR(c.expected.top, bounds.top, 1e-3) << c.name;
        EXPECT_NEAR(c.expected.right, bounds.right, 1e-3) << c.name;
        EXPECT_NEAR(c.expected.bottom, bounds.bottom, 1e-3) << c.name;
    }
}

TEST(LineElement, MovesScalesAndPositionsBothPoints)
{
    LineElement element(Segment({10, 10}, {30, 20}, 1.5f));
    UndoList list;
    element.MoveBy(5, -5, 0, 0, &list);
    LineProperties record = element.GetProperties();
    EXPECT_TRUE(record.start.Equals(LPointF{5, 15}));
    EXPECT_TRUE(record.end.Equals(LPointF{25, 25}));
    EXPECT_EQ(1u, list.GetCount());

    element.SetPosition(0, 0, false, false);
    record = element.GetProperties();
    EXPECT_TRUE(record.start.Equals(LPointF{0, 0}));
    EXPECT_TRUE(record.end.Equals(LPointF{20, 10}));
    element.SetPosition(1, 2, true, false);
    EXPECT_TRUE(element.GetProperties().end.Equals(LPointF{21, 12}));

    // The width scales with the mean factor and is held at 1.
    element.ScaleBy(0.5f, 0.5f, false);
    record = element.GetProperties();
    EXPECT_EQ(1.0f, record.strokeWidth);
    EXPECT_TRUE(record.start.Equals(LPointF{0.5f, 1}));
    EXPECT_TRUE(record.end.Equals(LPointF{10.5f, 6}));

    list.Undo();
    EXPECT_TRUE(element.GetProperties().start.Equals(LPointF{10, 10}));
}

TEST(LineElement, DrawsThroughTheTargetsLineOperation)
{
    LineProperties record = Segment({0, 0}, {10, 0}, 2);
    record.startCap = 5;
    record.endCap = 4;
    record.dashStyle = 7;
    record.stroke = PaintValue::FromRgba(0, 0, 0, 90);
    LineElement element(record);
    ElementRecordingTarget target;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    EXPECT_EQ((std::vector<std::string>{"DrawLine w2 a90 caps5,4 dash7 0,0 10,0"}), target.calls);

    // Style 5 has no pattern: the target refuses it and the status says so.
    record.dashStyle = 5;
    LineElement custom(record);
    ElementRecordingTarget refusing;
    EXPECT_EQ(2, custom.DrawVector(&status, nullptr, &refusing));
    EXPECT_EQ(2, status);

    // With erase strokes: shifted on a tile, and inside an erasable group on the SVG target.
    record.dashStyle = 0;
    record.startCap = record.endCap = 0;
    record.AddStroke(MakeEraseStrokeLineElement());
    LineElement erased(record);
    ElementRecordingTarget svgTile;
    svgTile.elementTile = true;
    svgTile.textDocument = true;
    EXPECT_EQ(0, erased.DrawVector(&status, nullptr, &svgTile));
    EXPECT_EQ((std::vector<std::string>{"BeginErasableGroup", "DrawLine w2 a90 caps0,0 dash0 0,1 10,1",
                                        "EndErasableGroup"}),
              svgTile.calls);
}

TEST(LineElement, StyledPathsCarryPointsCapsAndDashes)
{
    struct Case {
        int dash;
        int penDash;
        uint32_t dashCount;
    } cases[] = {{0, 0, 0}, {3, 3, 0}, {5, 5, 0}, {7, 5, 4}, {14, 0, 0}};
    for (const Case& c : cases) {
        LineProperties record = Segment({1, 2}, {3, 4}, 5);
        record.startCap = 2;
        record.endCap = 4;
        record.dashStyle = c.dash;
        StyledPath styled;
        LineElement(record).FillStyledPath(&styled);
        EXPECT_FALSE(styled.outline.HasPoints()) << c.dash;
        ASSERT_TRUE(styled.lineStart && styled.lineEnd && styled.startCap && styled.endCap && styled.penStyle);
        EXPECT_TRUE(styled.lineStart->Equals(LPointF{1, 2}));
        EXPECT_TRUE(styled.lineEnd->Equals(LPointF{3, 4}));
        EXPECT_EQ(2, *styled.startCap);
        EXPECT_EQ(4, *styled.endCap);
        EXPECT_EQ(5.0f, styled.strokeWidth);
        EXPECT_EQ(c.penDash, styled.penStyle->dashStyle) << c.dash;
        EXPECT_EQ(c.dashCount, styled.penStyle->dashCount) << c.dash;
    }
    std::unique_ptr<StyledPath> preview(BuildLineStylePreview(Segment({0, 0}, {1, 1})));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->outline.HasPoints());
}

TEST(LineElement, StylesAreTakenWithoutThePoints)
{
    LineProperties style = Segment({50, 50}, {60, 60}, 8);
    style.startCap = 4;
    style.endCap = 7;
    style.dashStyle = 9;
    style.stroke = PaintValue::FromRgba(1, 2, 3, 4);
    LineElement element(Segment({0, 0}, {1, 1}));
    UndoList list;
    element.ApplyStyleFrom(style, true, &list);
    const LineProperties record = element.GetProperties();
    EXPECT_TRUE(record.start.Equals(LPointF{0, 0}));
    EXPECT_EQ(8.0f, record.strokeWidth);
    EXPECT_EQ(4, record.startCap);
    EXPECT_EQ(7, record.endCap);
    EXPECT_EQ(9, record.dashStyle);
    EXPECT_EQ((LColor{0x030201, 4}), record.stroke.GetColour());
    EXPECT_EQ(1u, list.GetCount());
}

TEST(LineElement, SavesAndLoadsItsRecord)
{
    LineProperties record = Segment({1.5f, 2}, {30, -4}, 3);
    record.startCap = 6;
    record.endCap = 4;
    record.dashStyle = 8;
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 0}, LColor{0xFF, 255}, LColor{0xFF00, 255});
    record.stroke = PaintValue::FromGradient(gradient);
    record.AddStroke(MakeEraseStrokeLineElement());
    LineElement element(record);
    element.SetName(L"Arrow");
    int status = -1;
    const std::string stream = SaveElement(element, &status);
    EXPECT_EQ(0, status);

    LineElement read{LineProperties()};
    EXPECT_EQ(0, LoadElement(read, stream));
    const LineProperties back = read.GetProperties();
    EXPECT_STREQ(L"Arrow", read.GetDisplayName());
    EXPECT_TRUE(back.start.Equals(record.start));
    EXPECT_TRUE(back.end.Equals(record.end));
    EXPECT_EQ(3.0f, back.strokeWidth);
    EXPECT_EQ(6, back.startCap);
    EXPECT_EQ(4, back.endCap);
    EXPECT_EQ(8, back.dashStyle);
    EXPECT_TRUE(back.stroke.IsGradient());
    EXPECT_EQ(1u, back.GetCount());
    EXPECT_EQ(stream, SaveElement(read));
}

TEST(LineElement, LoadingTakesWidthsAsReadAndTheLastPointAsTheEnd)
{
    LineElement element{LineProperties()};
    EXPECT_EQ(0, LoadElement(element, ElementStream(Float(1008, 0.5f) + Point(1, 1) + Point(2, 2) + Int(5000, 1) +
                                                    Point(3, 3))));
    const LineProperties record = element.GetProperties();
    EXPECT_EQ(0.5f, record.strokeWidth);
    EXPECT_TRUE(record.start.Equals(LPointF{1, 1}));
    EXPECT_TRUE(record.end.Equals(LPointF{3, 3}));

    // A damaged width is held to what a line can be drawn with.
    struct Case {
        float stored;
        float read;
    } widths[] = {{3.7e19f, 500}, {-4, 0}, {std::nanf(""), 1}, {INFINITY, 1}};
    for (const Case& c : widths) {
        LineElement damaged{LineProperties()};
        EXPECT_EQ(0, LoadElement(damaged, ElementStream(Float(1008, c.stored) + Point(0, 0) + Point(10, 0))));
        EXPECT_EQ(c.read, damaged.GetProperties().strokeWidth) << c.stored;
        LRectF bounds{};
        damaged.GetBounds(bounds);
    }

    // Damaged points are measured and drawn without fault, whatever their caps: a non-finite
    // coordinate keeps its 0, a huge one is held within the records' range.
    for (float damaged : {std::nanf(""), INFINITY, 3e38f}) {
        LineElement element{LineProperties()};
        EXPECT_EQ(0, LoadElement(element,
                                 ElementStream(Int(2034, 5) + Int(2035, 4) + Point(damaged, 0) + Point(10, damaged))));
        const LineProperties read = element.GetProperties();
        const float held = std::isfinite(damaged) ? kMaxRecordMagnitude : 0.0f;
        EXPECT_TRUE(read.start.Equals(LPointF{held, 0})) << damaged;
        EXPECT_TRUE(read.end.Equals(LPointF{10, held})) << damaged;
        LRectF bounds{};
        element.GetBounds(bounds);
        EXPECT_TRUE(std::isfinite(bounds.left) && std::isfinite(bounds.bottom)) << damaged;
        ElementRecordingTarget target;
        int status = -1;
        element.DrawVector(&status, nullptr, &target);
    }

    StoppedContext stop;
    LineElement stopped{LineProperties()};
    EXPECT_EQ(1, LoadElement(stopped, ElementStream(Point(4, 4) + Point(5, 5)), &stop));
    EXPECT_TRUE(stopped.GetProperties().start.Equals(LPointF{0, 0}));
}

TEST(LineElement, EditedPointsAreTakenOnlyWhenTheyMoved)
{
    LineElement element(Segment({0, 0}, {10, 0}));
    UndoList list;
    EXPECT_FALSE(element.ApplyEditedPoints(LPointF{0, 0}, LPointF{10, 0}, true, &list));
    EXPECT_EQ(0u, list.GetCount());
    struct Case {
        LPointF start, end;
    } cases[] = {{{0, 0}, {20, 0}}, {{5, 5}, {20, 0}}, {{1, 1}, {2, 2}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(element.ApplyEditedPoints(c.start, c.end, true, &list));
        const LineProperties record = element.GetProperties();
        EXPECT_TRUE(record.start.Equals(c.start));
        EXPECT_TRUE(record.end.Equals(c.end));
    }
    EXPECT_EQ(3u, list.GetCount());
}
