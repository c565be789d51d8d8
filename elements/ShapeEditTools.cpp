#include "elements/ShapeEditTools.h"

#include "document/elements/Element.h"
#include "elements/EllipseProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/TriangleElement.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"

#include <cfloat>
#include <cmath>
#include <vector>

void BoxShapeEditTool::AttachToElement(Element* element)
{
    m_element = element;
    m_typeId = element ? static_cast<int32_t>(element->GetTypeId()) : 0;
}

void BoxShapeEditTool::SetBox(float left, float top, float right, float bottom, bool remember)
{
    m_box = {left, top, right, bottom};
    if (remember)
        m_remembered = {left, top, right, bottom};
    // The base keeps the same box, where the document reads the boxes of every kind of tool.
    Tool::SetBox(left, top, right, bottom, remember);
}

void TriangleEditTool::SetOutlineMargin(float effectMargin, float width)
{
    strokeWidth = width;
    outlineMargin = effectMargin + width * 0.5f;
}

void BuildPolygonOutline(LGdipPath& path, const LRectF& box, int32_t sides)
{
    path.Reset();
    if (sides < 3)
        return;
    const float cx = (box.left + box.right) * 0.5f;
    const float cy = (box.top + box.bottom) * 0.5f;
    const float rx = (box.right - box.left) * 0.5f;
    const float ry = (box.bottom - box.top) * 0.5f;
    const float step = 6.2831855f / static_cast<float>(sides);
    std::vector<LPointF> points(static_cast<size_t>(sides));
    for (int32_t i = 0; i < sides; ++i)
        points[static_cast<size_t>(i)] = LPointF{cx + rx * std::sin(step * static_cast<float>(i)),
                                                 cy + ry * std::cos(step * static_cast<float>(i))};
    path.AddLines(points.data(), sides);
    path.CloseFigure();
}

namespace {

// The outline the builder makes of the tool's box, drawn as the selection outline.
template <typename Build>
void DrawBoxOutline(const BoxShapeEditTool& tool, LGraphics& graphics, Build build)
{
    LRectF box{};
    tool.GetBox(box);
    LGdipPath path;
    build(path, box);
    Tool::DrawSelectionOutline(graphics, path);
}

} // namespace

void EllipseEditTool::DrawOutline(LGraphics& graphics, bool)
{
    DrawBoxOutline(*this, graphics, [](LGdipPath& path, const LRectF& box) {
        path.AddEllipse((box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f, (box.right - box.left) * 0.5f,
                        (box.bottom - box.top) * 0.5f);
    });
}

LRectF EllipseEditTool::GetRotatedBounds(const LRectF& box, float degrees) const
{
    return EllipseOutlineBounds(degrees, box.left, box.top, box.right, box.bottom);
}

void TriangleEditTool::DrawOutline(LGraphics& graphics, bool)
{
    DrawBoxOutline(*this, graphics,
                   [this](LGdipPath& path, const LRectF& box) { BuildTrianglePath(path, box, corner); });
}

LRectF TriangleEditTool::GetRotatedBounds(const LRectF& box, float degrees) const
{
    return TriangleOutlineBounds(degrees, box.left, box.top, box.right, box.bottom, corner);
}

void TriangleEditTool::GetStrokeOvershoot(const LRectF& box, float degrees, float* dx, float* dy) const
{
    LGdipPath path;
    BuildTrianglePath(path, box, corner);
    if (std::fabs(degrees) > FLT_EPSILON) {
        const float cx = (box.left + box.right) * 0.5f;
        const float cy = (box.top + box.bottom) * 0.5f;
        LMatrix4 turn;
        turn.SetIdentity();
        turn.Translate(cx, cy);
        turn.Rotate(degrees * 3.14159265f / 180.0f);
        turn.Translate(-cx, -cy);
        path.Transform(turn);
    }
    const LRectF bounds = path.GetStrokeBounds(strokeWidth, nullptr);
    const float inset = outlineMargin > 0.0f ? outlineMargin - strokeWidth * 0.5f : 0.0f;
    if (dx)
        *dx = bounds.left - inset;
    if (dy)
        *dy = bounds.top - inset;
}

void PolygonEditTool::DrawOutline(LGraphics& graphics, bool)
{
    DrawBoxOutline(*this, graphics,
                   [this](LGdipPath& path, const LRectF& box) { BuildPolygonOutline(path, box, sides); });
}

LRectF PolygonEditTool::GetRotatedBounds(const LRectF& box, float degrees) const
{
    return PolygonOutlineBounds(degrees, box.left, box.top, box.right, box.bottom);
}
