// The rectangle's vector drawing: its effects, blend layer and rotation as groups of the target, the
// shape, and on the SVG target the attributes that mark the drop shadow.
#include "elements/RectangleElement.h"

#include "document/drawing/DrawGroupScope.h"
#include "foundation/threads/WeightedProgress.h"
#include "foundation/text/LFormat.h"

namespace {

enum : uint32_t { kStepShadow, kStepShape, kStepBevel, kStepInnerGlow, kStepOuterGlow, kStepCount };

} // namespace

int RectangleElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    *result = kDrawDone;
    if (!target)
        return *result = kDrawNotDrawn;

    LRectF elementBounds{};
    GetBounds(elementBounds);
    RectangleProperties record = GetProperties();
    LRectF box = record.bounds;
    if (target->IsElementTile() && IsDrawnFromBitmap())
        box.Offset(-elementBounds.left, -elementBounds.top);
    const bool markup = target->IsTextDocument() && target->SupportsTransparency();

    // The groups the drawing opens, declared in the order they close, whether or not the drawing
    // succeeded, so that a failure never leaves the target inside an open group.
    DrawGroupScope blendLayer;
    DrawGroupScope erasable;
    DrawGroupScope eraseClip;
    DrawGroupScope rotated;
    DrawGroupScope outerGlow;
    DrawGroupScope innerGlow;
    if (markup && record.head)
        erasable.BeginErasable(target);
    eraseClip.BeginEraseClip(target, record.head);

    WeightedProgress progress;
    if (progress.Init(kStepCount, task, 0)) {
        progress.weights[kStepShadow] = record.shadow ? 5 : 0;
        progress.weights[kStepShape] = 1;
        progress.weights[kStepBevel] = record.HasValue() ? 3 : 0;
        progress.weights[kStepInnerGlow] = record.first ? 7 : 0;
        progress.weights[kStepOuterGlow] = record.second ? 7 : 0;
    }

    DrawTarget* drawOn = target;
    LImage& image = GetImage();
    if (record.blendMode != 0 && image.IsValid()) {
        if (DrawTarget* layer = blendLayer.BeginBlendLayer(target, record.blendMode, &image, elementBounds, task))
            drawOn = layer;
    }
    if (record.rotation != 0.0f) {
        drawOn = rotated.BeginRotate(drawOn, record.rotation, (box.left + box.right) / 2.0f,
                                     (box.top + box.bottom) / 2.0f);
        // A target that could not open the group cannot draw the element turned.
        if (!drawOn)
            return *result = kDrawNotDrawn;
    }

    RectRecord fill;
    fill.Init();
    fill.bounds = box;
    fill.stroke = record.stroke;
    fill.cornerRadius = record.cornerRadius;
    fill.strokeWidth = record.strokeWidth;
    fill.fill = record.fill;
    fill.bevel = record.GetBevel();
    fill.shadow = record.shadow;
    fill.innerGlow = record.first;
    fill.outerGlow = record.second;

    int drawn = kDrawDone;
    if (record.shadow)
        drawn = drawOn->CastRectShadow(result, progress.BeginStep(kStepShadow), &fill);
    if (drawn == kDrawDone && record.second) {
        drawOn = outerGlow.BeginOuterGlow(drawOn, *record.second);
        if (!drawOn)
            drawn = *result = kDrawNotDrawn;
    }
    if (drawn == kDrawDone && record.first) {
        drawOn = innerGlow.BeginInnerGlow(drawOn, *record.first);
        if (!drawOn)
            drawn = *result = kDrawNotDrawn;
    }
    if (drawn == kDrawDone) {
        LTaskContext* step = progress.BeginStep(kStepShape);
        drawn = record.fill ? drawOn->FillRect(result, step, &fill) : drawOn->StrokeRect(result, step, &fill);
    }
    if (drawn == kDrawDone && markup && record.shadow) {
        const ShadowStyle& s = *record.shadow;
        wchar_t value[64];
        FormatToBufferW(value, 64, L"%d,%d,%d,%d", static_cast<int>(s.blur), s.offsetX, s.offsetY, s.size);
        drawOn->SetNodeAttribute(L"qib:shadow", value, L"rect", nullptr, 1);
        drawOn->SetNodeAttribute(L"id", L"shadowsource", L"rect", nullptr, 1);
    }
    if (drawn == kDrawDone && record.HasValue()) {
        LTaskContext* step = progress.BeginStep(kStepBevel);
        drawn = record.fill ? drawOn->BevelFilledRect(result, step, &fill) : drawOn->BevelRect(result, step, &fill);
    }

    // The glows are composed as they close; the first failure stays the result. The other groups
    // close as their scopes end.
    int closing = kDrawDone;
    if (innerGlow.IsOpen()) {
        innerGlow.End(&closing, progress.BeginStep(kStepInnerGlow));
        if (drawn == kDrawDone)
            drawn = closing;
    }
    if (outerGlow.IsOpen()) {
        outerGlow.End(&closing, progress.BeginStep(kStepOuterGlow));
        if (drawn == kDrawDone)
            drawn = closing;
    }
    return *result = drawn;
}
