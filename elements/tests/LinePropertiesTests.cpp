#include "document/paths/EditablePath.h"
#include "elements/LineProperties.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

namespace {

const bool kGdiplusLineProperties = RegisterGdiplusSession();

LineProperties SegmentLineProperties(LPointF start, LPointF end)
{
    LineProperties record;
    record.start = start;
    record.end = end;
    return record;
}

EraseStroke MakeEraseStrokeLineProperties()
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({1, 2}), false, false);
    centre.AddPoint(PathPoint::NewAt({3, 4}), false, false);
    return EraseStroke(centre, 2, 0, 0xFFFFFF, 255, nullptr, nullptr, false, false);
}

// Where the stroke's transform takes a point.
LPointF Mapped(const EraseStroke& stroke, LPointF point)
{
    stroke.transform.TransformPoint(point.x, point.y);
    return point;
}

} // namespace

TEST(LineProperties, PointSettersTurnTheEraseStrokesWithTheLine)
{
    // Turning the end a quarter about the start turns the strokes the same way about the start.
    LineProperties record = SegmentLineProperties({0, 0}, {10, 0});
    record.AddStroke(MakeEraseStrokeLineProperties());
    record.SetEndPoint(LPointF{0, 10});
    const LPointF turned = Mapped(*record.head, LPointF{10, 0});
    EXPECT_NEAR(0, turned.x, 1e-4);
    EXPECT_NEAR(10, turned.y, 1e-4);

    // Moving the start about the end the same way.
    LineProperties other = SegmentLineProperties({0, 0}, {10, 0});
    other.AddStroke(MakeEraseStrokeLineProperties());
    other.SetStartPoint(LPointF{10, -10});
    const LPointF moved = Mapped(*other.head, LPointF{0, 0});
    EXPECT_NEAR(10, moved.x, 1e-4);
    EXPECT_NEAR(-10, moved.y, 1e-4);

    // Copies are deep.
    LineProperties copy(record);
    ASSERT_TRUE(copy.head);
    EXPECT_NE(copy.head, record.head);
    EXPECT_TRUE(copy.end.Equals(record.end));
}

TEST(LineProperties, SetPointsFitsTheStrokesToTheNewBox)
{
    LineProperties record = SegmentLineProperties({0, 0}, {10, 20});
    record.AddStroke(MakeEraseStrokeLineProperties());
    record.SetPoints(LPointF{0, 0}, LPointF{20, 40});
    EXPECT_TRUE(record.end.Equals(LPointF{20, 40}));
    const LPointF corner = Mapped(*record.head, LPointF{10, 20});
    EXPECT_NEAR(20, corner.x, 1e-3);
    EXPECT_NEAR(40, corner.y, 1e-3);
}

TEST(LineProperties, ScalingAStraightLineKeepsTheStrokesFinite)
{
    // The box of a horizontal line has no height: that axis is not scaled.
    LineProperties record = SegmentLineProperties({0, 5}, {10, 5});
    record.AddStroke(MakeEraseStrokeLineProperties());
    record.SetPoints(LPointF{0, 5}, LPointF{30, 5});
    const LPointF mapped = Mapped(*record.head, LPointF{10, 7});
    EXPECT_NEAR(30, mapped.x, 1e-3);
    EXPECT_NEAR(7, mapped.y, 1e-3);
}
