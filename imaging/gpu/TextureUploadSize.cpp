#include "imaging/gpu/TextureUploadSize.h"

#include <cmath>

int32_t PowerOfTwoFloor(int32_t value)
{
    int32_t p = 1;
    while (p <= value / 2)
        p *= 2;
    return p;
}

int32_t PowerOfTwoCeiling(int32_t value)
{
    int32_t p = 1;
    while (p < value && p <= (1 << 29))
        p *= 2;
    return p;
}

TextureUploadPlan PlanTextureUpload(int32_t width, int32_t height, const TextureLimits& limits)
{
    TextureUploadPlan plan;
    plan.width = width;
    plan.height = height;
    if (width <= 0 || height <= 0)
        return plan;
    if (limits.powerOfTwoOnly) {
        const bool square = width == height && (width & (width - 1)) == 0;
        if (!square) {
            const int32_t larger = width > height ? width : height;
            int32_t side = PowerOfTwoCeiling(larger);
            const int32_t limit = limits.maxWidth < limits.maxHeight ? limits.maxWidth : limits.maxHeight;
            if (limit > 0) {
                const int32_t cap = PowerOfTwoFloor(limit);
                if (side > cap)
                    side = cap;
            }
            plan.width = side;
            plan.height = side;
            plan.squarePass = true;
        }
    }
    if (limits.maxWidth > 0 && limits.maxHeight > 0 &&
        (plan.width > limits.maxWidth || plan.height > limits.maxHeight)) {
        const double w = plan.width;
        const double h = plan.height;
        if (plan.width > plan.height) {
            plan.height = static_cast<int32_t>(std::lround(h / w * limits.maxWidth));
            plan.width = limits.maxWidth;
        } else {
            plan.width = static_cast<int32_t>(std::lround(w / h * limits.maxHeight));
            plan.height = limits.maxHeight;
        }
        if (plan.width < 1)
            plan.width = 1;
        if (plan.height < 1)
            plan.height = 1;
        plan.fitPass = true;
    }
    return plan;
}
