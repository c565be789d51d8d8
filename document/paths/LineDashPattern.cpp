#include "document/paths/LineDashPattern.h"

#include "graphics/LPenStyle.h"

namespace {

constexpr int kFirstPatternStyle = 6;
constexpr float kPatterns[][kLineDashPatternLength] = {
        {4.0f, 1.0f, 4.0f, 1.0f},     // 6
        {2.0f, 1.0f, 4.0f, 1.0f},     // 7
        {0.5f, 1.0f, 0.5f, 1.0f},     // 8
        {0.25f, 0.25f, 0.25f, 0.25f}, // 9
        {0.25f, 1.0f, 0.25f, 1.0f},   // 10
};
constexpr int kPatternCount = static_cast<int>(sizeof(kPatterns) / sizeof(kPatterns[0]));

} // namespace

bool GetLineDashPattern(int dashStyle, float pattern[kLineDashPatternLength])
{
    const int index = dashStyle - kFirstPatternStyle;
    if (index < 0 || index >= kPatternCount)
        return false;
    for (uint32_t i = 0; i < kLineDashPatternLength; ++i)
        pattern[i] = kPatterns[index][i];
    return true;
}

bool ApplyLineDashToPen(int dashStyle, LPenStyle& style)
{
    if (dashStyle >= LPenStyle::DashSolid && dashStyle < LPenStyle::DashCustom) {
        style.SetDashArray(nullptr, 0);
        style.dashStyle = dashStyle;
        return true;
    }
    float pattern[kLineDashPatternLength];
    if (!GetLineDashPattern(dashStyle, pattern))
        return false;
    return style.SetDashArray(pattern, kLineDashPatternLength);
}

void SetStyledLineDash(int dashStyle, LPenStyle& style)
{
    if (dashStyle > LPenStyle::DashCustom) {
        float pattern[kLineDashPatternLength];
        if (GetLineDashPattern(dashStyle, pattern) && style.SetDashArray(pattern, kLineDashPatternLength))
            return;
        style.SetDashArray(nullptr, 0);
        style.dashStyle = LPenStyle::DashSolid;
        return;
    }
    style.SetDashArray(nullptr, 0);
    style.dashStyle = dashStyle;
}
