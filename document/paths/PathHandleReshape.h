#pragma once
// Reshaping a freehand path while a bounding-box handle is dragged. Every point of a node (anchor and
// both handles) is computed from the source path the drag started from, never from the previous result,
// so each mouse move rebuilds the whole shape. Handles: 1 top-left, 2 top-right, 3 bottom-right,
// 4 bottom-left (corners), 5 left, 6 top, 7 right, 8 bottom (edges); a number outside an operation's
// range stands for the drag's current handle.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

// One node of a freehand element's path: its kind, the anchor and its two handles, the pressure and
// two spare values (37 bytes, packed as stored).
#pragma pack(push, 1)
struct PathNode {
    uint8_t kind;
    LPointF anchor;
    LPointF incoming;
    LPointF outgoing;
    float pressure;
    float spare[2];
};
#pragma pack(pop)
static_assert(sizeof(PathNode) == 37, "a path node is 37 bytes");

// What the freehand tool keeps of a handle drag.
struct HandleDragState {
    float handleX[4] = {0, 0, 0, 0}; // handles 1 to 4 (edges 5 to 8 use handle - 4)
    float handleY[4] = {0, 0, 0, 0};
    float referenceX = 0; // the displacement is measured against this point
    float referenceY = 0;
    int32_t currentHandle = 0;
    const LPointF* normalised = nullptr; // (u, v) of each source anchor inside the box at the drag's start
    const LPointF* weights = nullptr;    // (a, b) of each anchor, for the weighted skew
    int32_t anchorCount = 0;
};

// Corners: every point moves by minus the displacement times U x V, U = 1 - u for handles 1 and 4 (else
// u), V = 1 - v for handles 1 and 2 (else v).
void ReshapePathByCornerHandle(int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
                               int32_t sourceCount, const HandleDragState& state);
// Edges: one coordinate moves (left and right edges the y, top and bottom the x), by the displacement
// times 1 - u, 1 - v, u or v for handles 5 to 8.
void SkewPathByEdgeHandle(int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
                          int32_t sourceCount, const HandleDragState& state);
// The same with each anchor's weights (a for x, b for y) and the signs of the weighted skew.
void SkewPathByEdgeHandleWeighted(int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
                                  int32_t sourceCount, const HandleDragState& state);
