// The image element's vector drawing: the picture (mirrored, faded as a watermark, or as its sketch)
// or the traced paths, rotated about the centre, inside a blend layer or a temporary raster target
// when the target asks for one. The picture is read under the element's lock.
#include "elements/images/ImageElement.h"

#include "document/drawing/DrawGroupScope.h"
#include "document/bases/RasterTargetMaker.h"
#include "elements/images/ImagePictureLimits.h"
#include "elements/images/ImageSketch.h"
#include "elements/images/ImageTracer.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/PixelFormat.h"

#include <cmath>

namespace {

int32_t RoundToInt(float value)
{
    return static_cast<int32_t>(RoundFloat(value));
}

bool DrawStopped(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

// A step of the task's progress, or none without a task.
class ProgressStep {
public:
    ProgressStep(LTaskContext* task, double offset, double scale) : m_range(task, offset, scale), m_task(task) {}
    LTaskContext* Get() { return m_task ? &m_range : nullptr; }

private:
    LProgressRange m_range;
    LTaskContext* m_task;
};

// Destroys a draw target made with new when the scope ends.
struct OwnedTarget {
    DrawTarget* target = nullptr;
    ~OwnedTarget() { DestroyDrawTarget(target); }
};

} // namespace

int ImageElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    *result = kDrawDone;
    if (!target)
        return *result = kDrawNotDrawn;

    const bool tile = target->IsElementTile();
    LRectF bounds{};
    GetBounds(bounds);
    const bool markup = target->IsTextDocument() && target->SupportsTransparency();
    // A copy holds the settings, the erase strokes and a reference to the traced paths; the picture
    // itself is read from the element under its lock.
    const ImageProperties settings = GetProperties();
    const bool vectorised = settings.vectorised != 0;

    DrawGroupScope erasable;
    DrawGroupScope blendLayer;
    DrawGroupScope eraseClip;
    if (markup && settings.head)
        erasable.BeginErasable(target);

    DrawTarget* drawOn = target;
    OwnedTarget raster;
    const int32_t blendMode = settings.effectsImage && settings.blendMode == 0 ? kEffectsBlendMode : settings.blendMode;
    LImage& derived = GetImage();
    if ((settings.blendMode != 0 || settings.effectsImage) && derived.IsValid()) {
        if (DrawTarget* layer = blendLayer.BeginBlendLayer(target, blendMode, &derived, bounds, task))
            drawOn = layer;
    } else if (vectorised && markup && target->WantsTracedImagesAsBitmaps()) {
        const int32_t w = RoundToInt(bounds.Width()), h = RoundToInt(bounds.Height());
        if (IsPictureSizeAllowed(w, h))
            raster.target = CreateRasterTarget(w, h);
        if (!raster.target)
            return *result = kDrawNotDrawn;
        int cleared = 0;
        raster.target->DrawBackground(&cleared, 0x00FFFFFFu);
        drawOn = raster.target;
    }
    // The element's own bitmap, a blend layer and the temporary raster target are all of the bounds'
    // size: drawing into them is relative to the bounds' corner.
    const bool relative = tile || drawOn != target;
    eraseClip.BeginEraseClip(drawOn, settings.head);

    int drawn = vectorised ? DrawTraced(task, drawOn, relative, bounds, raster.target != nullptr, markup)
                           : DrawPicture(task, drawOn, relative, bounds);
    eraseClip.End();
    erasable.End();
    if (drawn == kDrawDone && DrawStopped(task))
        drawn = kDrawCancelled;
    {
        ProgressStep step(task, 0.7, 0.3);
        blendLayer.End(nullptr, step.Get());
    }
    if (raster.target && drawn == kDrawDone) {
        LImage* picture = raster.target->GetImage();
        if (picture && picture->IsValid()) {
            int placed = 0;
            target->DrawImage(&placed, task, picture, RoundToInt(bounds.left), RoundToInt(bounds.top),
                              RoundToInt(bounds.Width()), RoundToInt(bounds.Height()));
            if (placed != kDrawDone)
                drawn = placed;
        }
    }
    return *result = drawn;
}

int ImageElement::DrawPicture(LTaskContext* task, DrawTarget* target, bool relative, const LRectF& bounds)
{
    const bool sketchKind = GetTypeId() == ElementTypeId::SketchImage;
    LImage own; // a mirrored, faded or sketched copy when the picture is not drawn as it is
    float x, y, width, height, rotation;
    int32_t strength = 0;
    bool sketch = false;
    DrawGroupScope rotated;
    {
        Guard guard(m_lock);
        ImageProperties& r = m_record;
        x = r.x;
        y = r.y;
        width = r.width;
        height = r.height;
        rotation = r.rotation;
        strength = r.sketchStrength;
        sketch = sketchKind || r.sketchEffect;
        if (!r.picture.IsValid())
            return kDrawNotDrawn;
        if (relative) {
            x = rotation != 0.0f ? (bounds.Width() - width) / 2.0f : 0.0f;
            y = rotation != 0.0f ? (bounds.Height() - height) / 2.0f : 0.0f;
        }
        if (rotation != 0.0f) {
            const float cx = relative ? bounds.Width() / 2.0f : r.x + r.width / 2.0f;
            const float cy = relative ? bounds.Height() / 2.0f : r.y + r.height / 2.0f;
            target = rotated.BeginRotate(target, rotation, cx, cy);
            if (!target)
                return kDrawNotDrawn;
        }
        LImage* picture = &r.picture;
        const int32_t flip = r.MakeFlipMode();
        if (sketch && m_image.IsValid()) {
            // The sketch made before (or the project's) is drawn as it is.
            int drawn = kDrawDone;
            return target->DrawImage(&drawn, task, &m_image, RoundToInt(x), RoundToInt(y), RoundToInt(width),
                                     RoundToInt(height));
        }
        if (flip != 0 || sketch) {
            ProgressStep step(task, 0.0, 0.2);
            if (!own.CopyFrom(r.picture) || (flip != 0 && LImage::TransformInPlace(own, flip) != 0))
                return kDrawNotDrawn;
            picture = &own;
        }
        if (!sketch) {
            int drawn = kDrawDone;
            if (r.watermark) {
                LImage faded;
                LImage::CopyWithOpacity(*picture, r.opacity, faded);
                if (!faded.IsValid())
                    return kDrawNotDrawn;
                return target->DrawImage(&drawn, task, &faded, RoundToInt(x), RoundToInt(y), RoundToInt(width),
                                         RoundToInt(height));
            }
            return target->DrawImage(&drawn, task, picture, RoundToInt(x), RoundToInt(y), RoundToInt(width),
                                     RoundToInt(height));
        }
    }
    // The sketch is computed outside the lock, from the element's own copy.
    LImage sketched;
    ProgressStep step(task, 0.2, 0.5);
    const int made = SketchPicture(step.Get(), own, strength, sketched);
    if (made != 0)
        return made;
    if (!sketched.IsValid())
        return kDrawNotDrawn;
    int drawn = kDrawDone;
    target->DrawImage(&drawn, task, &sketched, RoundToInt(x), RoundToInt(y), RoundToInt(width), RoundToInt(height));
    SetImage(sketched);
    return drawn;
}

int ImageElement::TraceNow(LTaskContext* task)
{
    LImage source;
    int32_t w = 0, h = 0, flip = 0, detail = 0;
    {
        Guard guard(m_lock);
        ImageProperties& r = m_record;
        w = RoundToInt(r.width);
        h = RoundToInt(r.height);
        flip = r.MakeFlipMode();
        detail = r.vectorDetail;
        if (!r.picture.IsValid() || !IsPictureSizeAllowed(w, h))
            return kDrawNotDrawn;
        ProgressStep step(task, 0.0, 0.1);
        const bool same = r.picture.format.width == w && r.picture.format.height == h;
        if (same ? !source.CopyFrom(r.picture) : LImage::ResizeTo(r.picture, source, w, h, false, 0) != 0)
            return kDrawNotDrawn;
    }
    LImage flat;
    if (!LImage::FlattenToRgb24(source, flat, 0xFFFFFF))
        return kDrawNotDrawn;
    source.Free();
    if (flip != 0 && LImage::TransformInPlace(flat, flip) != 0)
        return kDrawNotDrawn;
    Element* chain = nullptr;
    ProgressStep step(task, 0.1, 0.1);
    const int traced = TraceImage(step.Get(), flat, detail, chain);
    if (traced != 0)
        return traced;
    Guard guard(m_lock);
    m_record.SetPathList(chain);
    return kDrawDone;
}

int ImageElement::DrawTraced(LTaskContext* task, DrawTarget* target, bool relative, const LRectF& bounds,
                             bool throughRaster, bool markup)
{
    if (GetProperties().CountPaths() == 0) {
        const int traced = TraceNow(task);
        if (traced != kDrawDone)
            return traced;
    }
    // The copy keeps the list alive while it is drawn, whatever happens to the element's record.
    const ImageProperties r = GetProperties();
    if (!r.paths || !r.pathLock)
        return kDrawNotDrawn;

    DrawGroupScope rotated;
    DrawGroupScope moved;
    DrawGroupScope scaled;
    DrawTarget* drawOn = target;
    if (r.rotation != 0.0f) {
        const float cx = relative ? bounds.Width() / 2.0f : r.x + r.width / 2.0f;
        const float cy = relative ? bounds.Height() / 2.0f : r.y + r.height / 2.0f;
        drawOn = rotated.BeginRotate(drawOn, r.rotation, cx, cy);
        if (!drawOn)
            return kDrawNotDrawn;
    }
    const float dx = relative ? r.x - bounds.left : r.x;
    const float dy = relative ? r.y - bounds.top : r.y;
    if (dx != 0.0f || dy != 0.0f) {
        drawOn = moved.BeginTranslate(drawOn, dx, dy);
        if (!drawOn)
            return kDrawNotDrawn;
    }
    const float fitW = r.pathFit.Width(), fitH = r.pathFit.Height();
    if (fitW > 0.0f && fitH > 0.0f && (fitW != r.width || fitH != r.height)) {
        drawOn = scaled.BeginScale(drawOn, r.width / fitW, r.height / fitH);
        if (!drawOn)
            return kDrawNotDrawn;
    }

    EnterCriticalSection(&r.pathLock->section);
    uint32_t count = 0;
    for (Element* path = r.paths->head; path; path = path->next)
        ++count;
    const uint32_t every = count / 25 > 1 ? count / 25 : 1;
    uint32_t index = 0;
    for (Element* path = r.paths->head; path; path = path->next, ++index) {
        // A path a target cannot fill is left out; the others still draw.
        int one = 0;
        path->DrawVector(&one, nullptr, drawOn);
        if (task && index % every == 0) {
            task->SetProgress(0.2 + 0.7 * index / count);
            if (task->IsStopRequested())
                break;
        }
    }
    LeaveCriticalSection(&r.pathLock->section);
    if (DrawStopped(task))
        return kDrawCancelled;

    if (markup && !throughRaster) {
        drawOn->FlushTracedPaths();
        Guard guard(m_lock);
        drawOn->AttachSourceImage(&m_record.picture, 0, 0, RoundToInt(r.width), RoundToInt(r.height), r.vectorDetail);
    }
    const bool sketch = GetTypeId() == ElementTypeId::SketchImage || r.sketchEffect;
    if (sketch) {
        LImage* picture = drawOn->GetImage();
        if (picture && picture->IsValid()) {
            LImage sketched;
            const int made = SketchPicture(task, *picture, r.sketchStrength, sketched);
            if (made != 0)
                return made;
            picture->TakeFrom(sketched);
        }
    }
    return kDrawDone;
}
