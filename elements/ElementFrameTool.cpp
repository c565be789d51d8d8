#include "elements/ElementFrameTool.h"

#include "document/elements/Element.h"
#include "graphics/LGraphics.h"

ElementFrameTool::ElementFrameTool(Element* toolElement) : Tool(toolElement, 0, 0, false, false, 1, true)
{
    if (element) {
        LRectF bounds = {0, 0, 0, 0};
        element->GetBounds(bounds);
        SetBounds(bounds, true);
    }
}

void ElementFrameTool::PaintFrame(LGraphics& graphics)
{
    // One screen pixel in canvas units: the canvas paints tools at its zoom.
    const float pixel = scale > 0.0f ? scale : 1.0f;
    const LRectF box = GetBounds();
    graphics.DrawRectColour(RGB(255, 255, 255), box.left - pixel, box.top - pixel, box.Width() + 2 * pixel,
                            box.Height() + 2 * pixel, pixel);
    graphics.DrawRectColour(RGB(0, 0, 0), box.left, box.top, box.Width(), box.Height(), pixel);
}
