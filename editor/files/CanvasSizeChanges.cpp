#include "editor/files/CanvasSizeChanges.h"

#include "foundation/geometry/LNumeric.h"

namespace {

struct AspectRatio {
    const wchar_t* name;
    float ratio; // width / height
};

constexpr AspectRatio kAspectRatios[kAspectRatioCount] = {
        {L"Custom", 1.0f},          {L"Original", 1.0f},
        {L"Square", 1.0f},          {L"2 : 3 / 4 : 6", 0.6666667f},
        {L"3.5 : 5", 0.7f},         {L"4 : 3", 1.3333334f},
        {L"5 : 7", 0.71428573f},    {L"4 : 5 / 8 : 10 / 16 : 20", 0.8f},
        {L"8.5 : 11", 0.77272725f}, {L"11 : 14", 0.78571427f},
        {L"16 : 9", 1.7777778f},    {L"20 : 24", 0.8333333f},
};

constexpr int32_t kLargestSide = 5000;

// Each quotient and product is a single-precision float before it is rounded.
int32_t RoundedQuotient(float a, float b)
{
    const float value = a / b;
    return static_cast<int32_t>(RoundFloat(value));
}

int32_t RoundedProduct(float a, float b)
{
    const float value = a * b;
    return static_cast<int32_t>(RoundFloat(value));
}

} // namespace

const wchar_t* AspectRatioName(int index)
{
    return index >= 0 && index < kAspectRatioCount ? kAspectRatios[index].name : L"";
}

float AspectRatioValue(int index)
{
    return index >= 0 && index < kAspectRatioCount ? kAspectRatios[index].ratio : 1.0f;
}

bool SizeForAspectRatio(int index, int32_t width, int32_t height, int32_t& newWidth, int32_t& newHeight)
{
    if (index < 0 || index >= kAspectRatioCount)
        return false;
    const float ratio = kAspectRatios[index].ratio;
    if (width >= height) {
        newWidth = width;
        newHeight = RoundedQuotient(static_cast<float>(width), ratio);
    } else {
        newHeight = height;
        newWidth = RoundedProduct(ratio, static_cast<float>(height));
    }
    if (newWidth > kLargestSide) {
        newWidth = kLargestSide;
        newHeight = RoundedQuotient(static_cast<float>(kLargestSide), ratio);
    } else if (newHeight > kLargestSide) {
        newHeight = kLargestSide;
        newWidth = RoundedProduct(ratio, static_cast<float>(kLargestSide));
    }
    return true;
}

LRectF CanvasRectForAnchor(int anchorButton, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight)
{
    const int32_t dx = newWidth - oldWidth;
    const int32_t dy = newHeight - oldHeight;
    int32_t ox = 0;
    int32_t oy = 0;
    switch (anchorButton) {
    case 115:
        ox = dx / 2;
        break;
    case 116:
        ox = dx;
        break;
    case 118:
        oy = dy / 2;
        break;
    case 119:
        ox = dx / 2;
        oy = dy / 2;
        break;
    case 120:
        ox = dx;
        oy = dy / 2;
        break;
    case 122:
        oy = dy;
        break;
    case 123:
        ox = dx / 2;
        oy = dy;
        break;
    case 124:
        ox = dx;
        oy = dy;
        break;
    default:
        break;
    }
    return LRectF{static_cast<float>(-ox), static_cast<float>(-oy), static_cast<float>(newWidth - ox),
                  static_cast<float>(newHeight - oy)};
}
