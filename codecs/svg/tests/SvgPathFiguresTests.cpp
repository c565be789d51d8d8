#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathFigures.h"
#include "graphics/LGdipPath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

struct Step {
    int type; // LGdipPathIterator segment type: 0 start, 1 line, 3 Bezier, 128 close
    float x, y;
};

void Add(SvgPathItem& item, int32_t kind, std::initializer_list<float> values)
{
    ASSERT_TRUE(item.AddSegment(kind, values.size() ? values.begin() : nullptr, static_cast<int32_t>(values.size())));
}

std::vector<Step> Steps(const LGdipPath& path)
{
    std::vector<Step> steps;
    for (LGdipPathIterator it(&path); !it.AtEnd(); it.Next()) {
        const int type = it.GetSegmentType();
        const LPointF* points = it.CurrentPoints();
        const LPointF end = type == 3 ? points[2] : points[0];
        steps.push_back({type, end.x, end.y});
    }
    return steps;
}

void ExpectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].type, actual[i].type) << "step " << i;
        if (expected[i].type != 128) {
            EXPECT_NEAR(expected[i].x, actual[i].x, 1e-3) << "step " << i;
            EXPECT_NEAR(expected[i].y, actual[i].y, 1e-3) << "step " << i;
        }
    }
}

} // namespace

// Lines and curves run from the current point, relative kinds add it, a close returns to the figure's
// start and the next segment starts a figure there.
TEST(SvgPathFigures, SegmentsBecomeFigures)
{
    SvgPathItem item;
    Add(item, kSvgSegmentMove, {10, 10});
    Add(item, kSvgSegmentLine, {50, 10});
    Add(item, kSvgSegmentLine + 1, {0, 40}); // relative: to (50, 50)
    Add(item, kSvgSegmentClose, {});
    Add(item, kSvgSegmentLine, {30, 0});                    // from (10, 10)
    Add(item, kSvgSegmentCubic + 1, {0, 5, 10, 5, 10, 10}); // relative: ends at (40, 10)
    Add(item, kSvgSegmentQuadratic, {50, 0, 60, 10});       // ends at (60, 10)
    Add(item, kSvgSegmentMove + 1, {5, 5});                 // relative: (65, 15)
    Add(item, kSvgSegmentQuadratic + 1, {5, 0, 10, 10});    // ends at (75, 25)
    Add(item, kSvgSegmentLine, {1});                        // too few values: skipped
    LGdipPath path;
    path.AddCircle(0, 0, 5); // replaced
    BuildPathFromSegments(item, path);
    ExpectSteps(Steps(path), {{0, 10, 10},
                              {1, 50, 10},
                              {1, 50, 50},
                              {128, 0, 0},
                              {0, 10, 10},
                              {1, 30, 0},
                              {3, 40, 10},
                              {3, 60, 10},
                              {0, 65, 15},
                              {3, 75, 25}});
}

// An arc ending where it starts with no radii and no rotation adds nothing; a zero radius is a line; a
// half circle reaches its radius beyond the chord.
TEST(SvgPathFigures, ArcsByTheirRadii)
{
    SvgPathItem item;
    Add(item, kSvgSegmentMove, {0, 0});
    Add(item, kSvgSegmentArc, {0, 0, 0, 0, 0, 0, 0});
    LGdipPath path;
    BuildPathFromSegments(item, path);
    EXPECT_EQ(0, path.PointCount());

    Add(item, kSvgSegmentArc + 1, {0, 5, 0, 0, 0, 20, 0}); // relative, zero radius: a line to (20, 0)
    Add(item, kSvgSegmentArc, {10, 10, 0, 0, 1, 40, 0});   // half circle below the chord
    BuildPathFromSegments(item, path);
    const std::vector<Step> steps = Steps(path);
    ASSERT_GE(steps.size(), 3u);
    ExpectSteps({steps[0], steps[1]}, {{0, 0, 0}, {1, 20, 0}});
    EXPECT_NEAR(40, steps.back().x, 1e-3);
    EXPECT_NEAR(0, steps.back().y, 1e-3);
    LRectF bounds{};
    path.GetBoundsRect(bounds);
    EXPECT_NEAR(0, bounds.left, 1e-3);
    EXPECT_NEAR(40, bounds.right, 1e-3);
    EXPECT_NEAR(10, bounds.bottom - bounds.top, 0.05);
}
