// The table of the tool makers the canvas calls up to.
#include "editor/canvas/CanvasToolMakers.h"

namespace {

CanvasToolMakers g_makers;

} // namespace

CanvasToolMakers SetCanvasToolMakers(const CanvasToolMakers& makers)
{
    const CanvasToolMakers previous = g_makers;
    g_makers = makers;
    return previous;
}

const CanvasToolMakers& GetCanvasToolMakers()
{
    return g_makers;
}
