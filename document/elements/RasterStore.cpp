#include "document/elements/RasterStore.h"

#include "document/drawing/RenderCacheHandle.h"
#include "imaging/LImage.h"

#include <windows.h>

namespace {

// Slots are handed out from every thread that builds elements (the user-interface thread, the
// auto-recovery copy), so the counter is atomic.
volatile LONG g_slotCount = 0;

void MarkRequested(RenderCacheHandle* handle)
{
    if (handle->state == kRenderCacheRequested)
        return;
    handle->state = kRenderCacheRequested;
}

} // namespace

bool RenderCacheHandle::IsReady() const
{
    return state == kRenderCacheReady;
}

void RenderCacheHandle::Invalidate()
{
    state = kRenderCacheNotReady;
    ReleaseMemory();
}

void RenderCacheHandle::ReleaseMemory()
{
    // The store keeps no styled paths yet; the index stays with the handle.
}

void RasterStore::Init()
{}

void RasterStore::Shutdown()
{}

void RasterStore::RegisterHandle(RenderCacheHandle* handle)
{
    if (!handle)
        return;
    handle->slot = InterlockedIncrement(&g_slotCount) - 1;
    handle->state = kRenderCacheNotReady;
}

int32_t RasterStore::GetSlotCount()
{
    return InterlockedCompareExchange(&g_slotCount, 0, 0);
}

void RasterStore::RequestElementRender(RenderCacheHandle* handle, Element* element, const LRectF&)
{
    if (handle && element)
        MarkRequested(handle);
}

void RasterStore::RequestLayerRender(RenderCacheHandle* handle, Layer* layer, const LRectF&)
{
    if (handle && layer)
        MarkRequested(handle);
}

void RasterStore::RequestElementRenderIfNotEmpty(RenderCacheHandle* handle, Element* element, const LRectF& rect)
{
    if (rect.Width() > 0 && rect.Height() > 0)
        RequestElementRender(handle, element, rect);
}

void RasterStore::DropElementRequests(Element*)
{
    // Nothing is ever queued.
}

void RasterStore::CancelElementRequest(Element*)
{}

void RasterStore::CancelLayerRequest(Layer*)
{}

void RasterStore::CancelAll()
{}

void RasterStore::LoadCachedBitmap(RenderCacheHandle*, LImage& image)
{
    // Nothing is ever cached yet.
    image.Free();
}

bool RasterStore::GetCachedStyledPath(RenderCacheHandle*, StyledPath&)
{
    return false;
}
