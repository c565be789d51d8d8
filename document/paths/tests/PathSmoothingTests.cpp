// The thinning and curve fitting of freehand paths: the anchors and segments a given input must give.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/paths/PathSmoothing.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

void FillSmoothingPath(EditablePath& path, std::initializer_list<LPointF> points)
{
    for (const LPointF& at : points)
        path.AddPoint(PathPoint::NewAt(at), false, false);
}

} // namespace

TEST(PathSmoothing, ThinningAndFittingGiveTheAgreedAnchorsAndSegments)
{
    // Five anchors 1 apart on a line at amount 1: the second and third go (closer than 3), the last
    // two stay; amount 0 removes nothing.
    EditablePath line(100, 100);
    FillSmoothingPath(line, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EditablePath untouched(line);
    SimplifyPathPoints(untouched, 0.0f);
    EXPECT_EQ(5u, untouched.GetPointCount());
    SimplifyPathPoints(line, 1.0f);
    ASSERT_EQ(3u, line.GetPointCount());
    EXPECT_EQ(0.0f, line.First()->position.x);
    EXPECT_EQ(3.0f, line.First()->Next()->position.x);
    EXPECT_EQ(4.0f, line.Last()->position.x);

    // A(0,0), B(10,0), C(20,0): one segment from A to B with a zero start tangent and T1 = (C - A) / 2.
    EditablePath three(100, 100);
    FillSmoothingPath(three, {{0, 0}, {10, 0}, {20, 0}});
    LList segments;
    ASSERT_TRUE(BuildSmoothSegments(three, segments));
    ASSERT_EQ(1u, segments.GetCount());
    const auto* segment = static_cast<PowerSegment*>(segments.head);
    EXPECT_DOUBLE_EQ(0.0, segment->xa);
    EXPECT_DOUBLE_EQ(0.0, segment->xb);
    EXPECT_DOUBLE_EQ(20.0, segment->xc);
    EXPECT_DOUBLE_EQ(-10.0, segment->xd);
    EXPECT_DOUBLE_EQ(0.0, segment->yc);
    EXPECT_DOUBLE_EQ(10.0, segment->xa + segment->xb + segment->xc + segment->xd); // ends at B
    segments.FreeAll();
}
