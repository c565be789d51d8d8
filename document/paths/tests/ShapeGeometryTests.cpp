#include "document/paths/EditablePath.h"
#include "document/records/ShadowMargin.h"
#include "document/paths/LineDashPattern.h"
#include "document/paths/RectangleGeometry.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const bool kGdiplusShapeGeometry = RegisterGdiplusSession();

struct Anchor {
    LPointF position, incoming, outgoing;
};

std::vector<Anchor> Anchors(const EditablePath& path)
{
    std::vector<Anchor> anchors;
    for (const PathPoint* p = path.First(); p; p = static_cast<const PathPoint*>(p->next))
        anchors.push_back({p->position, p->incoming, p->outgoing});
    return anchors;
}

std::vector<float> DashArray(const LPenStyle& style)
{
    return std::vector<float>(style.dashArray, style.dashArray + style.dashCount);
}

} // namespace

TEST(LineDashPattern, PatternedStylesAndTheRest)
{
    struct Case {
        int style;
        bool patterned;
        std::vector<float> pattern;
    } cases[] = {
            {6, true, {4, 1, 4, 1}},
            {7, true, {2, 1, 4, 1}},
            {8, true, {0.5f, 1, 0.5f, 1}},
            {9, true, {0.25f, 0.25f, 0.25f, 0.25f}},
            {10, true, {0.25f, 1, 0.25f, 1}},
            {0, false, {}},
            {4, false, {}},
            {5, false, {}},
            {11, false, {}},
            {-1, false, {}},
    };
    for (const Case& c : cases) {
        float pattern[kLineDashPatternLength] = {-7, -7, -7, -7};
        ASSERT_EQ(c.patterned, GetLineDashPattern(c.style, pattern)) << c.style;
        if (c.patterned) {
            EXPECT_EQ(c.pattern, std::vector<float>(pattern, pattern + 4)) << c.style;
        } else {
            EXPECT_EQ((std::vector<float>{-7, -7, -7, -7}), std::vector<float>(pattern, pattern + 4)) << c.style;
        }
    }
}

TEST(LineDashPattern, TargetPensAndStyledPathPens)
{
    // A target's pen: the library's styles as they are, patterns as custom dashes, style 5 refused.
    LPenStyle pen;
    ASSERT_TRUE(ApplyLineDashToPen(7, pen));
    EXPECT_EQ(LPenStyle::DashCustom, pen.dashStyle);
    EXPECT_EQ((std::vector<float>{2, 1, 4, 1}), DashArray(pen));
    ASSERT_TRUE(ApplyLineDashToPen(3, pen));
    EXPECT_EQ(LPenStyle::DashDashDot, pen.dashStyle);
    EXPECT_EQ(0u, pen.dashCount);
    EXPECT_FALSE(ApplyLineDashToPen(5, pen));
    EXPECT_FALSE(ApplyLineDashToPen(12, pen));
    EXPECT_EQ(LPenStyle::DashDashDot, pen.dashStyle);

    // A styled path keeps 5 as the custom style without a pattern and draws unknown styles solid.
    struct Case {
        int style;
        int expectedStyle;
        uint32_t dashes;
    } cases[] = {{0, 0, 0}, {2, 2, 0}, {5, 5, 0}, {6, 5, 4}, {10, 5, 4}, {11, 0, 0}, {40, 0, 0}};
    for (const Case& c : cases) {
        LPenStyle style;
        SetStyledLineDash(9, style); // an earlier pattern must not survive
        SetStyledLineDash(c.style, style);
        EXPECT_EQ(c.expectedStyle, style.dashStyle) << c.style;
        EXPECT_EQ(c.dashes, style.dashCount) << c.style;
    }
}

TEST(RectangleGeometry, CornerRadiusIsLimitedByTheBox)
{
    struct Case {
        LRectF box;
        float radius;
        float expected;
    } cases[] = {
            {{0, 0, 100, 40}, 30, 20}, {{0, 0, 100, 40}, 10, 10}, {{0, 0, 40, 100}, 30, 20},
            {{0, 0, 100, 40}, 0, 0},   {{0, 0, 100, 40}, -5, 0},  {{10, 10, 10, 50}, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, EffectiveCornerRadius(c.box, c.radius)) << c.radius;
}

TEST(RectangleGeometry, SquareOutlineConvertsToFiveCornerAnchors)
{
    LGdipPath outline;
    AddRectangleOutline(outline, LRectF{10, 20, 110, 60}, 0);
    std::unique_ptr<EditablePath> path(EditablePathFromGdipPath(outline, 640, 480));
    ASSERT_TRUE(path);
    EXPECT_EQ(640u, path->referenceWidth);
    EXPECT_EQ(480u, path->referenceHeight);
    const std::vector<Anchor> anchors = Anchors(*path);
    const LPointF expected[] = {{10, 20}, {110, 20}, {110, 60}, {10, 60}, {10, 20}};
    ASSERT_EQ(5u, anchors.size());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(anchors[i].position.Equals(expected[i])) << i;
        EXPECT_TRUE(anchors[i].incoming.Equals(expected[i])) << i;
        EXPECT_TRUE(anchors[i].outgoing.Equals(expected[i])) << i;
    }
}

TEST(RectangleGeometry, RoundedOutlineConvertsWithTheLimitedRadius)
{
    // 100 by 40 with radius 30 is drawn and converted with radius 20.
    LGdipPath outline;
    AddRectangleOutline(outline, LRectF{0, 0, 100, 40}, 30);
    std::unique_ptr<EditablePath> path(EditablePathFromGdipPath(outline, 100, 40));
    ASSERT_TRUE(path);
    const std::vector<Anchor> anchors = Anchors(*path);
    // The sides 40 - 2 x 20 long vanish: two straight sides and four quarter arcs, back to the start.
    ASSERT_EQ(7u, anchors.size());
    EXPECT_NEAR(20, anchors[6].position.x, 1e-3);
    EXPECT_NEAR(0, anchors[6].position.y, 1e-3);
    EXPECT_NEAR(20, anchors[0].position.x, 1e-3);
    EXPECT_NEAR(0, anchors[0].position.y, 1e-3);
    EXPECT_NEAR(80, anchors[1].position.x, 1e-3);
    // The corner arc ends on the right side 20 below the top; its controls lead out of the previous
    // anchor along the top and into the arc's end down the side.
    EXPECT_NEAR(100, anchors[2].position.x, 1e-3);
    EXPECT_NEAR(20, anchors[2].position.y, 1e-3);
    EXPECT_NEAR(0, anchors[1].outgoing.y, 1e-3);
    EXPECT_GT(anchors[1].outgoing.x, 80);
    EXPECT_NEAR(100, anchors[2].incoming.x, 1e-3);
    EXPECT_LT(anchors[2].incoming.y, 20);
    for (const Anchor& a : anchors) {
        EXPECT_GE(a.position.x, -1e-3);
        EXPECT_LE(a.position.x, 100 + 1e-3);
        EXPECT_GE(a.position.y, -1e-3);
        EXPECT_LE(a.position.y, 40 + 1e-3);
    }
}

TEST(RectangleGeometry, RotationTurnsAboutTheGivenCentre)
{
    LGdipPath outline;
    AddRectangleOutline(outline, LRectF{0, 0, 20, 10}, 0);
    RotatePathAbout(outline, 90, 10, 5);
    std::unique_ptr<EditablePath> path(EditablePathFromGdipPath(outline, 0, 0));
    ASSERT_TRUE(path);
    const std::vector<Anchor> anchors = Anchors(*path);
    ASSERT_EQ(5u, anchors.size());
    // Clockwise on the canvas: the top-left corner goes to the top-right of the turned box.
    EXPECT_NEAR(15, anchors[0].position.x, 1e-4);
    EXPECT_NEAR(-5, anchors[0].position.y, 1e-4);
    EXPECT_NEAR(15, anchors[1].position.x, 1e-4);
    EXPECT_NEAR(15, anchors[1].position.y, 1e-4);
}

TEST(ShadowMargin, ReachOfTheShadowBeyondTheBox)
{
    struct Case {
        const char* name;
        int32_t size, offsetX, offsetY;
        uint32_t blur;
        float strokeWidth;
        LRectF box;
        float expected;
    } cases[] = {
            // blur 100 x 15 x 0.0025 = 3.75 -> 4: 5 offset + 1 half stroke + 8 on the left and top.
            {"default", 0, 5, 5, 15, 1, {0, 0, 100, 100}, 14},
            // No stroke, no offset, blur 1: the shadow box 106 wide, moved 2 left, passes the right by 4.
            {"bare", 0, 0, 0, 0, 0, {0, 0, 100, 100}, 4},
            // No offset, blur 1: the shadow box 100 + 2 x 2 + 6 wide, moved 1 + 2 left, passes the right by 7.
            {"centred", 0, 0, 0, 0, 2, {0, 0, 100, 100}, 7},
            // Grown by half: 150 + 6 wide, moved 25 + 0 + 2 left: 156 - 27 - 100 = 29 past the right.
            {"grown", 50, 0, 0, 1, 0, {0, 0, 100, 100}, 29},
            // Shrunk to nothing, what is left of it lies inside the box.
            {"shrunk", -100, 0, 0, 1, 0, {0, 0, 100, 100}, 0},
    };
    for (const Case& c : cases) {
        ShadowStyle shadow;
        shadow.size = c.size;
        shadow.offsetX = c.offsetX;
        shadow.offsetY = c.offsetY;
        shadow.blur = c.blur;
        EXPECT_FLOAT_EQ(c.expected,
                        ShadowMargin(shadow, c.strokeWidth, c.box.left, c.box.top, c.box.right, c.box.bottom))
                << c.name;
    }
}
