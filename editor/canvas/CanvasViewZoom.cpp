// CanvasView: taking in project images, the zoom, the layout and scrolling.
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/CanvasNotify.h"

#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/ImageChanges.h"
#include "editor/canvas/PixelGridState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kZoomEpsilon = 1.1920929e-7f;
constexpr float kResetZoom = 16.0f;

float ClampZoom(float zoom)
{
    return std::clamp(zoom, kMinCanvasZoom, kMaxCanvasZoom);
}

} // namespace

void CanvasView::SetCanvasImage(LImage& image, LImage* upper)
{
    m_suppressPaint = false;
    m_suppressUntilImage = false;
    m_repaintDeferred = false;
    // The element a finished drag created is in this render: its preview goes.
    if (m_keepPreviewUntilImage) {
        m_keepPreviewUntilImage = false;
        ClearDragPreview();
    }
    // Finished strokes committed when the burst ends are in the first render after it.
    if (m_liveStrokeKept) {
        if (m_burstOpen)
            m_liveStrokeRendered = true;
        else
            DropLiveStroke();
    }
    LoadFullScreenButtonImage();
    m_upperImage.Free();
    if (upper && upper->IsValid())
        m_upperImage.TakeFrom(*upper);
    if (!image.IsValid()) {
        m_viewValid = false;
        m_projectImage.Free();
        RebuildViewImages();
        Redraw();
        return;
    }
    const bool sameSize = image.format.width == m_canvasWidth && image.format.height == m_canvasHeight;
    // A new render of the shown project: only its changes are laid and shown again.
    // With a live layer the whole view is laid again: the layer may have changed anywhere.
    if (sameSize && m_pendingZoom == 0.0f && !m_upperImage.IsValid() && !m_hadUpperImage && !m_liveLayer &&
        TakeChangedRender(image))
        return;
    m_hadUpperImage = m_upperImage.IsValid();
    RetireProjectImage();
    m_projectImage.TakeFrom(image);
    if (sameSize) {
        if (m_pendingZoom == 0.0f) {
            RebuildViewImages();
            UpdateScrollRange();
            return;
        }
    } else {
        m_canvasWidth = m_projectImage.format.width;
        m_canvasHeight = m_projectImage.format.height;
        if (m_pendingZoom == 0.0f) {
            m_layoutPending = true;
            m_viewValid = false;
            UpdateScrollRange();
            return;
        }
    }
    // The view image still shows the previous render (another project's after a change of tab): it is
    // laid again even when the zoom asked for is the one already shown, which SetZoom leaves alone.
    m_viewValid = false;
    const float zoomBefore = m_zoom;
    if (m_pendingZoom < 0.0f)
        ZoomToFit(true);
    else
        SetZoom(m_pendingZoom);
    if (m_zoom == zoomBefore)
        UpdateScrollRange();
    if (Handle())
        NotifyParent(kCanvasNotifyImageShown, 0, 0);
    m_pendingZoom = 0.0f;
}

void CanvasView::SetZoom(float zoom)
{
    if (!m_projectImage.IsValid())
        return;
    zoom = ClampZoom(zoom);
    if (std::fabs(zoom - m_zoom) <= kZoomEpsilon)
        return;
    if (zoom == kResetZoom) {
        m_scrollX = m_scrollY = 0;
        m_rememberedScrollX = m_rememberedScrollY = 0;
        m_zoomReset = true;
    }
    m_previousZoom = m_zoom;
    m_zoom = zoom;
    if (m_pendingZoom == 0.0f)
        m_pixelGridChanged = SetPixelGridState(zoom >= kPixelGridZoom);
    m_layoutPending = true;
    m_viewValid = false;
    // The preview's pattern stroke and the live stroke's brush tip follow the zoom.
    RescalePreviewStroke();
    if (m_textPreviewSettings) {
        const std::shared_ptr<const RichTextProperties> settings = m_textPreviewSettings;
        PreviewClickToAddText(*settings, m_textPreviewStroke);
    }
    if (IsBrushMode(m_mode) && m_mode != CanvasMode::PixelBrush)
        PrepareGpuStroke();
    // Zoom steps in a row show the live layer scaled; it is drawn again once they rest.
    if (m_liveRefinePending && Handle())
        Clock().Start(Handle(), kLiveRefineTimer, kLiveRefineDelay);
    UpdateScrollRange();
    m_snapshotDue = true;
}

float CanvasView::ZoomToFit(bool neverEnlarge)
{
    if (!m_projectImage.IsValid() || m_canvasHeight <= 0)
        return m_zoom;
    const double aspect = static_cast<double>(m_canvasWidth) / m_canvasHeight;
    const int available = height - CharWidthsToPixels(5.0f);
    double fitted = width;
    if (available < width / aspect)
        fitted = std::lround(available * aspect);
    float zoom = 1.0f;
    if (!neverEnlarge || fitted < m_canvasWidth)
        zoom = ClampZoom(static_cast<float>(fitted / m_canvasWidth));
    SetZoom(zoom);
    return m_zoom;
}

void CanvasView::UpdateLayout()
{
    // The view centre in canvas units, kept across the zoom change (the content is still the old one).
    if (m_contentWidth <= width || m_previousZoom <= 0.0f)
        m_centreX = m_canvasWidth * 0.5f;
    else
        m_centreX = (width * 0.5f + m_scrollX - MarginPixels()) / m_previousZoom;
    if (m_contentHeight <= height || m_previousZoom <= 0.0f)
        m_centreY = m_canvasHeight * 0.5f;
    else
        m_centreY = (height * 0.5f + m_scrollY - MarginPixels()) / m_previousZoom;
    if (m_wheelCanvasX >= 0.0f) {
        m_centreX = m_wheelCanvasX;
        m_centreY = m_wheelCanvasY;
    }
    // The brush outline follows the zoom; a shown one is replaced by the new size.
    BuildBrushCursorImage();
    if (IsBrushMode(m_mode) && IsCanvasImageCursorShown()) {
        ReleaseCanvasImageCursor();
        if (IsMouseInside())
            ShowBrushCursor();
    }
    m_viewValid = false;
}

void CanvasView::ApplyZoomScroll()
{
    const int scrollXBefore = m_scrollX;
    const int scrollYBefore = m_scrollY;
    if (m_zoomReset) {
        m_zoomReset = false;
    } else {
        const int margin = MarginPixels();
        const int pageWidth = PageWidthOnScreen();
        const int pageHeight = PageHeightOnScreen();
        const int contentWidth = pageWidth > width ? pageWidth + 2 * margin : pageWidth;
        const int contentHeight = pageHeight > height ? pageHeight + 2 * margin : pageHeight;
        const bool wheel = m_wheelX >= 0;
        if (contentWidth > width) {
            const double position = m_centreX * m_zoom + margin - (wheel ? m_wheelX : width * 0.5);
            m_scrollX = std::clamp(static_cast<int>(std::lround(position)), 0, contentWidth - width);
        } else {
            m_scrollX = 0;
        }
        if (contentHeight > height) {
            const double position = m_centreY * m_zoom + margin - (wheel ? m_wheelY : height * 0.5);
            m_scrollY = std::clamp(static_cast<int>(std::lround(position)), 0, contentHeight - height);
        } else {
            m_scrollY = 0;
        }
        // The bars take the clamped position; they are drawn with the frame of this paint.
        if (Handle()) {
            SetScrollPositionsQuietly(m_scrollX, m_scrollY);
        }
    }
    m_appliedX = m_scrollX;
    m_appliedY = m_scrollY;
    m_rememberedScrollX = m_scrollX;
    m_rememberedScrollY = m_scrollY;
    m_wheelCanvasX = m_wheelCanvasY = -1.0f;
    m_wheelX = m_wheelY = -1;
    // The current tool moved on the screen: the floating tool window is placed again.
    if (m_currentTool && Handle())
        NotifyParent(kCanvasNotifyToolPress, 0, 0);
    // The page moved under the rulers; they were placed for the scroll position before this paint.
    if ((m_scrollX != scrollXBefore || m_scrollY != scrollYBefore) && Handle())
        PostMessageW(Handle(), kMsgZoomScrollApplied, 0, 0);
}

void CanvasView::UpdateScrollRange()
{
    if (m_suppressPaint)
        return;
    // The ranges follow from the client size, the canvas size and the zoom: when none of them changed
    // since the bars were set (a new render of the same project), the bars stay and only the view is
    // painted again.
    const bool barsCurrent = !m_layoutPending && m_barsWidth == width && m_barsHeight == height &&
                             m_barsCanvasWidth == m_canvasWidth && m_barsCanvasHeight == m_canvasHeight &&
                             m_barsZoom == m_zoom;
    if (!barsCurrent) {
        // Painting is suppressed while the bars are measured, which also guards against re-entry.
        m_suppressPaint = true;
        SetScrollBarsQuietly();
        m_suppressPaint = false;
        m_barsWidth = width;
        m_barsHeight = height;
        m_barsCanvasWidth = m_canvasWidth;
        m_barsCanvasHeight = m_canvasHeight;
        m_barsZoom = m_zoom;
    }
    if (Handle())
        InvalidateRect(Handle(), nullptr, FALSE);
}

void CanvasView::Redraw()
{
    if (m_suppressPaint || !m_windowReady || !Handle())
        return;
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
}

void CanvasView::OnSize()
{
    // While a zoom change waits for its anchoring the scroll offsets are still the old zoom's.
    if (m_wheelX < 0 && m_zoom > 0.0f && m_viewValid) {
        const int pageWidth = PageWidthOnScreen();
        const int pageHeight = PageHeightOnScreen();
        if (pageWidth > width)
            m_centreX = (width * 0.5f + m_scrollX - MarginPixels()) / m_zoom;
        if (pageHeight > height)
            m_centreY = (height * 0.5f + m_scrollY - MarginPixels()) / m_zoom;
    }
    m_viewValid = false;
}

void CanvasView::ApplyScroll()
{
    if (!Handle() || (m_appliedX == m_scrollX && m_appliedY == m_scrollY))
        return;
    m_appliedX = m_scrollX;
    m_appliedY = m_scrollY;
    OnScrolled();
}

void CanvasView::OnScrolled()
{
    if (!ShiftViewImages())
        RebuildViewImages();
    m_rememberedScrollX = m_scrollX;
    m_rememberedScrollY = m_scrollY;
    NotifyParent(kCanvasNotifyScrolled, 0, 0);
    InvalidateRect(Handle(), nullptr, FALSE);
}
