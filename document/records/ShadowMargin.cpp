#include "document/records/ShadowMargin.h"

#include "foundation/geometry/LNumeric.h"

namespace {

float Rounded(float value)
{
    return static_cast<float>(RoundFloat(value));
}

} // namespace

float ShadowMargin(const ShadowStyle& shadow, float strokeWidth, float left, float top, float right, float bottom)
{
    const float width = right - left;
    const float height = bottom - top;
    const float blur = static_cast<float>(shadow.GetBlurPixels(left, top, right, bottom));
    const float scale = shadow.size != 0 ? 1.0f + static_cast<float>(shadow.size) * 0.01f : 1.0f;
    const float shadowWidth = Rounded((width + 2.0f * strokeWidth) * scale) + 6.0f * blur;
    const float shadowHeight = Rounded((height + 2.0f * strokeWidth) * scale) + 6.0f * blur;

    float dx = shadow.offsetX != 0 ? Rounded(static_cast<float>(shadow.offsetX) * 0.01f * width) : 0.0f;
    float dy = shadow.offsetY != 0 ? Rounded(static_cast<float>(shadow.offsetY) * 0.01f * height) : 0.0f;
    if (shadow.size != 0) {
        dx += Rounded(static_cast<float>(shadow.size) * 0.01f * width * 0.5f);
        dy += Rounded(static_cast<float>(shadow.size) * 0.01f * height * 0.5f);
    }
    const float edge = Rounded(strokeWidth * 0.5f) + 2.0f * blur;
    dx += edge;
    dy += edge;

    const float shadowLeft = left - dx;
    const float shadowTop = top - dy;
    float margin = 0.0f;
    margin = MaxFloat(margin, left - shadowLeft);
    margin = MaxFloat(margin, shadowLeft + shadowWidth - right);
    margin = MaxFloat(margin, top - shadowTop);
    margin = MaxFloat(margin, shadowTop + shadowHeight - bottom);
    return margin;
}
