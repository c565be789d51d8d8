// The custom brush's drawing: drop shadow, glows, stamps and bevel as target operations, each pass
// seeded with the style's seed so that all of them see the same jitter on every draw.
#include "elements/brushes/CustomBrushElement.h"

#include "document/drawing/DrawGroupScope.h"
#include "document/paths/PathPoint.h"
#include "document/records/PaintValue.h"
#include "elements/freehand/StrokeGlowEnd.h"
#include "foundation/system/SharedRandom.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/WeightedProgress.h"
#include "graphics/LPenStyle.h"

namespace {

// The stroke kind the targets know the custom brush's shadow and bevel by.
constexpr int kCustomBrushTipType = 12;

enum : uint32_t { kStepShadow, kStepStamps, kStepBevel, kStepInnerGlow, kStepOuterGlow, kStepCount };

} // namespace

int CustomBrushElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    *result = kDrawDone;
    if (!target)
        return *result = kDrawNotDrawn;
    LRectF bounds{};
    GetBounds(bounds);
    CustomBrushProperties record = GetProperties();
    if (!record.smoothed)
        return *result;
    CustomBrushStyle& style = record.style;
    const float width = record.GetStampWidth();

    WeightedProgress progress;
    if (progress.Init(kStepCount, task, 0)) {
        progress.weights[kStepShadow] = record.shadow ? 5 : 0;
        progress.weights[kStepStamps] = 2;
        progress.weights[kStepBevel] = record.HasValue() ? 3 : 0;
        progress.weights[kStepInnerGlow] = record.first ? 7 : 0;
        progress.weights[kStepOuterGlow] = record.second ? 7 : 0;
    }

    // Under Wine the stamps are laid relative to the element's corner and the target is moved back,
    // keeping the stamp work image small and its coordinates exact.
    const bool tile = target->IsElementTile();
    const bool wine = IsRunningOnWine();
    if (tile || wine)
        record.MovePaths(-bounds.left, -bounds.top, true);
    const bool markup = target->IsTextDocument() && target->SupportsTransparency();

    // Declared in the order they close, so a failure never leaves the target in an open group.
    DrawGroupScope translation;
    DrawGroupScope erasable;
    DrawGroupScope eraseClip;
    DrawGroupScope outerGlow;
    DrawGroupScope innerGlow;
    DrawTarget* drawOn = target;
    if (wine && !tile) {
        drawOn = translation.BeginTranslate(target, bounds.left, bounds.top);
        if (!drawOn)
            return *result = kDrawNotDrawn;
    }
    if (markup && record.head)
        erasable.BeginErasable(drawOn);
    eraseClip.BeginEraseClip(drawOn, record.head);

    auto finished = [&](int drawn) {
        if (drawn != kDrawDone) {
            *result = drawn;
            return true;
        }
        if (task && task->IsStopRequested()) {
            *result = kDrawCancelled;
            return true;
        }
        return false;
    };

    PathPoint* points = record.smoothed->First();
    PressureSamples* pressure = record.smoothed->pressure;
    LRectF pathBounds = record.GetPathBounds(width);
    const uint32_t seed = static_cast<uint32_t>(style.seed);

    if (record.shadow) {
        LPenStyle penStyle;
        SeedSharedRandom(seed);
        if (finished(drawOn->CastFreehandShadow(result, progress.BeginStep(kStepShadow), kCustomBrushTipType, &style,
                                                points, width, false, penStyle, record.shadow, &pathBounds, pressure)))
            return *result;
    }
    if (record.second) {
        drawOn = outerGlow.BeginOuterGlow(drawOn, *record.second);
        if (!drawOn)
            return *result = kDrawNotDrawn;
    }
    if (record.first) {
        drawOn = innerGlow.BeginInnerGlow(drawOn, *record.first);
        if (!drawOn)
            return *result = kDrawNotDrawn;
    }
    SeedSharedRandom(seed);
    if (finished(drawOn->DrawCustomBrushStroke(result, progress.BeginStep(kStepStamps), nullptr, &style, points,
                                               &pathBounds, pressure)))
        return *result;
    if (markup && record.shadow)
        drawOn->SetNodeAttribute(L"id", L"shadowsource", L"g", nullptr, 1);
    if (record.HasValue()) {
        const StylePaint paint = style.GetStampPaint();
        const COLORREF c = paint.GetColour();
        const PaintValue stampPaint = PaintValue::FromRgba(GetRValue(c), GetGValue(c), GetBValue(c), paint.GetAlpha());
        SeedSharedRandom(seed);
        if (finished(drawOn->BevelFreehandStroke(result, progress.BeginStep(kStepBevel), kCustomBrushTipType, &style,
                                                 points, width, stampPaint, record.GetBevel(), &pathBounds, pressure)))
            return *result;
    }
    return EndStrokeGlows(result, task, progress, innerGlow, kStepInnerGlow, outerGlow, kStepOuterGlow);
}
