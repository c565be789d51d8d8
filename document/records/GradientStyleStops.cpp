#include "document/records/PaintValue.h"

#include <windows.h>

#include <cmath>

namespace {

float ClampStopPosition(float position)
{
    if (position <= 0.0f)
        return 0.01f;
    if (position >= 1.0f)
        return 0.99f;
    return position;
}

uint8_t Interpolate(int low, int high, float fraction)
{
    const long step = std::lround(static_cast<double>(high - low) * fraction);
    return static_cast<uint8_t>(low + step);
}

} // namespace

int32_t GradientStyle::AddStop(float position, LColor colour)
{
    position = ClampStopPosition(position);
    uint32_t used = stopCount;
    if (used > stopColours.count || used > stopPositions.count)
        return -1;
    if (used == stopColours.count || used == stopPositions.count) {
        const uint32_t grown = used < 5 ? 10 : used * 2;
        if (!stopColours.Resize(grown))
            return -1;
        if (!stopPositions.SetCount(grown)) {
            stopColours.Resize(used);
            return -1;
        }
    }
    uint32_t index = 0;
    for (uint32_t i = 0; i < used; ++i)
        if (stopPositions[i] <= position)
            index = i + 1;
    for (uint32_t i = used; i > index; --i) {
        stopColours[i] = stopColours[i - 1];
        stopPositions[i] = stopPositions[i - 1];
    }
    stopColours[index] = colour;
    stopPositions[index] = position;
    stopCount = used + 1;
    return static_cast<int32_t>(index);
}

void GradientStyle::RemoveStop(uint32_t index)
{
    if (index >= stopCount || stopCount > stopColours.count || stopCount > stopPositions.count)
        return;
    for (uint32_t i = index; i + 1 < stopCount; ++i) {
        stopColours[i] = stopColours[i + 1];
        stopPositions[i] = stopPositions[i + 1];
    }
    --stopCount;
}

void GradientStyle::Reverse()
{
    const uint32_t count = stopCount;
    if (count > stopColours.count || count > stopPositions.count)
        return;
    for (uint32_t i = 0; i < count / 2; ++i) {
        const uint32_t j = count - 1 - i;
        const LColor colour = stopColours[i];
        stopColours[i] = stopColours[j];
        stopColours[j] = colour;
        const float position = stopPositions[i];
        stopPositions[i] = stopPositions[j];
        stopPositions[j] = position;
    }
    for (uint32_t i = 0; i < count; ++i)
        stopPositions[i] = 1.0f - stopPositions[i];
    // Exactly the stops in use remain.
    stopColours.Resize(count);
    stopPositions.SetCapacity(count);
}

LColor GradientStyle::ColourAt(float position) const
{
    position = ClampStopPosition(position);
    const uint32_t count = stopCount <= stopColours.count && stopCount <= stopPositions.count ? stopCount : 0;
    if (count == 0)
        return LColor{0, 255};
    int32_t lower = -1;
    int32_t upper = -1;
    for (uint32_t i = 0; i < count; ++i) {
        if (stopPositions[i] == position)
            return stopColours[i];
        if (stopPositions[i] < position)
            lower = static_cast<int32_t>(i);
        else if (upper < 0)
            upper = static_cast<int32_t>(i);
    }
    if (lower < 0)
        return stopColours[static_cast<uint32_t>(upper)];
    if (upper < 0)
        return stopColours[static_cast<uint32_t>(lower)];
    const LColor& low = stopColours[static_cast<uint32_t>(lower)];
    const LColor& high = stopColours[static_cast<uint32_t>(upper)];
    const float span = stopPositions[static_cast<uint32_t>(upper)] - stopPositions[static_cast<uint32_t>(lower)];
    const float fraction = span > 0.0f ? (position - stopPositions[static_cast<uint32_t>(lower)]) / span : 0.0f;
    const uint8_t red = Interpolate(GetRValue(low.colour), GetRValue(high.colour), fraction);
    const uint8_t green = Interpolate(GetGValue(low.colour), GetGValue(high.colour), fraction);
    const uint8_t blue = Interpolate(GetBValue(low.colour), GetBValue(high.colour), fraction);
    return LColor{static_cast<uint32_t>(RGB(red, green, blue)), Interpolate(low.alpha, high.alpha, fraction)};
}
