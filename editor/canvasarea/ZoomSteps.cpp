// Zoom steps.
#include "editor/canvasarea/ZoomSteps.h"

#include <algorithm>

float ClampZoomValue(float zoom)
{
    return std::clamp(zoom, 0.05f, 32.0f);
}

float ZoomInFromPercent(int percent)
{
    struct Step {
        int below;
        float zoom;
    };
    static const Step steps[] = {{10, 0.1f},  {25, 0.25f}, {50, 0.5f},  {75, 0.75f},  {100, 1.0f},
                                 {200, 2.0f}, {400, 4.0f}, {800, 8.0f}, {1600, 16.0f}};
    for (const Step& step : steps)
        if (percent < step.below)
            return step.zoom;
    return 32.0f;
}

float ZoomOutFromPercent(int percent)
{
    struct Step {
        int upTo;
        float zoom;
    };
    static const Step steps[] = {{10, 0.05f}, {25, 0.1f},  {50, 0.25f}, {75, 0.5f},  {100, 0.75f},
                                 {200, 1.0f}, {400, 2.0f}, {800, 4.0f}, {1600, 8.0f}};
    for (const Step& step : steps)
        if (percent <= step.upTo)
            return step.zoom;
    return 16.0f;
}

float WheelZoom(int sliderPercent, int notches)
{
    const float zoom = sliderPercent / 100.0f;
    float next = std::max(zoom + notches * zoom * 0.125f, 0.05f);
    if ((sliderPercent < 100 && next > 1.0f) || (sliderPercent > 100 && next < 1.0f))
        next = 1.0f;
    return next;
}
