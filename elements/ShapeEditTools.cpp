#include "elements/ShapeEditTools.h"

#include "document/bases/Element.h"
#include "elements/EllipseProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/TriangleElement.h"
#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Distance(LPointF a, LPointF b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

} // namespace

float SmallestCornerAngle(const LPointF* points, int count)
{
    double smallest = kPi;
    for (int i = 0; i < count; ++i) {
        const LPointF before = points[(i + count - 1) % count];
        const LPointF at = points[i];
        const LPointF after = points[(i + 1) % count];
        // The law of cosines over the two sides meeting at the corner and the side facing it.
        const double a = Distance(at, before);
        const double c = Distance(at, after);
        const double b = Distance(before, after);
        if (a <= 0.0 || c <= 0.0)
            continue;
        const double cosine = std::fmax(-1.0, std::fmin(1.0, (a * a - b * b + c * c) / (2 * a * c)));
        smallest = std::fmin(smallest, std::acos(cosine));
    }
    return static_cast<float>(smallest);
}

BoxShapeEditTool::BoxShapeEditTool(int32_t margin) : Tool(nullptr, 1, 1), handleMargin(margin)
{
    minWidth = minHeight = 1.0f;
}

void BoxShapeEditTool::SetOutlineMargin(float effectMargin, float width)
{
    if (!dragging)
        savedMargin = outlineMargin;
    outlineMargin = effectMargin + width * 0.5f;
    strokeWidth = static_cast<uint32_t>(std::fmax(0.0, RoundFloat(width)));
}

bool BoxShapeEditTool::FollowElementTool(Tool& fresh)
{
    const auto* shape = dynamic_cast<const BoxShapeEditTool*>(&fresh);
    if (!shape || !TakeBoxFrom(fresh))
        return false;
    // A margin changed outside a drag keeps the one before, as SetOutlineMargin does.
    if (outlineMargin != shape->outlineMargin)
        savedMargin = outlineMargin;
    outlineMargin = shape->outlineMargin;
    handleMargin = shape->handleMargin;
    return true;
}

namespace {

// The fresh tool as the kind of the tool, once the box shape's geometry was taken from it; null when it
// is of another kind or was refused.
template <typename Kind>
const Kind* FollowedAs(Kind& tool, Tool& fresh)
{
    const auto* same = dynamic_cast<const Kind*>(&fresh);
    return same && tool.BoxShapeEditTool::FollowElementTool(fresh) ? same : nullptr;
}

} // namespace

bool TriangleEditTool::FollowElementTool(Tool& fresh)
{
    const TriangleEditTool* triangle = FollowedAs(*this, fresh);
    if (triangle)
        corner = triangle->corner;
    return triangle != nullptr;
}

bool PolygonEditTool::FollowElementTool(Tool& fresh)
{
    const PolygonEditTool* polygon = FollowedAs(*this, fresh);
    if (polygon)
        sides = polygon->sides;
    return polygon != nullptr;
}

void BoxShapeEditTool::AttachToElement(Element* toolElement)
{
    element = toolElement;
    if (!element)
        return;
    name = element->GetTypeKey();
    displayName = element->GetDisplayName();
    kind = static_cast<int32_t>(element->GetTypeId());
    elementVisible = element->visible ? 1 : 0;
    AttachRenderCache(&element->cacheHandle, true, true);
}

EllipseEditTool::EllipseEditTool(bool keepProportions, int32_t margin)
        : BoxShapeEditTool(margin), keepsProportions(keepProportions)
{
    keepAspect = keepAspectDefault = keepProportions ? 1 : 0;
}

void EllipseEditTool::PaintFrame(LGraphics& graphics)
{
    PaintTransformFrame(graphics, 0, static_cast<float>(kPi));
}

void TriangleEditTool::PaintFrame(LGraphics& graphics)
{
    LPointF corners[3];
    GetTriangleCorners(GetBounds(), corner, corners);
    PaintTransformFrame(graphics, 3, SmallestCornerAngle(corners, 3));
}

void PolygonEditTool::PaintFrame(LGraphics& graphics)
{
    if (sides <= 0)
        return;
    const LRectF box = GetBounds();
    const double cx = (box.left + box.right) * 0.5;
    const double cy = (box.top + box.bottom) * 0.5;
    const double rx = (box.right - box.left) * 0.5;
    const double ry = (box.bottom - box.top) * 0.5;
    std::vector<LPointF> vertices(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const double turn = i * 2 * kPi / sides;
        vertices[i] =
                LPointF{static_cast<float>(cx + rx * std::sin(turn)), static_cast<float>(cy + ry * std::cos(turn))};
    }
    const float angle = std::fmax(1.0f, SmallestCornerAngle(vertices.data(), sides));
    PaintTransformFrame(graphics, static_cast<uint32_t>(sides), angle);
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

// The outline the builder makes of the tool's box, handed to the element outline with the tool's
// stroke width (highlighted when hovered).
template <typename Build>
void DrawBoxOutline(const BoxShapeEditTool& tool, LGraphics& graphics, bool highlight, Build build)
{
    const LRectF box = tool.GetBounds();
    LGdipPath path;
    build(path, box);
    tool.DrawElementOutline(graphics, path, static_cast<float>(tool.strokeWidth), highlight);
}

} // namespace

void EllipseEditTool::DrawOutline(LGraphics& graphics, bool highlight)
{
    DrawBoxOutline(*this, graphics, highlight, [](LGdipPath& path, const LRectF& box) {
        path.AddEllipse((box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f, (box.right - box.left) * 0.5f,
                        (box.bottom - box.top) * 0.5f);
    });
}

LRectF EllipseEditTool::GetRotatedBounds(const LRectF& box, float degrees) const
{
    return EllipseOutlineBounds(degrees, box.left, box.top, box.right, box.bottom);
}

void TriangleEditTool::DrawOutline(LGraphics& graphics, bool highlight)
{
    DrawBoxOutline(*this, graphics, highlight,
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

void PolygonEditTool::DrawOutline(LGraphics& graphics, bool highlight)
{
    DrawBoxOutline(*this, graphics, highlight,
                   [this](LGdipPath& path, const LRectF& box) { BuildPolygonOutline(path, box, sides); });
}

LRectF PolygonEditTool::GetRotatedBounds(const LRectF& box, float degrees) const
{
    return PolygonOutlineBounds(degrees, box.left, box.top, box.right, box.bottom);
}
