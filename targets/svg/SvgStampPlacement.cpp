#include "targets/svg/SvgStampPlacement.h"

#include "document/paths/PathPoint.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/DabGenerator.h"
#include "imaging/brush/StampPlacement.h"

#include <cmath>
#include <cstdlib>

namespace {

void TakeDabs(const DabGenerator& generator, StampPositions& out)
{
    for (const Dab* dab = generator.head; dab; dab = dab->next)
        out.Add(LPointF{dab->x, dab->y});
}

// Pressure of anchor i as a fraction of the device's maximum; 1 without samples.
float PressureAt(const PressureSamples* pressure, uint32_t i)
{
    if (!pressure || !pressure->values || pressure->count == 0 || pressure->maximum <= 0)
        return 1.0f;
    if (i >= pressure->count)
        i = pressure->count - 1;
    return static_cast<float>(pressure->values[i]) / static_cast<float>(pressure->maximum);
}

} // namespace

void PlaceStrokeStamps(const BezierSegment* first, float width, float spacingFactor, StampPositions& out)
{
    out.list.clear();
    if (!first || !(width > 0.0f)) {
        out.Seal();
        return;
    }
    DabGenerator generator;
    generator.brushSize = &width;
    generator.spacingFactor = spacingFactor;
    generator.Start(first->start.x, first->start.y, 1.0f);
    for (const BezierSegment* s = first; s; s = s->Next()) {
        if (s->kind == 0) {
            if (s != first)
                generator.Start(s->end.x, s->end.y, 1.0f);
            continue;
        }
        generator.AddBezier(s->start, s->control1, s->control2, s->end, 1.0f, 1.0f);
    }
    TakeDabs(generator, out);
    out.Seal();
}

void PlaceCustomBrushStamps(const CustomBrushStyle& style, const BezierSegment* first, const PressureSamples* pressure,
                            StampPositions& out)
{
    out.list.clear();
    const float stampSide = 2.0f * style.size;
    if (!first || !(stampSide > 0.0f)) {
        out.Seal();
        return;
    }
    std::vector<StampAnchor> anchors;
    anchors.push_back({first->start, PressureAt(pressure, 0), false});
    uint32_t anchor = 1;
    for (const BezierSegment* s = first; s; s = s->Next(), ++anchor)
        anchors.push_back({s->end, PressureAt(pressure, anchor), s->kind == 0 && s != first});
    DabGenerator generator;
    PlaceStampsAlongRuns(anchors.data(), static_cast<uint32_t>(anchors.size()), stampSide,
                         style.spacing > 0.0f ? style.spacing : 0.5f, &style, generator);

    const uint32_t count = style.count > 0 ? style.count : 1;
    float stamps = static_cast<float>(count);
    float jitter = style.scatter * stampSide;
    const bool scatterX = style.scatterX || style.scatterX == style.scatterY;
    const bool scatterY = style.scatterY || style.scatterX == style.scatterY;
    for (const Dab* dab = generator.head; dab; dab = dab->next) {
        const uint32_t n = stamps >= 1.0f ? static_cast<uint32_t>(std::lround(stamps)) : 1;
        for (uint32_t i = 0; i < n && i < 1024; ++i) {
            LPointF p = {dab->x, dab->y};
            if (jitter > 0.0f) {
                const float amount = style.scatterByPressure ? jitter * dab->weight : jitter;
                if (scatterX)
                    p.x += std::rand() / 32767.0f * amount * ((std::rand() & 1) ? 1.0f : -1.0f);
                if (scatterY)
                    p.y += std::rand() / 32767.0f * amount * ((std::rand() & 1) ? 1.0f : -1.0f);
            }
            out.Add(p);
        }
        if (style.countFade > 0)
            stamps = std::fmax(1.0f, stamps - static_cast<float>(count) / style.countFade);
        if (style.scatterDivisor > 0)
            jitter = std::fmax(0.0f, jitter - style.scatter / style.scatterDivisor * stampSide);
    }
    out.Seal();
}
