#include "elements/paths/ShapeEditTool.h"

namespace {

constexpr float kNoSharpCorner = 3.14159265358979323846f;

} // namespace

ShapeEditTool::ShapeEditTool(Element* element, bool aspect, int32_t strokeWidth, bool moveBand, int32_t)
        : Tool(element, 1, 1, moveBand, aspect, static_cast<uint32_t>(strokeWidth > 0 ? strokeWidth : 0), false)
{
    minWidth = minHeight = 1.0f;
}

void ShapeEditTool::PaintFrame(LGraphics& graphics)
{
    PaintTransformFrame(graphics, 0, kNoSharpCorner);
}
