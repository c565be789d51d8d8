#include "document/records/EffectStyles.h"

#include <cmath>
#include <new>

int32_t ShadowStyle::GetBlurPixels(float left, float top, float right, float bottom) const
{
    const double width = static_cast<double>(right) - left;
    const double height = static_cast<double>(bottom) - top;
    const double side = width < height ? width : height;
    const double pixels = std::round(side * static_cast<double>(blur) * 0.0025);
    const int32_t result = static_cast<int32_t>(pixels);
    return result == 0 ? 1 : result;
}

namespace {

template <typename T>
void ReplaceWithCopy(T*& slot, const T* style)
{
    T* copy = style ? new (std::nothrow) T(*style) : nullptr;
    delete slot;
    slot = copy;
}

} // namespace

ShadowHolder::~ShadowHolder()
{
    delete shadow;
}

void ShadowHolder::Set(const ShadowStyle* style)
{
    ReplaceWithCopy(shadow, style);
}

GlowHolder::~GlowHolder()
{
    delete first;
    delete second;
}

void GlowHolder::SetFirst(const GlowStyle* style)
{
    ReplaceWithCopy(first, style);
}

void GlowHolder::SetSecond(const GlowStyle* style)
{
    ReplaceWithCopy(second, style);
}

void GlowHolder::CopyFrom(const GlowHolder& other)
{
    SetFirst(other.first);
    SetSecond(other.second);
}

void FillRecord::Init()
{
    strokeWidth = 1.0f;
    fill = nullptr;
    shadow = nullptr;
    bevel = nullptr;
    innerGlow = nullptr;
    outerGlow = nullptr;
    bounds = {0, 0, 0, 0};
    stroke = PaintValue();
}

void OwnFillRecord::InitWithOwnFill()
{
    Init();
    ownFill = PaintValue();
    ownFillFlag = 1;
}

void OwnFillRecord::UseOwnFill()
{
    fill = (ownFill.pattern || ownFill.alpha != 0) ? &ownFill : nullptr;
}
