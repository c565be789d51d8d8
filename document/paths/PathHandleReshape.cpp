#include "document/paths/PathHandleReshape.h"

namespace {

enum class Skew { Corner, Edge, Weighted };

void Transform(Skew mode, int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
               int32_t sourceCount, const HandleDragState& state)
{
    const bool corner = mode == Skew::Corner;
    if (corner ? (handle < 1 || handle > 4) : (handle < 5 || handle > 8))
        handle = state.currentHandle;
    if (corner ? (handle < 1 || handle > 4) : (handle < 5 || handle > 8))
        return;
    if (!built || !source || !state.normalised || (mode == Skew::Weighted && !state.weights))
        return;
    const int32_t pair = corner ? handle - 1 : handle - 5;
    float dx = state.referenceX - state.handleX[pair];
    float dy = state.referenceY - state.handleY[pair];
    if (!corner) {
        if (handle == 5 || handle == 7)
            dx = 0;
        else
            dy = 0;
    }
    for (int32_t i = 0; i < builtCount && i < sourceCount && i < state.anchorCount; ++i) {
        const float u = state.normalised[i].x;
        const float v = state.normalised[i].y;
        float mx = 0, my = 0; // how far every point of the node moves
        if (corner) {
            const float weightU = handle == 1 || handle == 4 ? 1 - u : u;
            const float weightV = handle == 1 || handle == 2 ? 1 - v : v;
            mx = -weightU * weightV * dx;
            my = -weightU * weightV * dy;
        } else if (mode == Skew::Edge) {
            if (handle == 5)
                my = -(1 - u) * dy;
            else if (handle == 6)
                mx = -(1 - v) * dx;
            else if (handle == 7)
                my = -u * dy;
            else
                mx = -v * dx;
        } else {
            const float a = state.weights[i].x;
            const float b = state.weights[i].y;
            if (handle == 5)
                my = b * (1 - u) * dy;
            else if (handle == 6)
                mx = -a * (1 - v) * dx;
            else if (handle == 7)
                my = -b * u * dy;
            else
                mx = a * v * dx;
        }
        PathNode node = source[i];
        for (LPointF* point : {&node.anchor, &node.incoming, &node.outgoing}) {
            point->x += mx;
            point->y += my;
        }
        built[i] = node;
    }
}

} // namespace

void ReshapePathByCornerHandle(int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
                               int32_t sourceCount, const HandleDragState& state)
{
    Transform(Skew::Corner, handle, built, builtCount, source, sourceCount, state);
}

void SkewPathByEdgeHandle(int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
                          int32_t sourceCount, const HandleDragState& state)
{
    Transform(Skew::Edge, handle, built, builtCount, source, sourceCount, state);
}

void SkewPathByEdgeHandleWeighted(int32_t handle, PathNode* built, int32_t builtCount, const PathNode* source,
                                  int32_t sourceCount, const HandleDragState& state)
{
    Transform(Skew::Weighted, handle, built, builtCount, source, sourceCount, state);
}
