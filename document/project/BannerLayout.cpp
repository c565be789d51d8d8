#include "document/project/BannerLayout.h"

#include <algorithm>

LRectF PlaceBoxAtAnchor(int32_t anchor, float margin, float width, float height, float left, float top, float right,
                        float bottom)
{
    float x = 0;
    float y = 0;
    if (anchor >= 0 && anchor <= 8) {
        const int32_t column = anchor / 3;
        const int32_t row = anchor % 3;
        if (column == 0)
            x = left + margin;
        else if (column == 1)
            x = left + (right - left - width) / 2;
        else
            x = right - width - margin;
        if (row == 0)
            y = top + (bottom - top - height) / 2;
        else if (row == 1)
            y = top + margin;
        else
            y = bottom - height - margin;
    }
    LRectF box;
    box.left = std::max(x, left + margin);
    box.top = std::max(y, top + margin);
    box.right = std::min(x + width, right - margin);
    box.bottom = std::min(y + height, bottom - margin);
    return box;
}
