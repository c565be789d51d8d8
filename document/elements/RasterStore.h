#pragma once
// The raster store: the program-wide cache of rendered element and layer results. Elements and layers
// register their render-cache handles here, ask whether a result is ready and ask for renders.
//
// This is the store's first form: it hands out handle slots and keeps each handle's request state
// (a request marks the handle requested; invalidation makes it not ready again), but it queues and
// renders nothing, so no handle ever becomes ready and every element is drawn in vector form. The
// background workers, swap files and styled-path table come with the rendering store.
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class Element;
class Layer;
class LImage;
struct RenderCacheHandle;
struct StyledPath;

class RasterStore {
public:
    // Start values; program start.
    static void Init();
    // Releases what the store keeps; the editor's teardown.
    static void Shutdown();

    // Gives the handle the next slot (slots are never reused) and clears its request state.
    static void RegisterHandle(RenderCacheHandle* handle);
    // Number of slots handed out so far.
    static int32_t GetSlotCount();

    // Nothing without an element or layer, or when the handle is already requested; otherwise the
    // handle is marked requested.
    static void RequestElementRender(RenderCacheHandle* handle, Element* element, const LRectF& rect);
    static void RequestLayerRender(RenderCacheHandle* handle, Layer* layer, const LRectF& rect);
    // The same, nothing for a rectangle whose width or height is not above 0.
    static void RequestElementRenderIfNotEmpty(RenderCacheHandle* handle, Element* element, const LRectF& rect);

    // Called by the element's destructor: a pending request naming the element is removed, after
    // stopping the workers when one is found, so that no request outlives its element.
    static void DropElementRequests(Element* element);
    // Removes the first pending request for the element; running renders go on.
    static void CancelElementRequest(Element* element);
    // Stops the workers and removes the first pending request for the layer.
    static void CancelLayerRequest(Layer* layer);
    // Stops the workers and drops every pending request; before a document is closed.
    static void CancelAll();

    // What the raster target draws from a ready handle: the cached bitmap (the image is emptied first
    // and stays empty when there is none) and a copy of the cached styled path (false when none).
    static void LoadCachedBitmap(RenderCacheHandle* handle, LImage& image);
    static bool GetCachedStyledPath(RenderCacheHandle* handle, StyledPath& path);
};
