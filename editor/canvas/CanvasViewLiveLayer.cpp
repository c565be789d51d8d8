// CanvasView: the live layer, the layer the renders were split at. The render thread draws the layers
// below it into the project image and those above it into the upper image; the canvas draws the live
// layer itself at the zoom into each part of the view it lays, so that a change of that layer shows
// without waiting for a render of the whole project.
#include "editor/canvas/CanvasView.h"

#include "document/project/Layer.h"
#include "editor/canvas/ViewScaling.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "targets/raster/RasterTarget.h"

#include <algorithm>
#include <cmath>

void CanvasView::SetLiveLayer(Layer* layer)
{
    if (layer == m_liveLayer)
        return;
    m_liveLayer = layer;
    m_viewValid = false;
}

void CanvasView::DrawLiveLayer(const RECT& part)
{
    if (!m_liveLayer || !m_liveLayer->visible || !m_liveLayer->elements || m_zoom <= 0.0f)
        return;
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    if (w <= 0 || h <= 0)
        return;
    RasterTarget target(w, h);
    LImage* drawn = target.GetImage();
    if (!drawn || !drawn->IsValid() || drawn->Fill(0) != kTaskDone)
        return;
    // Canvas units to the part's pixels: device = zoom x (point + offset).
    target.SetViewTransform(m_zoom, (PageOriginX() - part.left) / m_zoom, (PageOriginY() - part.top) / m_zoom);
    LNullTaskContext task;
    int result = kTaskDone;
    bool changedBelow = false;
    const HiddenPreviewElements hidden(*this);
    m_liveLayer->Draw(&result, &task, &target, 0, 0, static_cast<float>(m_canvasWidth),
                      static_cast<float>(m_canvasHeight), false, false, false, &changedBelow, true);
    LayImageIntoView(*drawn, 0.0, 0.0, 1.0, m_viewImage, part.left, part.top, w, h);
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
    LayPageRect(area, true);
    InvalidateWindowRect(area);
}
