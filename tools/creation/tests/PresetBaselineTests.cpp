// The preset curved-text baselines over a box and the fix of a curved-text drag that is a click.
#include "document/paths/EditablePath.h"
#include "tools/DragCreation.h"
#include "tools/creation/StrokeCreation.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PresetBaseline, AnchorsOfEachType)
{
    const LRectF box = {10, 20, 110, 80}; // centre (60, 50)
    const struct {
        int32_t type;
        std::vector<LPointF> anchors;
    } cases[] = {
            {1, {{10, 80}, {60, 20}, {110, 80}}},
            {2, {{10, 50}, {60, 20}, {110, 50}, {60, 80}, {10, 50}}},
            {3, {{10, 80}, {60, 20}, {110, 80}, {10, 80}}},
            {4, {{10, 20}, {110, 20}, {110, 80}, {10, 80}, {10, 20}}},
            {5, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        EditablePath path(200, 100);
        BuildPresetBaseline(path, row.type, box);
        ASSERT_EQ(path.GetPointCount(), row.anchors.size());
        for (uint32_t i = 0; i < row.anchors.size(); ++i) {
            EXPECT_EQ(path.GetPointAt(static_cast<int32_t>(i))->position.x, row.anchors[i].x) << i;
            EXPECT_EQ(path.GetPointAt(static_cast<int32_t>(i))->position.y, row.anchors[i].y) << i;
        }
    }
    // The arch's ends lean their handles up towards the top.
    EditablePath arch(200, 100);
    BuildPresetBaseline(arch, 1, box);
    EXPECT_EQ(arch.First()->outgoing.y, 20.0f);
    EXPECT_EQ(arch.Last()->incoming.y, 20.0f);
}

TEST(PresetBaseline, CurvedTextClicksGetASecondAnchor)
{
    const struct {
        std::vector<LPointF> anchors;
        uint32_t after;
    } cases[] = {
            {{{30, 30}}, 2},           // a click
            {{{30, 30}, {33, 34}}, 3}, // less than 5 each way
            {{{30, 30}, {33, 60}}, 2}, // a drag
    };
    for (const auto& row : cases) {
        EditablePath path(200, 100);
        for (const LPointF& anchor : row.anchors)
            path.AddPoint(PathPoint::NewAt(anchor), false, false);
        ASSERT_TRUE(FixCurvedTextPath(path));
        EXPECT_EQ(path.GetPointCount(), row.after);
        if (row.after > row.anchors.size()) {
            EXPECT_EQ(path.Last()->position.x, 50.0f);
            EXPECT_EQ(path.Last()->position.y, 50.0f);
        }
    }
    EditablePath empty(200, 100);
    EXPECT_FALSE(FixCurvedTextPath(empty));
}
