// Brushes made from element paints: pattern textures anchored at the shape, gradients over the
// shape's box and plain colours.
#include "document/drawing/PaintBrushes.h"

#include "document/records/PaintValue.h"
#include "imaging/LImage.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextureBrush.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

LColor ScaledStopColour(const GradientStyle& gradient, uint32_t index, float alphaFactor)
{
    LColor colour = gradient.stopColours[index];
    if (alphaFactor != 1.0f)
        colour.alpha = static_cast<uint8_t>(colour.alpha * alphaFactor);
    return colour;
}

// The radial ramp as a picture laid as a texture, built here because a path gradient's preset blend
// is not drawn everywhere (Wine ignores it and puts the first stop at the centre). The ramp is that
// of the path gradient the geometry describes: stop position p lies on the ellipse about the start
// point with radii (width x width factor, height x height factor) shrunk by (1 - p), so the first stop
// is on that ellipse and the last at the centre; beyond the ellipse the first stop's colour. The
// picture covers the box grown by half its size on every side, at most 1024 pixels a side (the ramp
// is smooth; the texture transform stretches it back).
LBrushHolder* MakeRadialGradient(const LRectF& box, const GradientStyle& gradient, uint32_t n, LPointF start,
                                 float factor)
{
    const float w = box.Width();
    const float h = box.Height();
    const float ax = w * gradient.radialWidthFactor;
    const float ay = h * gradient.radialHeightFactor;
    if (!(w > 0.0f) || !(h > 0.0f) || n == 0)
        return nullptr;
    constexpr int kRamp = 256;
    uint32_t ramp[kRamp];
    for (int i = 0; i < kRamp; ++i) {
        LColor colour = gradient.ColourAt(static_cast<float>(i) / (kRamp - 1));
        colour.alpha = static_cast<uint8_t>(colour.alpha * factor);
        ramp[i] = static_cast<uint32_t>(GetBValue(colour.colour)) |
                  static_cast<uint32_t>(GetGValue(colour.colour)) << 8 |
                  static_cast<uint32_t>(GetRValue(colour.colour)) << 16 | static_cast<uint32_t>(colour.alpha) << 24;
    }
    constexpr float kMaxSide = 1024.0f;
    const float left = box.left - w * 0.5f;
    const float top = box.top - h * 0.5f;
    const int32_t pw = static_cast<int32_t>(std::ceil(std::min(2.0f * w, kMaxSide)));
    const int32_t ph = static_cast<int32_t>(std::ceil(std::min(2.0f * h, kMaxSide)));
    const float sx = 2.0f * w / static_cast<float>(pw);
    const float sy = 2.0f * h / static_cast<float>(ph);
    LImage picture;
    picture.Create(0, pw, ph);
    if (!picture.IsValid())
        return nullptr;
    // Reciprocal radii; an ellipse without size puts everything beyond it.
    const float rx = ax > 0.0f ? 1.0f / ax : 0.0f;
    const float ry = ay > 0.0f ? 1.0f / ay : 0.0f;
    const bool flat = !(ax > 0.0f) || !(ay > 0.0f);
    for (int32_t y = 0; y < ph; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.GetPixels() + static_cast<size_t>(y) * picture.rowStride0);
        const float dy = (top + (y + 0.5f) * sy - start.y) * ry;
        for (int32_t x = 0; x < pw; ++x) {
            const float dx = (left + (x + 0.5f) * sx - start.x) * rx;
            const float d = flat ? 1.0f : std::sqrt(dx * dx + dy * dy);
            const float p = d >= 1.0f ? 0.0f : 1.0f - d;
            row[x] = ramp[static_cast<int>(p * (kRamp - 1) + 0.5f)];
        }
    }
    auto* brush = new (std::nothrow) LTextureBrush(picture);
    if (!brush)
        return nullptr;
    LMatrix4 place;
    place.SetIdentity();
    // Translate applies before the scale: the picture's pixel (u, v) lands at (left + u sx, top + v sy).
    place.Translate(left / sx, top / sy);
    place.Scale(sx, sy);
    brush->SetTransform(place);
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
// Radial: the ramp of MakeRadialGradient, laid as a texture. Linear: a line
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
