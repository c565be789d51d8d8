#include "elements/ShapeEditTools.h"

#include "document/elements/Element.h"
#include "elements/TriangleElement.h"
#include "foundation/geometry/LNumeric.h"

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
    outlineMargin = effectMargin + width * 0.5f;
    strokeWidth = static_cast<uint32_t>(std::fmax(0.0, RoundFloat(width)));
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
