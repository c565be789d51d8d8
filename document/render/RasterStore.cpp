#include "document/render/RasterStore.h"

#include "document/drawing/DrawingRecords.h"
#include "document/render/RenderCacheHandle.h"
#include "document/render/RasterSwapFile.h"
#include "document/render/RenderQueueWorker.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/Paths.h"
#include "foundation/text/TextHelpers.h"
#include "imaging/LImage.h"

#include <new>

namespace {

constexpr uint32_t kFirstTableCount = 5;

// The store's own part: the busy marks with the condition their waiters sleep on, the memory table
// of kept styled paths, the swap folder and the canvas surface. The lock guards all of it and is
// held only briefly.
struct StoreState {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE markCleared;
    int32_t slotCount = 0;
    int32_t nextStoreIndex = 0;
    uint8_t* marks = nullptr;
    uint32_t markCount = 0;
    StyledPath** table = nullptr;
    uint32_t tableCount = 0;
    IUnknown* surface = nullptr;
    wchar_t swapFolder[kPathChars] = {}; // empty until first needed

    StoreState()
    {
        InitializeCriticalSection(&lock);
        InitializeConditionVariable(&markCleared);
        table = new (std::nothrow) StyledPath*[kFirstTableCount]();
        tableCount = table ? kFirstTableCount : 0;
    }
    // Kept for the process's life: workers may still look at it while the process ends.
    ~StoreState() = delete;
};

StoreState& Store()
{
    alignas(StoreState) static unsigned char storage[sizeof(StoreState)];
    static StoreState* state = new (storage) StoreState;
    return *state;
}

// Grows the table (lock held) so that the next store index names an entry: the count becomes twice
// that index, new entries null. False when memory runs out.
bool GrowTableLocked(StoreState& store)
{
    if (uint32_t(store.nextStoreIndex) < store.tableCount)
        return true;
    uint32_t count = 2 * uint32_t(store.nextStoreIndex);
    if (count <= uint32_t(store.nextStoreIndex))
        count = uint32_t(store.nextStoreIndex) + 1;
    StyledPath** grown = new (std::nothrow) StyledPath*[count]();
    if (!grown)
        return false;
    for (uint32_t i = 0; i < store.tableCount; ++i)
        grown[i] = store.table[i];
    delete[] store.table;
    store.table = grown;
    store.tableCount = count;
    return true;
}

// The entry kept for a handle, or null (lock taken here).
StyledPath* KeptPathOf(const RenderCacheHandle& handle)
{
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    StyledPath* path = nullptr;
    if (handle.storeIndex >= 0 && uint32_t(handle.storeIndex) < store.tableCount)
        path = store.table[handle.storeIndex];
    LeaveCriticalSection(&store.lock);
    return path;
}

} // namespace

bool RenderCacheHandle::Lock() const
{
    if (slot < 0)
        return false;
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    for (;;) {
        if (uint32_t(slot) >= store.markCount) {
            LeaveCriticalSection(&store.lock);
            return false;
        }
        if (!store.marks[slot])
            break;
        SleepConditionVariableCS(&store.markCleared, &store.lock, INFINITE);
    }
    store.marks[slot] = 1;
    LeaveCriticalSection(&store.lock);
    return true;
}

void RenderCacheHandle::Unlock() const
{
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    if (slot >= 0 && uint32_t(slot) < store.markCount)
        store.marks[slot] = 0;
    LeaveCriticalSection(&store.lock);
    WakeAllConditionVariable(&store.markCleared);
}

bool RenderCacheHandle::IsReady() const
{
    // A handle without a mark is never shared with the workers: its state is read as it is.
    if (!Lock())
        return state == kRenderCacheReady;
    const bool ready = state == kRenderCacheReady;
    Unlock();
    return ready;
}

void RenderCacheHandle::Invalidate()
{
    const bool locked = Lock();
    state = kRenderCacheNotReady;
    ReleaseMemory();
    if (locked)
        Unlock();
}

void RenderCacheHandle::ReleaseMemory()
{
    if (storeIndex < 0)
        return;
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    StyledPath* path = nullptr;
    if (uint32_t(storeIndex) < store.tableCount) {
        path = store.table[storeIndex];
        store.table[storeIndex] = nullptr;
    }
    LeaveCriticalSection(&store.lock);
    delete path;
}

void RenderCacheHandle::SaveToSwapFile(LImage& image)
{
    state = kRenderCacheNotReady;
    if (!image.IsValid())
        return;
    wchar_t path[kPathChars];
    if (!RasterStore::GetSwapFilePath(slot, path) || !WriteSwapFile(path, image))
        return;
    state = kRenderCacheReady;
    location = kRenderCacheInSwapFile;
}

void RenderCacheHandle::StoreStyledPath(StyledPath* path)
{
    state = kRenderCacheNotReady;
    if (!path)
        return;
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    if (!GrowTableLocked(store)) {
        LeaveCriticalSection(&store.lock);
        delete path;
        return;
    }
    // An index from before a Shutdown names nothing any more: the handle takes a new one.
    if (storeIndex < 0 || uint32_t(storeIndex) >= store.tableCount)
        storeIndex = store.nextStoreIndex++;
    StyledPath* old = store.table[storeIndex];
    store.table[storeIndex] = path;
    LeaveCriticalSection(&store.lock);
    delete old;
    state = kRenderCacheReady;
    location = kRenderCacheInMemory;
}

void RenderCacheHandle::LoadFromSwapFile(LImage& image) const
{
    image.Free();
    wchar_t path[kPathChars];
    if (RasterStore::GetSwapFilePath(slot, path))
        ReadSwapFile(path, image);
}

void RasterStore::Init()
{
    Shutdown();
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    store.slotCount = 0;
    store.nextStoreIndex = 0;
    store.table = new (std::nothrow) StyledPath*[kFirstTableCount]();
    store.tableCount = store.table ? kFirstTableCount : 0;
    LeaveCriticalSection(&store.lock);
}

void RasterStore::Shutdown()
{
    RenderQueueWorker& queue = GetRenderQueue();
    queue.StopAll();
    queue.RemovePending(nullptr, nullptr, true);
    queue.Reopen();

    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    StyledPath** table = store.table;
    const uint32_t count = store.tableCount;
    store.table = nullptr;
    store.tableCount = 0;
    delete[] store.marks;
    store.marks = nullptr;
    store.markCount = 0;
    IUnknown* surface = store.surface;
    store.surface = nullptr;
    LeaveCriticalSection(&store.lock);
    // Threads waiting for a mark find it gone and give up.
    WakeAllConditionVariable(&store.markCleared);

    for (uint32_t i = 0; i < count; ++i)
        delete table[i];
    delete[] table;
    if (surface)
        surface->Release();
}

void RasterStore::RegisterHandle(RenderCacheHandle* handle)
{
    if (!handle)
        return;
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    const int32_t slot = store.slotCount;
    if (uint32_t(slot) >= store.markCount) {
        const uint32_t count = 2 * uint32_t(slot) + 2;
        uint8_t* grown = new (std::nothrow) uint8_t[count]();
        if (grown) {
            for (uint32_t i = 0; i < store.markCount; ++i)
                grown[i] = store.marks[i];
            delete[] store.marks;
            store.marks = grown;
            store.markCount = count;
        }
    }
    // Without room for its mark the handle still gets its number; it can then never be locked.
    if (uint32_t(slot) < store.markCount)
        store.marks[slot] = 0;
    ++store.slotCount;
    handle->slot = slot;
    handle->state = kRenderCacheNotReady;
    LeaveCriticalSection(&store.lock);
}

int32_t RasterStore::GetSlotCount()
{
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    const int32_t count = store.slotCount;
    LeaveCriticalSection(&store.lock);
    return count;
}

namespace {

void Request(RenderCacheHandle* handle, Element* element, Layer* layer, const LRectF& rect)
{
    if (!handle || (!element && !layer) || !handle->Lock())
        return;
    const int32_t was = handle->state;
    if (was == kRenderCacheRequested) {
        handle->Unlock();
        return;
    }
    handle->state = kRenderCacheRequested;
    if (was == kRenderCacheRendering) {
        // The running render's result will be dropped and the queue worker renders it again.
        handle->Unlock();
        return;
    }
    auto* request = new (std::nothrow) RenderRequest;
    if (!request) {
        handle->state = was;
        handle->Unlock();
        return;
    }
    request->element = element;
    request->layer = layer;
    request->handle = handle;
    request->rect = rect;
    RenderQueueWorker& queue = GetRenderQueue();
    const bool start = queue.Enqueue(request);
    handle->Unlock();
    if (start)
        queue.StartQueue();
}

} // namespace

void RasterStore::RequestElementRender(RenderCacheHandle* handle, Element* element, const LRectF& rect)
{
    Request(handle, element, nullptr, rect);
}

void RasterStore::RequestLayerRender(RenderCacheHandle* handle, Layer* layer, const LRectF& rect)
{
    Request(handle, nullptr, layer, rect);
}

void RasterStore::RequestElementRenderIfNotEmpty(RenderCacheHandle* handle, Element* element, const LRectF& rect)
{
    if (rect.Width() > 0 && rect.Height() > 0)
        RequestElementRender(handle, element, rect);
}

void RasterStore::DropElementRequests(const Element* element)
{
    if (element)
        GetRenderQueue().DropRequestsFor(element, nullptr);
}

void RasterStore::DropLayerRequests(const Layer* layer)
{
    if (layer)
        GetRenderQueue().DropRequestsFor(nullptr, layer);
}

void RasterStore::CancelElementRequest(Element* element)
{
    if (element)
        GetRenderQueue().RemovePending(element, nullptr, false);
}

void RasterStore::CancelLayerRequest(Layer* layer)
{
    if (!layer)
        return;
    RenderQueueWorker& queue = GetRenderQueue();
    queue.StopAll();
    queue.RemovePending(nullptr, layer, false);
    queue.Reopen();
}

void RasterStore::CancelAll()
{
    RenderQueueWorker& queue = GetRenderQueue();
    queue.StopAll();
    queue.RemovePending(nullptr, nullptr, true);
    queue.Reopen();
}

bool RasterStore::SetBitmapsOnly(bool on)
{
    RenderQueueWorker& queue = GetRenderQueue();
    if (queue.bitmapsOnly.load() == on)
        return false;
    queue.StopAll();
    queue.bitmapsOnly.store(on);
    queue.Reopen();
    return true;
}

bool RasterStore::IsBitmapsOnly()
{
    return GetRenderQueue().bitmapsOnly.load();
}

void RasterStore::SetNotifyWindow(HWND window)
{
    GetRenderQueue().notifyWindow.store(window);
}

void RasterStore::SetNotifyHandler(LQueuedNotifyDataHandler* handler)
{
    GetRenderQueue().SetNotifyHandler(handler);
}

void RasterStore::ReleaseNotifyHandler(const LQueuedNotifyDataHandler* handler)
{
    GetRenderQueue().ReleaseNotifyHandler(handler);
}

uint32_t RasterStore::CountPendingRequests()
{
    return GetRenderQueue().CountPending();
}

void RasterStore::LoadCachedBitmap(RenderCacheHandle* handle, LImage& image)
{
    image.Free();
    if (!handle || !handle->Lock())
        return;
    // A handle ready in memory has no bitmap of this render: its swap file, if any, is older.
    if (handle->state == kRenderCacheReady && handle->location == kRenderCacheInSwapFile)
        handle->LoadFromSwapFile(image);
    handle->Unlock();
}

bool RasterStore::GetCachedStyledPath(RenderCacheHandle* handle, StyledPath& out)
{
    if (!handle || !handle->Lock())
        return false;
    bool copied = false;
    if (handle->state == kRenderCacheReady && handle->location == kRenderCacheInMemory) {
        // Only this handle's mark holder replaces or deletes its entry, so the entry stays while the
        // mark is held even when the table grows meanwhile.
        if (StyledPath* kept = KeptPathOf(*handle)) {
            out = *kept;
            copied = true;
        }
    }
    handle->Unlock();
    return copied;
}

void RasterStore::SetSurface(IUnknown* surface)
{
    if (surface)
        surface->AddRef();
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    IUnknown* old = store.surface;
    store.surface = surface;
    LeaveCriticalSection(&store.lock);
    if (old)
        old->Release();
}

IUnknown* RasterStore::GetSurface()
{
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    IUnknown* surface = store.surface;
    LeaveCriticalSection(&store.lock);
    return surface;
}

bool RasterStore::GetSwapFilePath(int32_t slot, wchar_t* out)
{
    out[0] = 0;
    if (slot < 0)
        return false;
    StoreState& store = Store();
    wchar_t folder[kPathChars];
    EnterCriticalSection(&store.lock);
    CopyToBufferW(folder, store.swapFolder, kPathChars);
    LeaveCriticalSection(&store.lock);
    if (!folder[0]) {
        // Looked up once, outside the lock: the shell may take its time.
        GetUserDataFolder(folder);
        if (!folder[0])
            return false;
        EnterCriticalSection(&store.lock);
        if (!store.swapFolder[0])
            CopyToBufferW(store.swapFolder, folder, kPathChars);
        LeaveCriticalSection(&store.lock);
    }
    JoinPathF(out, folder, L"%i.dat", slot);
    return true;
}

void RasterStore::SetSwapFolderForTesting(const wchar_t* folder)
{
    StoreState& store = Store();
    EnterCriticalSection(&store.lock);
    CopyToBufferW(store.swapFolder, folder ? folder : L"", kPathChars);
    LeaveCriticalSection(&store.lock);
}

void RasterStore::HoldQueueForTesting(bool hold)
{
    GetRenderQueue().Hold(hold);
}
