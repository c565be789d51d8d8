#include "elements/ElementFrameTool.h"

#include "document/bases/Element.h"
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
    // One screen pixel in canvas units: the canvas paints tools at its zoom. The frame stands a few
    // pixels off the bounds so that it does not hide in the element's own stroke: black, with white
    // around it.
    const float pixel = scale > 0.0f ? scale : 1.0f;
    const float gap = 4.0f * pixel;
    const LRectF box = GetBounds();
    const float left = box.left - gap;
    const float top = box.top - gap;
    const float width = box.Width() + 2.0f * gap;
    const float height = box.Height() + 2.0f * gap;
    graphics.DrawRectColour(RGB(255, 255, 255), left - pixel, top - pixel, width + 2.0f * pixel, height + 2.0f * pixel,
                            pixel);
    graphics.DrawRectColour(RGB(0, 0, 0), left, top, width, height, pixel);
}
