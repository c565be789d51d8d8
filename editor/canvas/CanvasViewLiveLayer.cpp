// CanvasView: the live layer, the layer the renders were split at. The render thread draws the layers
// below it into the project image and those above it into the upper image; the canvas draws the live
// layer itself at the zoom into each part of the view it lays, so that a change of that layer shows
// without waiting for a render of the whole project.
//
// Drawing a layer at a new zoom can take longer than a frame (every element is drawn again), so a zoom
// step first lays the layer scaled from the image it was last drawn into, and draws it at the new zoom
// once the steps rest (kLiveRefineTimer). Until then a part of the page the old image did not cover
// shows without the layer.
#include "editor/canvas/CanvasView.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/LayerDrawSkip.h"
#include "editor/canvas/ViewScaling.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "editor/canvas/ImageChanges.h"
#include "targets/raster/RasterTarget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void CanvasView::SetLiveLayer(Layer* layer)
{
    if (layer == m_liveLayer)
        return;
    m_liveLayer = layer;
    m_viewValid = false;
    DropLiveImage();
}

void CanvasView::DropLiveImage()
{
    m_liveImage.Free();
    m_liveZoom = 0.0f;
    if (m_liveRefinePending && Handle())
        Clock().Stop(Handle(), kLiveRefineTimer);
    m_liveRefinePending = false;
}

bool CanvasView::MayScaleLiveImage() const
{
    return m_liveImage.IsValid() && m_liveZoom > 0.0f && m_liveZoom != m_zoom;
}

void CanvasView::KeepLiveImagePart(LImage& drawn, const RECT& part)
{
    const RECT page = VisiblePageRect();
    if (EqualRect(&part, &page)) {
        m_liveImage.Free();
        m_liveImage.TakeFrom(drawn);
        m_liveZoom = m_zoom;
        m_liveRect = page;
        m_liveOriginX = PageOriginX();
        m_liveOriginY = PageOriginY();
        // The whole layer is drawn at this zoom: nothing is left to refine.
        if (m_liveRefinePending && Handle())
            Clock().Stop(Handle(), kLiveRefineTimer);
        m_liveRefinePending = false;
        return;
    }
    // A part of the view: copied in when the live image shows this zoom and position, else the live
    // image no longer matches the view and goes.
    if (!m_liveImage.IsValid() || m_liveZoom != m_zoom || !EqualRect(&m_liveRect, &page) ||
        m_liveOriginX != PageOriginX() || m_liveOriginY != PageOriginY()) {
        if (!m_liveRefinePending)
            DropLiveImage();
        return;
    }
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    for (int row = 0; row < h; ++row) {
        const uint8_t* from = drawn.GetPixels() + static_cast<size_t>(row) * drawn.rowStride0;
        uint8_t* to = m_liveImage.GetBuffer() +
                      static_cast<size_t>(part.top - page.top + row) * m_liveImage.rowStride0 +
                      static_cast<size_t>(part.left - page.left) * 4;
        std::memcpy(to, from, static_cast<size_t>(w) * 4);
    }
}

void CanvasView::DrawLiveLayer(const RECT& part)
{
    if (!m_liveLayer || !m_liveLayer->visible || !m_liveLayer->elements || m_zoom <= 0.0f)
        return;
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    if (w <= 0 || h <= 0)
        return;
    if (!m_liveDrawExact && MayScaleLiveImage()) {
        // The view pixel x shows canvas point (x - origin) / zoom, which the live image held at
        // (point x live zoom + its origin) - its rectangle's corner.
        const double ratio = static_cast<double>(m_zoom) / m_liveZoom;
        const double sourceX = (part.left - PageOriginX()) / ratio + m_liveOriginX - m_liveRect.left;
        const double sourceY = (part.top - PageOriginY()) / ratio + m_liveOriginY - m_liveRect.top;
        LayImageIntoView(m_liveImage, sourceX, sourceY, ratio, m_viewImage, part.left, part.top, w, h);
        if (!m_liveRefinePending && Handle()) {
            m_liveRefinePending = true;
            Clock().Start(Handle(), kLiveRefineTimer, kLiveRefineDelay);
        }
        return;
    }
    RasterTarget target(w, h);
    LImage* drawn = target.GetImage();
    if (!drawn || !drawn->IsValid() || drawn->Fill(0) != kTaskDone)
        return;
    // Canvas units to the part's pixels: device = zoom x (point + offset).
    target.SetViewTransform(m_zoom, (PageOriginX() - part.left) / m_zoom, (PageOriginY() - part.top) / m_zoom);
    LNullTaskContext task;
    int result = kTaskDone;
    // The elements the preview stands in for are left out on this thread only (the layer's cached
    // picture, which holds them, is passed over meanwhile).
    bool changedBelow = false;
    const LayerDrawSkip hidden(PreviewElements());
    m_liveLayer->Draw(&result, &task, &target, 0, 0, static_cast<float>(m_canvasWidth),
                      static_cast<float>(m_canvasHeight), false, false, false, &changedBelow, true);
    LayImageIntoView(*drawn, 0.0, 0.0, 1.0, m_viewImage, part.left, part.top, w, h);
    KeepLiveImagePart(*drawn, part);
}

void CanvasView::RefineLiveLayer()
{
    if (Handle())
        Clock().Stop(Handle(), kLiveRefineTimer);
    if (!m_liveRefinePending)
        return;
    m_liveRefinePending = false;
    m_liveImage.Free();
    m_liveZoom = 0.0f;
    if (!m_viewValid || !m_viewImage.IsValid())
        return;
    RebuildViewImages();
    if (Handle())
        InvalidateRect(Handle(), nullptr, FALSE);
}

void CanvasView::RefreshLiveLayer(const LRectF* canvasBox)
{
    if (!m_viewValid || !m_viewImage.IsValid()) {
        Redraw();
        return;
    }
    RECT area = VisiblePageRect();
    if (canvasBox) {
        const double originX = PageOriginX();
        const double originY = PageOriginY();
        const RECT box = {static_cast<LONG>(std::floor(originX + canvasBox->left * m_zoom)) - 1,
                          static_cast<LONG>(std::floor(originY + canvasBox->top * m_zoom)) - 1,
                          static_cast<LONG>(std::ceil(originX + canvasBox->right * m_zoom)) + 1,
                          static_cast<LONG>(std::ceil(originY + canvasBox->bottom * m_zoom)) + 1};
        area = RECT{std::max(area.left, box.left), std::max(area.top, box.top), std::min(area.right, box.right),
                    std::min(area.bottom, box.bottom)};
    }
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // The layer changed there: it is drawn at the zoom even while the rest shows it scaled.
    m_liveDrawExact = true;
    LayPageRect(area, true);
    m_liveDrawExact = false;
    InvalidateWindowRect(area);
}
