#pragma once
// RenderCacheHandle names an element's or a layer's cached rendering in the raster store; one is kept
// inside every element and every layer. The store's own code (document/elements/RasterStore.h)
// implements the operations.
#include <cstdint>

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

    // True when the cached result can be drawn.
    bool IsReady() const;
    // Back to not ready; the memory entry is released, a swap file stays.
    void Invalidate();
    // Deletes the styled path kept for the handle; the index stays with the handle.
    void ReleaseMemory();
};
static_assert(sizeof(RenderCacheHandle) == 16, "a render-cache handle is 16 bytes");
