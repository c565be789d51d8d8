#include "elements/paths/ShapeEditTool.h"

#include "document/bases/ElementTypeId.h"
#include "graphics/LGdipPath.h"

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
    if (ShowsFrame(*this))
        PaintTransformFrame(graphics, 0, kNoSharpCorner);
}

void ShapeEditTool::SetMarginX(float extent, float strokeWidth)
{
    if (!dragging)
        savedMargin = marginX;
    marginX = extent + strokeWidth * 0.5f;
}

void ShapeEditTool::SetMarginY(float extent, float strokeWidth)
{
    if (!dragging)
        savedMargin = marginY;
    marginY = extent + strokeWidth * 0.5f;
}

bool ShapeEditTool::FollowElementTool(Tool& fresh)
{
    const auto* shape = dynamic_cast<const ShapeEditTool*>(&fresh);
    if (!shape || !TakeBoxFrom(fresh))
        return false;
    // A margin changed outside a drag keeps the one before, as SetMarginX does.
    if (marginX != shape->marginX)
        savedMargin = marginX;
    marginX = shape->marginX;
    marginY = shape->marginY;
    roundedRectangle = shape->roundedRectangle;
    noPreviewFlag = shape->noPreviewFlag;
    return true;
}

bool ShapeEditTool::ShowsFrame(const Tool& tool)
{
    return !(tool.GetKind() == static_cast<int32_t>(ElementTypeId::Watermark) && !tool.frameFlag);
}

void ShapeEditTool::DrawToolBoxOutline(const Tool& tool, LGraphics& graphics, bool highlight)
{
    if (!ShowsFrame(tool))
        return;
    const LRectF box = tool.GetBounds();
    LGdipPath path;
    path.AddRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top);
    tool.DrawElementOutline(graphics, path, static_cast<float>(tool.strokeWidth), highlight);
}
