#pragma once
// RenderCacheHandle names an element's or a layer's cached rendering in the raster store; one is kept
// inside every element and every layer. The store's own code (document/render/RasterStore.h)
// implements the operations.
//
// Every read and write of a handle's state and result between threads happens under the handle's busy
// mark (Lock / Unlock). Marks are not recursive: IsReady and Invalidate take the mark themselves and
// must not be called while it is held.
#include <cstdint>

class LImage;
struct StyledPath;

// Request states of a handle.
enum : int32_t {
    kRenderCacheNotReady = 0,
    kRenderCacheRequested = 1,
    kRenderCacheRendering = 2,
    kRenderCacheReady = 3,
};

// Where a ready result lies.
enum : int32_t {
    kRenderCacheInMemory = 0, // a styled path in the store's memory table
    kRenderCacheInSwapFile = 1,
    kRenderCacheStale = 2, // the owner asks for a new render
};

struct RenderCacheHandle {
    int32_t location = kRenderCacheInMemory;
    int32_t slot = -1;       // busy-mark slot, also the number of the swap file
    int32_t storeIndex = -1; // entry of the memory table, -1 until a styled path is kept
    int32_t state = kRenderCacheNotReady;

    // Waits (on the store's condition, never by polling) until the handle's mark is clear, then sets
    // it. False, with nothing held, when the handle's slot lies outside the store's marks.
    bool Lock() const;
    // Clears the mark and wakes the threads waiting for one.
    void Unlock() const;

    // True when the cached result can be drawn.
    bool IsReady() const;
    // Back to not ready; the memory entry is released, a swap file stays.
    void Invalidate();
    // Deletes the styled path kept for the handle; the index stays with the handle.
    void ReleaseMemory();

    // With the mark held. Writes the image to the handle's swap file: ready in the swap file when
    // every byte was written, not ready otherwise (also for an image without pixels).
    void SaveToSwapFile(LImage& image);
    // With the mark held. Keeps the styled path (taking ownership; an older one is deleted): ready in
    // memory. A null path, or a table that cannot grow (the path is then deleted), leaves the handle
    // not ready.
    void StoreStyledPath(StyledPath* path);
    // With the mark held. The image is emptied, then read from the swap file; it stays empty when the
    // file is missing, short or damaged.
    void LoadFromSwapFile(LImage& image) const;
};
static_assert(sizeof(RenderCacheHandle) == 16, "a render-cache handle is 16 bytes");
