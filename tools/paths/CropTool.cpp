#include "tools/paths/CropTool.h"

#include "editor/canvas/CanvasCursors.h"
#include "graphics/LGdipPath.h"

#include <algorithm>
#include <new>

CropTool::CropTool() : Tool(L"crop", 1, 1)
{
    kind = kCropToolKind;
    noHitMargin = 1;
    stackIndex = kTopmostStackIndex;
}

CropTool::CropTool(const LGdipPath& outline) : CropTool()
{
    SetBounds(outline.GetFlatBounds(), true);
}

void CropTool::PaintFrame(LGraphics& graphics)
{
    DrawTransformBox(graphics, true, false, false, GetBounds(), false, false, true);
}

void CropTool::SetDefaultCursor()
{
    ShowCropCursor();
}

void CropTool::SetFrameFromCorners(float x1, float y1, float x2, float y2)
{
    SetBounds(LRectF{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, true);
}

Tool* MakeCropToolForBox(const LRectF& box)
{
    auto* tool = new (std::nothrow) CropTool();
    if (tool)
        tool->SetFrameFromCorners(box.left, box.top, box.right, box.bottom);
    return tool;
}
