#include "document/paths/EditablePath.h"
#include "document/paths/KnifeSplit.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const bool kGdiplusKnifeSplit = RegisterGdiplusSession();

EditablePath* NewKnifeCircle(float cx, float cy, float r)
{
    const float k = 0.5522847498f * r;
    auto* path = new EditablePath(640, 480);
    const LPointF at[5] = {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}, {cx + r, cy}};
    const LPointF in[5] = {{cx + r, cy - k}, {cx + k, cy + r}, {cx - r, cy + k}, {cx - k, cy - r}, {cx + r, cy - k}};
    const LPointF out[5] = {{cx + r, cy + k}, {cx - k, cy + r}, {cx - r, cy - k}, {cx + k, cy - r}, {cx + r, cy + k}};
    for (int i = 0; i < 5; ++i)
        path->AddPoint(PathPoint::NewWithHandles(at[i], in[i], out[i]), false, false);
    return path;
}

// A knife of straight strokes through the given points.
EditablePath* NewKnife(const std::vector<LPointF>& points)
{
    auto* path = new EditablePath(640, 480);
    for (const LPointF& p : points)
        path->AddPoint(PathPoint::NewAt(p), false, false);
    return path;
}

// The knife across the circle at height y, then (zigs > 0) a zigzag of that many strokes outside the
// circle across its own first stroke, ending outside.
std::vector<LPointF> AcrossWithZigzag(float y, int zigs)
{
    std::vector<LPointF> points = {{0, y}, {220, y}};
    for (int i = 0; i < zigs; ++i)
        points.push_back(LPointF{219.0f - static_cast<float>(i) * 0.015f, i % 2 ? y + 10.0f : y - 10.0f});
    return points;
}

double KnifePieceArea(const EditablePath& path)
{
    BezierPath segments;
    path.GetSegments(segments);
    double twice = 0.0;
    for (const BezierSegment* s = segments.First(); s; s = s->Next()) {
        LPointF a = s->start;
        for (int i = 1; i <= 64; ++i) {
            const LPointF b = s->PointAt(static_cast<float>(i) / 64.0f);
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
            a = b;
        }
    }
    return std::fabs(twice) / 2.0;
}

} // namespace

TEST(KnifeSplit, Cuts)
{
    struct Case {
        const char* name;
        std::vector<LPointF> knife;
        bool cut;
    } const cases[] = {
            {"straight across", AcrossWithZigzag(90, 0), true},
            {"across, zigzag outside", AcrossWithZigzag(90, 12), true},
            {"bent inside", {{0, 90}, {100, 120}, {220, 90}}, true},
            {"ends inside", {{0, 90}, {100, 95}}, false},
            {"starts inside", {{100, 95}, {220, 90}}, false},
            {"misses", {{0, 10}, {220, 10}}, false},
            {"grazes within 2 units", {{0, 50.005f}, {220, 50.005f}}, false},
            {"2001 crossings of its own", AcrossWithZigzag(90, 1100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditablePath* circle = NewKnifeCircle(100, 100, 50);
        EditablePath* knife = NewKnife(c.knife);
        EditablePath* pieces = nullptr;
        EXPECT_EQ(c.cut, KnifeSplitPath(*circle, *knife, pieces));
        if (c.cut) {
            std::vector<double> areas;
            for (EditablePath* p = pieces; p; p = p->next) {
                EXPECT_TRUE(p->IsClosed());
                EXPECT_EQ(640u, p->referenceWidth);
                areas.push_back(KnifePieceArea(*p));
            }
            ASSERT_EQ(2u, areas.size());
            // The two pieces make up the circle.
            EXPECT_NEAR(7856.1, areas[0] + areas[1], 40.0);
            EXPECT_GT(areas[0], 100.0);
            EXPECT_GT(areas[1], 100.0);
        }
        DeleteEditablePathList(pieces);
        DeleteEditablePath(circle);
        DeleteEditablePath(knife);
    }
}

// A knife that draws a loop across itself inside the shape cuts the loop out as a piece of its own.
TEST(KnifeSplit, LoopInsideShape)
{
    EditablePath* circle = NewKnifeCircle(100, 100, 50);
    EditablePath* knife = NewKnife({{0, 100}, {120, 100}, {120, 120}, {90, 120}, {90, 80}, {220, 80}});
    EditablePath* pieces = nullptr;
    ASSERT_TRUE(KnifeSplitPath(*circle, *knife, pieces));
    // The loop (30 by 20) comes first; then the parts of the circle above and below the cut.
    std::vector<double> areas;
    for (EditablePath* p = pieces; p; p = p->next) {
        EXPECT_TRUE(p->IsClosed());
        areas.push_back(KnifePieceArea(*p));
    }
    ASSERT_EQ(3u, areas.size());
    EXPECT_NEAR(600.0, areas[0], 1.0);
    EXPECT_NEAR(7856.1, areas[1] + areas[2], 40.0);
    EXPECT_GT(areas[1], 1000.0);
    EXPECT_GT(areas[2], 1000.0);
    DeleteEditablePathList(pieces);
    DeleteEditablePath(circle);
    DeleteEditablePath(knife);
}
