// Layer::Draw, the one routine through which every project rendering passes, and the layer bitmap.
#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawTarget.h"
#include "document/bases/Element.h"
#include "document/render/RasterStore.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/ElementDrawFailure.h"
#include "document/project/Layer.h"
#include "document/project/LayerDrawSkip.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"

#include <cmath>

namespace {

// The target a layer draws into: the caller's, or an opacity group opened on it.
class LayerTarget {
public:
    LayerTarget(DrawTarget* target, uint8_t opacity) : m_base(target), m_opacity(opacity)
    {
        if (opacity < 255 || !target->SupportsTransparency())
            Open();
        else
            m_current = target;
    }
    ~LayerTarget() { Close(); }

    DrawTarget* Get() const { return m_current; }
    bool IsGroup() const { return m_group.IsOpen(); }
    void Open()
    {
        m_current = m_group.BeginOpacity(m_base, m_opacity);
        if (!m_current)
            m_current = m_base;
    }
    // Ends the group on the caller's target and resets its state.
    void Close()
    {
        if (!m_group.IsOpen())
            return;
        m_group.End();
        m_base->ApplyTransform();
        m_current = m_base;
    }

private:
    DrawTarget* m_base;
    DrawTarget* m_current = nullptr;
    uint8_t m_opacity;
    DrawGroupScope m_group;
};

bool IsComposedOverBackdrop(const Element* element)
{
    return element->GetBlendMode() != 0 || element->GetTypeId() == ElementTypeId::SketchImage;
}

// True when this thread leaves one of the visible elements out.
bool SkipsAny(const Element* elements)
{
    if (!LayerDrawSkip::Active())
        return false;
    for (const Element* element = elements; element; element = element->next)
        if (element->visible && LayerDrawSkip::Skips(element))
            return true;
    return false;
}

// The visible elements this thread leaves out, counted as the layer's blended and sketch counts count them.
uint32_t CountSkippedComposed(const Element* elements)
{
    uint32_t count = 0;
    if (!LayerDrawSkip::Active())
        return count;
    for (const Element* element = elements; element; element = element->next) {
        if (!element->visible || !LayerDrawSkip::Skips(element))
            continue;
        count += element->GetBlendMode() != 0 ? 1 : 0;
        count += element->GetTypeId() == ElementTypeId::SketchImage ? 1 : 0;
    }
    return count;
}

} // namespace

int Layer::Draw(int* result, LTaskContext* task, DrawTarget* target, float x, float y, float width, float height,
                bool storeInCache, bool useElementCaches, bool refreshBackdrops, bool* changedBelow,
                bool moreLayersFollow)
{
    bool changedHere = false;
    if (!changedBelow)
        changedBelow = &changedHere;
    // The layer's cached picture holds every visible element: not when this thread leaves one out.
    const uint32_t skippedComposed = CountSkippedComposed(elements);
    if (cacheHandle.IsReady() && !*changedBelow && !SkipsAny(elements) && target->DrawCachedElement(&cacheHandle))
        return *result = kTaskDone;

    const uint32_t count = CountElements();
    const double share = count ? 1.0 / count : 1.0;
    LayerTarget layerTarget(target, opacity);
    if (target->IsTextDocument() && target->SupportsTransparency())
        target->BeginLayerGroup(name);
    uint32_t composed = CountVisibleBlended() + CountVisibleSketches() - skippedComposed;

    uint32_t index = 0;
    for (Element* element = elements; element; element = element->next, ++index) {
        if (!element->visible || LayerDrawSkip::Skips(element))
            continue;
        LRectF bounds;
        element->GetBounds(bounds);

        if (refreshBackdrops && composed > 0 && IsComposedOverBackdrop(element)) {
            --composed;
            const bool last = composed == 0 && (!moreLayersFollow || !element->next);
            if (*changedBelow || !element->cacheHandle.IsReady()) {
                layerTarget.Get()->ApplyTransform();
                if (layerTarget.IsGroup()) {
                    layerTarget.Close();
                    if (!last)
                        layerTarget.Open();
                }
                // The element is composed over a copy of everything drawn beneath it so far.
                LImage* drawn = target->GetImage();
                LImage backdrop;
                if (drawn && drawn->IsValid() && backdrop.CopyFrom(*drawn))
                    element->SetImage(backdrop);
                element->cacheHandle.Invalidate();
                cacheHandle.Invalidate();
                if (last)
                    return *result = kTaskDone;
            }
        }

        DrawTarget* elementTarget = layerTarget.Get();
        DrawTarget* blendTarget = nullptr;
        const int32_t boundsWidth = static_cast<int32_t>(std::lround(bounds.right - bounds.left));
        const int32_t boundsHeight = static_cast<int32_t>(std::lround(bounds.bottom - bounds.top));
        if (target->IsVectorOutput() && element->GetBlendMode() != 0) {
            blendTarget = CreateRasterTarget(boundsWidth, boundsHeight);
            if (blendTarget) {
                int cleared = kTaskDone;
                blendTarget->DrawBackground(&cleared, 0x00FFFFFFu);
                elementTarget = blendTarget;
            }
        }

        // The translated tile below ends with the element's drawing: what follows draws on this one.
        DrawTarget* const untranslatedTarget = elementTarget;
        DrawGroupScope translation;
        if ((element->NeedsRasterCache() && target->IsElementTile()) ||
            (!element->cacheHandle.IsReady() && element->cacheWhenPlain)) {
            if (DrawTarget* moved = translation.BeginTranslate(elementTarget, bounds.left, bounds.top))
                elementTarget = moved;
        }

        LProgressRange range(task, index * share, share);
        int status = kTaskDone;
        LImage beneath;
        // The picture of the target the layer draws on now (a backdrop refresh may have reopened its
        // group, freeing the one before).
        LImage* baseImage = layerTarget.Get()->GetImage();
        if (useElementCaches) {
            // Erase strokes remove only the element's own pixels: what lay beneath is kept aside.
            if (element->HasEraseStrokes() && baseImage && baseImage->IsValid())
                beneath.CopyFrom(*baseImage);
            bool drewVector = false;
            element->Draw(&status, &range, elementTarget, &drewVector);
            if (drewVector)
                *changedBelow = true;
        } else {
            element->DrawVector(&status, &range, elementTarget);
        }

        translation.End();
        elementTarget = untranslatedTarget;
        range.SetProgress(1.0);
        if (status != kTaskDone || task->IsStopRequested()) {
            if (status == kDrawNotDrawn)
                NoteElementNotDrawn(*element, *this);
            DestroyDrawTarget(blendTarget);
            return *result = status != kTaskDone ? status : kTaskStopped;
        }

        if (beneath.IsValid() && baseImage && baseImage->IsValid() && LImage::SameSize(beneath, *baseImage)) {
            LImage::DrawOverStraight(*baseImage, beneath, 0, 0, beneath.format.width, beneath.format.height);
            int drawn = kTaskDone;
            elementTarget->DrawImage(&drawn, task, &beneath, 0, 0, beneath.format.width, beneath.format.height);
        }

        if (blendTarget) {
            blendTarget->ApplyTransform();
            LImage* picture = blendTarget->GetImage();
            int drawn = kTaskDone;
            if (picture && picture->IsValid())
                layerTarget.Get()->DrawImage(&drawn, task, picture, static_cast<int>(std::lround(bounds.left)),
                                             static_cast<int>(std::lround(bounds.top)), boundsWidth, boundsHeight);
            DestroyDrawTarget(blendTarget);
        }
    }

    layerTarget.Get()->ApplyTransform();
    if (storeInCache)
        RasterStore::RequestLayerRender(&cacheHandle, this, LRectF{x, y, width, height});
    layerTarget.Close();
    task->SetProgress(1.0);
    return *result = kTaskDone;
}

int Layer::RenderBitmap(int* result, LTaskContext* task, int32_t width, int32_t height)
{
    // A picture of an earlier drawing never stands in for one that failed.
    bitmap.Free();
    DrawTarget* raster = CreateRasterTarget(width, height);
    if (!raster)
        return *result = kTaskFailed;
    int cleared = kTaskDone;
    raster->DrawBackground(&cleared, 0x00FFFFFFu);
    bool changed = false;
    Draw(result, task, raster, 0, 0, static_cast<float>(width), static_cast<float>(height), false, false, false,
         &changed, true);
    if (*result == kTaskDone) {
        LImage* drawn = raster->GetImage();
        if (!drawn || !drawn->IsValid() || !bitmap.CopyFrom(*drawn))
            *result = kTaskFailed;
    }
    DestroyDrawTarget(raster);
    return *result;
}

int Layer::RenderImage(int* result, LTaskContext* task, int32_t width, int32_t height, LImage& output)
{
    output.Free();
    for (Element* element = elements; element; element = element->next)
        element->cacheHandle.Invalidate();
    DrawTarget* raster = CreateRasterTarget(width, height);
    if (!raster)
        return *result = kTaskFailed;
    if (GetRasterTargetMaker().setElementTile)
        GetRasterTargetMaker().setElementTile(raster, false);
    int cleared = kTaskDone;
    raster->DrawBackground(&cleared, 0x00FFFFFFu);
    bool changed = false;
    Draw(result, task, raster, 0, 0, static_cast<float>(width), static_cast<float>(height), false, true, false,
         &changed, true);
    if (*result == kTaskDone) {
        LImage* drawn = raster->GetImage();
        if (!drawn || !drawn->IsValid() || !output.CopyFrom(*drawn))
            *result = kTaskFailed;
    }
    DestroyDrawTarget(raster);
    return *result;
}

void Layer::RenderBackdrops(LTaskContext* task, int32_t width, int32_t height, bool moreFollow, bool* changedBelow,
                            LImage& backdrop)
{
    DrawTarget* raster = CreateRasterTarget(width, height);
    if (!raster)
        return;
    int status = kTaskDone;
    raster->DrawBackground(&status, 0x00FFFFFFu);
    if (backdrop.IsValid())
        raster->DrawImage(&status, task, &backdrop, 0, 0, backdrop.format.width, backdrop.format.height);
    Draw(&status, task, raster, 0, 0, static_cast<float>(width), static_cast<float>(height), true, true, true,
         changedBelow, moreFollow);
    if (status == kTaskDone && moreFollow) {
        LImage* drawn = raster->GetImage();
        if (drawn && drawn->IsValid())
            backdrop.CopyFrom(*drawn);
    }
    DestroyDrawTarget(raster);
}
