#include "imaging/brush/StampPlacement.h"

#include "imaging/brush/DabGenerator.h"

void PlaceStampsAlongRuns(const StampAnchor* anchors, uint32_t count, float side, float spacingFactor,
                          const CustomBrushStyle* style, DabGenerator& out)
{
    out.Clear();
    if (!anchors || count == 0 || !(side * spacingFactor > 0.0f))
        return;
    // The generator reads the size through a pointer: it stays valid for the walk only.
    out.brushSize = &side;
    out.spacingFactor = spacingFactor;
    out.style = style;
    out.offsetX = nullptr;
    out.offsetY = nullptr;
    out.Start(anchors[0].position.x, anchors[0].position.y, anchors[0].weight);
    for (uint32_t i = 1; i < count; ++i) {
        const StampAnchor& a = anchors[i];
        if (a.startsFigure)
            out.Start(a.position.x, a.position.y, a.weight);
        else
            out.AddLine(a.position.x, a.position.y, anchors[i - 1].weight, a.weight);
    }
    out.brushSize = nullptr;
}
