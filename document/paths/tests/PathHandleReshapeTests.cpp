// Reshaping a freehand path by its box handles: corner weights, edge skews, the weighted skew and the
// current handle standing in for a number out of range.
#include "document/paths/PathHandleReshape.h"

#include <gtest/gtest.h>

namespace {

PathNode NodeAt(float x, float y)
{
    PathNode node = {};
    node.anchor = {x, y};
    node.incoming = {x - 1, y};
    node.outgoing = {x + 1, y};
    return node;
}

struct Drag {
    HandleDragState state;
    LPointF uv[1];
    LPointF ab[1] = {{2, 3}};
    Drag(float u, float v, int32_t current)
    {
        uv[0] = {u, v};
        // Every handle sits at (10, 20); the reference point at (14, 25): dx = 4, dy = 5.
        for (int i = 0; i < 4; ++i) {
            state.handleX[i] = 10;
            state.handleY[i] = 20;
        }
        state.referenceX = 14;
        state.referenceY = 25;
        state.currentHandle = current;
        state.normalised = uv;
        state.weights = ab;
        state.anchorCount = 1;
    }
};

TEST(PathHandleReshape, CornerWeightsAndEdges)
{
    const struct {
        const char* name;
        int mode; // 0 corner, 1 edge, 2 weighted
        int32_t handle;
        float u, v;
        int32_t current;
        float mx, my; // expected movement of every point
    } cases[] = {
            {"corner 3 at (1, 1) moves by minus the displacement", 0, 3, 1, 1, 0, -4, -5},
            {"corner 3 at (0, 0) stays", 0, 3, 0, 0, 0, 0, 0},
            {"corner 1 at (0, 0) moves fully", 0, 1, 0, 0, 0, -4, -5},
            {"corner 2 at (0.5, 0.5) moves a quarter", 0, 2, 0.5f, 0.5f, 0, -1, -1.25f},
            {"handle 9 uses the current corner", 0, 9, 1, 1, 3, -4, -5},
            {"edge 6 at v = 1 stays", 1, 6, 0.3f, 1, 0, 0, 0},
            {"edge 6 at v = 0 moves x", 1, 6, 0.3f, 0, 0, -4, 0},
            {"edge 5 moves y by 1 - u", 1, 5, 0.25f, 0.5f, 0, 0, -3.75f},
            {"edge 7 moves y by u", 1, 7, 0.25f, 0.5f, 0, 0, -1.25f},
            {"edge 8 moves x by v", 1, 8, 0.25f, 0.5f, 0, -2, 0},
            {"a corner number for an edge uses the current edge", 1, 2, 0.25f, 0.5f, 8, -2, 0},
            {"weighted 5: y + b (1 - u) dy", 2, 5, 0.5f, 0, 0, 0, 7.5f},
            {"weighted 8: x + a v dx", 2, 8, 0, 0.5f, 0, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drag drag(c.u, c.v, c.current);
        const PathNode source[1] = {NodeAt(50, 60)};
        PathNode built[1] = {NodeAt(0, 0)};
        if (c.mode == 0)
            ReshapePathByCornerHandle(c.handle, built, 1, source, 1, drag.state);
        else if (c.mode == 1)
            SkewPathByEdgeHandle(c.handle, built, 1, source, 1, drag.state);
        else
            SkewPathByEdgeHandleWeighted(c.handle, built, 1, source, 1, drag.state);
        EXPECT_FLOAT_EQ(50 + c.mx, built[0].anchor.x);
        EXPECT_FLOAT_EQ(60 + c.my, built[0].anchor.y);
        EXPECT_FLOAT_EQ(49 + c.mx, built[0].incoming.x);
        EXPECT_FLOAT_EQ(51 + c.mx, built[0].outgoing.x);
        EXPECT_FLOAT_EQ(60 + c.my, built[0].outgoing.y);
    }
}

TEST(PathHandleReshape, TheLoopStopsAtTheShortestCount)
{
    Drag drag(1, 1, 0);
    const PathNode source[2] = {NodeAt(1, 1), NodeAt(2, 2)};
    PathNode built[2] = {NodeAt(7, 7), NodeAt(7, 7)};
    ReshapePathByCornerHandle(3, built, 2, source, 2, drag.state); // anchor count 1
    EXPECT_FLOAT_EQ(-3.0f, built[0].anchor.x);
    EXPECT_FLOAT_EQ(7.0f, built[1].anchor.x);
}

} // namespace
