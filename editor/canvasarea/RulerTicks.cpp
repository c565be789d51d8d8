#include "editor/canvasarea/RulerTicks.h"

#include "foundation/settings/MeasureUnits.h"

#include <cmath>

namespace {

constexpr float kTickMinimumZoom = 0.05f;
constexpr float kTickCentimetresPerInch = 0.39370078f;
constexpr float kFinestImperialStep = 5.0f; // pixels between drawn ticks of inches and pixels, at least
constexpr float kFinestMetricStep = 4.0f;
constexpr int kImperialLevels = 4; // sixteenths, eighths, quarters, halves

int ImperialLength(long k)
{
    if (k % 16 == 0)
        return 5;
    if (k % 8 == 0)
        return 4;
    if (k % 4 == 0)
        return 3;
    if (k % 2 == 0)
        return 2;
    return 1;
}

int MetricLength(long k)
{
    if (k % 10 == 0)
        return 5;
    if (k % 5 == 0)
        return 4;
    return 1;
}

} // namespace

RulerUnit ReadRulerUnit()
{
    const int unit = ReadDefaultUnit();
    return unit >= 0 && unit <= 3 ? static_cast<RulerUnit>(unit) : RulerUnit::Inches;
}

void LayoutRulerTicks(RulerUnit unit, float resolution, float zoom, float offset, float length, float labelGap,
                      std::vector<RulerTick>& ticks)
{
    ticks.clear();
    if (zoom < kTickMinimumZoom)
        zoom = kTickMinimumZoom;
    if (resolution <= 0.0f)
        resolution = 72.0f;
    const bool metric = unit == RulerUnit::Centimetres || unit == RulerUnit::Millimetres;
    double base = 0.0; // window pixels of one base unit
    long count = 1;    // base units from one drawn tick to the next
    if (metric) {
        base = static_cast<double>(resolution) * kTickCentimetresPerInch * zoom * 0.1;
        if (base < kFinestMetricStep)
            count = base * 5.0 >= kFinestMetricStep ? 5 : 10;
    } else {
        base = unit == RulerUnit::Pixels ? zoom / 16.0 : static_cast<double>(resolution) * zoom / 16.0;
        if (unit == RulerUnit::Pixels) {
            while (base * count <= 1.0)
                count *= 2;
        }
        for (int level = 0; level < kImperialLevels && base * count < kFinestImperialStep; ++level)
            count *= 2;
    }
    const double step = base * static_cast<double>(count);
    if (step <= 0.0 || !std::isfinite(step))
        return;
    long k = static_cast<long>(std::ceil(offset / step)) * count;
    bool labelled = false;
    double lastLabel = 0.0;
    for (;; k += count) {
        const double at = std::round(static_cast<double>(k) * base) - offset;
        if (at > length)
            break;
        if (at < 0.0)
            continue;
        RulerTick tick = {static_cast<int>(at), metric ? MetricLength(k) : ImperialLength(k), false, 0};
        if (tick.length == 5 && (!labelled || at - lastLabel >= labelGap)) {
            tick.label = true;
            labelled = true;
            lastLabel = at;
            tick.number = static_cast<int>(unit == RulerUnit::Millimetres   ? k
                                           : unit == RulerUnit::Centimetres ? k / 10
                                                                            : k / 16);
        }
        ticks.push_back(tick);
    }
}
