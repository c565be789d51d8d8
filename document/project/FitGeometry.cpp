#include "document/project/FitGeometry.h"

LRectF SplitIntoSlots(const LRectF& rect, int32_t count, int32_t index, bool alongX)
{
    if (count < 1)
        return rect;
    LRectF slot = rect;
    if (alongX) {
        const float part = rect.Width() / static_cast<float>(count);
        slot.left = rect.left + part * static_cast<float>(index);
        slot.right = slot.left + part;
    } else {
        const float part = rect.Height() / static_cast<float>(count);
        slot.top = rect.top + part * static_cast<float>(index);
        slot.bottom = slot.top + part;
    }
    return slot;
}

void OffsetBoxForRound(int32_t anchor, int32_t round, const LRectF& container, LRectF& box)
{
    const float r = static_cast<float>(round);
    float fx = 0;
    float fy = 0;
    if (anchor >= 0 && anchor <= 2) {
        fx = r;
        fy = 1;
    } else if (anchor == 3) {
        const bool wide = container.Height() < container.Width();
        const float sign = (round % 2 != 0) ? -1.0f : 1.0f;
        fx = wide ? sign * r : 1;
        fy = wide ? 1 : sign * r;
    } else if (anchor == 4) {
        fx = 1;
        fy = r;
    } else if (anchor == 5) {
        fx = 1;
        fy = -r;
    } else if (anchor >= 6 && anchor <= 8) {
        fx = -r;
        fy = 1;
    }
    box.Offset(fx * 0.1f * container.Width(), fy * 0.1f * container.Height());
}
