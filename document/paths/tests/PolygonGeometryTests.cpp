#include "document/paths/PolygonGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<LPointF> Inset(const std::vector<LPointF>& corners, float width)
{
    LArray<LPointF> out;
    EXPECT_TRUE(InsetPolygonPoints(corners.data(), static_cast<uint32_t>(corners.size()), width, out));
    return std::vector<LPointF>(out.items, out.items + out.count);
}

// Distance of p from the line through a and b.
double LineDistance(LPointF p, LPointF a, LPointF b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs(dx * (a.y - p.y) - dy * (a.x - p.x)) / std::hypot(dx, dy);
}

} // namespace

TEST(InsetPolygon, SquareMovesEachCornerAlongItsBisectorAndStartsOneCornerLater)
{
    // Stroke 1.5: d = 0.5, each corner moves 0.5 / sin 45 degrees inwards.
    const std::vector<LPointF> square = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const std::vector<LPointF> expected = {{0, 0.29289f}, {-0.29289f, 0}, {0, -0.29289f}, {0.29289f, 0}};
    const std::vector<LPointF> inset = Inset(square, 1.5f);
    ASSERT_EQ(expected.size(), inset.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, inset[i].x, 1e-4) << i;
        EXPECT_NEAR(expected[i].y, inset[i].y, 1e-4) << i;
    }

    // The list form gives the same points.
    LArray<LPointF> corners, out;
    ASSERT_TRUE(corners.SetFrom(square.data(), 4));
    ASSERT_TRUE(InsetPolygonCorners(corners, 1.5f, out));
    ASSERT_EQ(4u, out.count);
    EXPECT_NEAR(0.29289f, out[0].y, 1e-4);
}

TEST(InsetPolygon, PentagonEdgesMoveInwardsByTheInsetDistance)
{
    // The corners of a five-sided polygon on (0, 0, 100, 100), last corner first, as the element keeps
    // them: every inset edge runs at d = (9 - 0.5) / 2 from its original edge, inside the box.
    std::vector<LPointF> corners;
    for (int i = 4; i >= 0; --i) {
        const double a = i * 6.2831855 / 5;
        corners.push_back({static_cast<float>(50 + 50 * std::sin(a)), static_cast<float>(50 + 50 * std::cos(a))});
    }
    const std::vector<LPointF> inset = Inset(corners, 9.0f);
    ASSERT_EQ(5u, inset.size());
    for (size_t j = 0; j < 5; ++j) {
        // Inset point (j + 1) belongs to corner j, inset point j to corner j - 1; both sit on the
        // original edge from corner j - 1 to corner j moved in by d.
        const LPointF a = corners[(j + 4) % 5], b = corners[j];
        EXPECT_NEAR(4.25, LineDistance(inset[(j + 1) % 5], a, b), 1e-3) << j;
        EXPECT_NEAR(4.25, LineDistance(inset[j], a, b), 1e-3) << j;
        EXPECT_LT(std::hypot(inset[j].x - 50.0, inset[j].y - 50.0), 50.0) << j;
    }
}

TEST(InsetPolygon, CornersWithoutAnAngleStayFinite)
{
    struct Case {
        const char* name;
        std::vector<LPointF> corners;
    } cases[] = {
            {"repeated corner", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}},
            {"spike", {{0, 0}, {10, 0}, {0, 0}, {0, 10}}},
            {"two points", {{0, 0}, {10, 0}}},
            {"one point", {{3, 4}}},
    };
    for (const Case& c : cases) {
        const std::vector<LPointF> inset = Inset(c.corners, 4.0f);
        ASSERT_EQ(c.corners.size(), inset.size()) << c.name;
        for (const LPointF& p : inset)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
    }
    EXPECT_TRUE(Inset({}, 4.0f).empty());
    LArray<LPointF> out;
    EXPECT_TRUE(InsetPolygonPoints(nullptr, 3, 2.0f, out));
    EXPECT_EQ(0u, out.count);
}
