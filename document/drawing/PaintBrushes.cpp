// Brushes made from element paints: pattern textures anchored at the shape, gradients over the
// shape's box and plain colours.
#include "document/drawing/PaintBrushes.h"

#include "document/records/PaintValue.h"
#include "imaging/LImage.h"
#include "graphics/LRadialBrush.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextureBrush.h"

#include <new>
#include <vector>

namespace {

// Radial gradients reach well past the box: its rim sits 1.701 box sizes beyond the extents.
constexpr float kRadialReach = 1.701f;

LColor ScaledStopColour(const GradientStyle& gradient, uint32_t index, float alphaFactor)
{
    LColor colour = gradient.stopColours[index];
    if (alphaFactor != 1.0f)
        colour.alpha = static_cast<uint8_t>(colour.alpha * alphaFactor);
    return colour;
}

LBrushHolder* MakeRadialGradient(const LRectF& box, const GradientStyle& gradient, uint32_t n, LPointF start,
                                 float factor)
{
    // Extents that pull the rim onto the centre leave no ellipse to fill.
    if (!(kRadialReach + gradient.radialWidthFactor > 0.0f) || !(kRadialReach + gradient.radialHeightFactor > 0.0f))
        return nullptr;
    const float w = box.Width();
    const float h = box.Height();
    const float rx = w * (kRadialReach + gradient.radialWidthFactor);
    const float ry = h * (kRadialReach + gradient.radialHeightFactor);
    const float k = kRadialReach / (kRadialReach + gradient.radialWidthFactor);
    auto* brush = new (std::nothrow)
            LRadialBrush(start, LPointF{0, 0}, rx, ry, gradient.stopColours[0], gradient.stopColours[n - 1]);
    if (!brush)
        return nullptr;
    std::vector<LColor> colours(n + 1);
    std::vector<float> positions(n + 1);
    colours[0] = gradient.stopColours[0];
    positions[0] = 0.0f;
    for (uint32_t i = 1; i <= n; ++i) {
        colours[i] = ScaledStopColour(gradient, i - 1, factor);
        positions[i] = gradient.stopPositions[i - 1] * (1.0f - k) + k;
    }
    brush->SetGradientColours(static_cast<int>(n + 1), colours.data(), positions.data());
    return brush;
}

LBrushHolder* MakeLinearGradient(const GradientStyle& gradient, uint32_t n, LPointF start, LPointF end, float factor)
{
    auto* brush = new (std::nothrow) LSolidBrush;
    if (!brush)
        return nullptr;
    std::vector<LColor> colours(n);
    for (uint32_t i = 0; i < n; ++i)
        colours[i] = ScaledStopColour(gradient, i, factor);
    brush->FromLinearGradient(start, end, colours[0], colours[n - 1], 1);
    if (n > 2)
        brush->SetGradientColours(static_cast<int>(n), colours.data(), gradient.stopPositions.items);
    return brush;
}

LBrushHolder* MakePatternTexture(LImage& pattern, const LRectF& bounds)
{
    if (!pattern.IsValid())
        return nullptr;
    auto* brush = new (std::nothrow) LTextureBrush(pattern);
    if (!brush)
        return nullptr;
    LMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(bounds.left, bounds.top);
    brush->SetTransform(shift);
    return brush;
}

} // namespace

// Start and end points are fractions of the box, and the overall alpha multiplies every stop.
// Radial: a path gradient over the ellipse centred on the start point with radii width x (1.701 +
// width factor) and height x (1.701 + height factor); its preset blend holds the first stop's colour
// at 0 and the stops squeezed into [k, 1], k = 1.701 / (1.701 + width factor). Linear: a line
// gradient from start to end, mirrored beyond them, its end colours the first and last stops and, with
// more than two stops, all of them as a preset blend.
void CreateGradientBrush(LRectF box, LBrushHolder** brush, const GradientStyle& gradient)
{
    if (!brush)
        return;
    delete *brush;
    *brush = nullptr;
    uint32_t n = gradient.stopCount;
    if (n > gradient.stopColours.count)
        n = gradient.stopColours.count;
    if (n > gradient.stopPositions.count)
        n = gradient.stopPositions.count;
    if (n == 0)
        return;
    const float w = box.Width();
    const float h = box.Height();
    const LPointF start{box.left + w * gradient.start.x, box.top + h * gradient.start.y};
    const LPointF end{box.left + w * gradient.end.x, box.top + h * gradient.end.y};
    const float factor = gradient.alpha / 255.0f;
    LBrushHolder* made = gradient.radial ? MakeRadialGradient(box, gradient, n, start, factor)
                                         : MakeLinearGradient(gradient, n, start, end, factor);
    if (made && !made->GdipBrush()) {
        delete made;
        made = nullptr;
    }
    *brush = made;
}

LBrushHolder* MakePaintBrush(const PaintValue& paint, const LRectF& bounds, bool allowPattern)
{
    LBrushHolder* made = nullptr;
    if (allowPattern && paint.pattern)
        made = MakePatternTexture(*paint.pattern, bounds);
    else if (paint.IsGradient())
        CreateGradientBrush(bounds, &made, *paint.gradient);
    if (made && made->GdipBrush())
        return made;
    delete made;
    // A pattern or gradient that cannot be made falls back to the paint's colour.
    auto* solid = new (std::nothrow) LSolidBrush;
    if (solid)
        solid->FromColor(paint.GetColour());
    return solid;
}
