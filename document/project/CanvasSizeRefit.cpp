#include "document/project/CanvasSizeRefit.h"

namespace {

CanvasSizeRefit g_refit = nullptr;

} // namespace

CanvasSizeRefit SetCanvasSizeRefit(CanvasSizeRefit refit)
{
    const CanvasSizeRefit previous = g_refit;
    g_refit = refit;
    return previous;
}

void RefitToCanvasSize(Element& element, float width, float height)
{
    if (g_refit)
        g_refit(element, width, height);
}
