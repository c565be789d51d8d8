// Project::Render and the layer bitmaps of the project and layered writers.
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"

int Project::Render(int* result, LTaskContext* task, DrawTarget* target, Layer* splitLayer, bool stopAtSplit,
                    bool useCaches)
{
    uint32_t visibleCount = 0;
    for (const Layer* layer = layers; layer; layer = layer->next)
        visibleCount += layer->visible ? 1 : 0;
    const double share = visibleCount ? 1.0 / visibleCount : 1.0;

    uint32_t drawn = 0;
    bool changedBelow = false;
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (!layer->visible)
            continue;
        const double offset = drawn++ * share;
        if (layer == splitLayer) {
            // The split layer is drawn by the editor itself; its elements get their caches.
            layer->RequestElementRenders(LRectF{0, 0, static_cast<float>(width), static_cast<float>(height)});
            if (stopAtSplit)
                break;
            splitLayer = nullptr;
            continue;
        }
        if (splitLayer && !stopAtSplit)
            continue;
        LProgressRange range(task, offset, share);
        int status = kTaskDone;
        layer->Draw(&status, &range, target, 0, 0, static_cast<float>(width), static_cast<float>(height), useCaches,
                    useCaches, false, &changedBelow, true);
        range.SetProgress(1.0);
        if (status != kTaskDone)
            return *result = status;
        if (task->IsStopRequested())
            return *result = kTaskStopped;
    }
    task->SetProgress(1.0);
    return *result = kTaskDone;
}

int Project::RenderLayerBitmaps(int* result, LTaskContext* task)
{
    const uint32_t count = CountLayers();
    uint32_t index = 0;
    int outcome = kTaskDone;
    for (Layer* layer = layers; layer; layer = layer->next) {
        int status = kTaskDone;
        layer->RenderBitmap(&status, task, width, height);
        if (task->IsStopRequested() || status == kTaskStopped)
            return *result = kTaskStopped;
        if (status != kTaskDone)
            outcome = kTaskFailed;
        task->SetProgress(static_cast<double>(++index) / count);
    }
    return *result = outcome;
}

int Project::CompositeLayerBitmaps(int* result, LTaskContext* task, LImage& output)
{
    output.Free();
    output.Create(0, width, height);
    if (!output.IsValid() || output.Fill(background) != kTaskDone) {
        output.Free();
        return *result = kTaskFailed;
    }
    uint32_t visibleCount = 0;
    for (const Layer* layer = layers; layer; layer = layer->next)
        visibleCount += layer->visible ? 1 : 0;
    uint32_t index = 0;
    for (Layer* layer = layers; layer; layer = layer->next) {
        if (!layer->visible)
            continue;
        if (!layer->bitmap.IsValid()) {
            int status = kTaskDone;
            layer->RenderBitmap(&status, task, width, height);
        }
        if (layer->bitmap.IsValid() && LImage::SameSize(layer->bitmap, output))
            LImage::DrawOverStraight(layer->bitmap, output, 0, 0, width, height);
        if (task->IsStopRequested())
            return *result = kTaskStopped;
        task->SetProgress(static_cast<double>(++index) / visibleCount);
    }
    task->SetProgress(1.0);
    return *result = output.IsValid() ? kTaskDone : kTaskFailed;
}

int Project::RenderLayerImage(int* result, LTaskContext* task, Layer* layer, LImage& output)
{
    for (Layer* item = layers; item; item = item->next) {
        if (item == layer) {
            int status = kTaskDone;
            layer->RenderImage(&status, task, width, height, output);
            return *result = status == kTaskDone ? kTaskDone : kTaskFailed;
        }
        if (task->IsStopRequested())
            return *result = kTaskStopped;
    }
    return *result = kTaskFailed;
}

void Project::RefreshBlendBackdrops(LTaskContext* task)
{
    Layer* top = GetLastLayer();
    if (!top || !top->elements)
        return;
    uint32_t remaining = 0;
    for (const Layer* layer = layers; layer; layer = layer->next)
        remaining += layer->CountVisibleBlended() + layer->CountVisibleSketches();
    if (remaining == 0)
        return;
    LImage backdrop;
    backdrop.Create(0, width, height);
    if (!backdrop.IsValid() || backdrop.Fill(background) != kTaskDone)
        return;
    bool changedBelow = false;
    for (Layer* layer = layers; layer && remaining > 0; layer = layer->next) {
        if (!layer->visible)
            continue;
        remaining -= layer->CountVisibleBlended() + layer->CountVisibleSketches();
        layer->RenderBackdrops(task, width, height, remaining > 0, &changedBelow, backdrop);
    }
}
