#pragma once
// The raster store: the program-wide cache of rendered element and layer results. Elements and layers
// register their render-cache handles here, ask whether a result is ready and ask for renders, which
// background workers (RenderQueueWorker.h) carry out through raster targets made by the installed
// maker (RasterTargetMaker.h). A plain element without erase strokes is kept in memory as a styled
// path; every other element, and every layer, as a bitmap in its swap file "<slot>.dat" in the user
// data folder. The raster target draws the results back through LoadCachedBitmap and
// GetCachedStyledPath.
//
// The store works from its first use; Init only resets it. Requests, cancels and the result readers
// may be called from any thread; the cancels that stop workers (and Shutdown) from the
// user-interface thread only.
#include "foundation/geometry/LGeometry.h"

#include <windows.h>
#include <unknwn.h>

#include <cstdint>

class Element;
class LImage;
class Layer;
class LQueuedNotifyDataHandler;
struct RenderCacheHandle;
struct StyledPath;

class RasterStore {
public:
    // Start values: no slots handed out, an empty memory table of 5 entries. Program start, or a
    // test that wants numbering from 0 again (no registered handle may be in use then).
    static void Init();
    // Stops the workers and drops every request, deletes every kept styled path, frees the table and
    // the marks and releases the surface. Handles registered before keep their slots, which no thread
    // can lock until a later registration makes the marks again. The editor's teardown.
    static void Shutdown();

    // Gives the handle the next slot (slots are never reused) and clears its mark and request state.
    static void RegisterHandle(RenderCacheHandle* handle);
    // Number of slots handed out so far.
    static int32_t GetSlotCount();

    // Nothing without an element (layer), or when the handle cannot be locked or is already
    // requested. A handle being rendered is marked requested again: that render's result is dropped
    // and the element is rendered once more. Otherwise a request for the rectangle is queued (newest
    // first) and the queue worker is started when idle.
    static void RequestElementRender(RenderCacheHandle* handle, Element* element, const LRectF& rect);
    static void RequestLayerRender(RenderCacheHandle* handle, Layer* layer, const LRectF& rect);
    // The same, nothing for a rectangle whose width or height is not above 0.
    static void RequestElementRenderIfNotEmpty(RenderCacheHandle* handle, Element* element, const LRectF& rect);

    // Called when an element or a layer is destroyed, before it is touched: every request naming it
    // is dropped, wherever it waits, and a render that is using it is stopped and waited for.
    static void DropElementRequests(const Element* element);
    static void DropLayerRequests(const Layer* layer);
    // Removes the first pending request for the element; running renders go on.
    static void CancelElementRequest(Element* element);
    // Stops the workers and removes the first pending request for the layer; other requests, those
    // the workers had in hand included, are rendered afterwards.
    static void CancelLayerRequest(Layer* layer);
    // Stops the workers and drops every request; before a document is closed.
    static void CancelAll();
    // False when the flag is unchanged; otherwise the workers are stopped, the flag is set and true is
    // returned. While it is set, plain elements are rendered to bitmaps too.
    static bool SetBitmapsOnly(bool on);
    static bool IsBitmapsOnly();
    // The window that receives WM_USER + 1 (kRenderQueueMessage) about progress and finished renders.
    static void SetNotifyWindow(HWND window);
    // A handler that takes the same codes through its queue in place of the window (the canvas); a
    // handler being destroyed releases itself, after which no worker posts to it.
    static void SetNotifyHandler(LQueuedNotifyDataHandler* handler);
    static void ReleaseNotifyHandler(const LQueuedNotifyDataHandler* handler);
    // Requests queued and not yet taken by the queue worker.
    static uint32_t CountPendingRequests();

    // Empties the image; when the handle is ready with a bitmap, reads it from the swap file under the
    // handle's mark (the image stays empty when the file cannot be read).
    static void LoadCachedBitmap(RenderCacheHandle* handle, LImage& image);
    // When the handle is ready with a kept styled path, copies it into out under the mark: true.
    static bool GetCachedStyledPath(RenderCacheHandle* handle, StyledPath& out);

    // The Direct3D 9 surface the canvas keeps with the store; a reference is held and released at
    // Shutdown (or when another surface replaces it).
    static void SetSurface(IUnknown* surface);
    static IUnknown* GetSurface();

    // The swap file of a slot: "<slot>.dat" in the swap folder (the user data folder). False when no
    // folder is known.
    static bool GetSwapFilePath(int32_t slot, wchar_t* out);
    // Tests: swap files go to this folder (null or empty: back to the user data folder).
    static void SetSwapFolderForTesting(const wchar_t* folder);
    // Tests: while held, requests are queued but the queue worker is not started; releasing starts it
    // when requests wait.
    static void HoldQueueForTesting(bool hold);
};
