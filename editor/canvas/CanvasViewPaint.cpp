// CanvasView: painting. The measure pass reports the content size; the paint builds the view image
// when it is missing and presents it, or shows the logo on the dark ground while there is no project.
#include "editor/canvas/CanvasView.h"

#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGraphics.h"
#include "imaging/ops/ResampleImageRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kLogoGround = RGB(75, 75, 75);
constexpr LImageColour kPageSurround = 0xFFC0C0C0u; // RGB(192, 192, 192), opaque
constexpr int kMaxScaledCopySide = 2000;

// Lays w x h pixels of the source at (sx, sy) over the destination at (dx, dy), straight alpha.
void BlendRegion(LImage& source, int sx, int sy, LImage& destination, int dx, int dy, int w, int h)
{
    uint8_t* sourcePixels = source.GetPixels();
    uint8_t* destinationPixels = destination.GetPixels();
    if (!sourcePixels || !destinationPixels)
        return;
    for (int row = 0; row < h; ++row) {
        const uint8_t* from = sourcePixels + static_cast<size_t>(sy + row) * source.rowStride0 + sx * 4;
        uint8_t* to = destinationPixels + static_cast<size_t>(dy + row) * destination.rowStride0 + dx * 4;
        int column = 0;
        while (column < w) {
            // Runs of opaque pixels are copied in one step.
            int run = column;
            while (run < w && from[run * 4 + 3] == 255)
                ++run;
            if (run > column) {
                memcpy(to + column * 4, from + column * 4, static_cast<size_t>(run - column) * 4);
                column = run;
                continue;
            }
            LImage::BlendPixelOverStraight(from + column * 4, to + column * 4);
            ++column;
        }
    }
}

} // namespace

void CanvasView::DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly)
{
    if (measureOnly) {
        bool layout = false;
        if (m_layoutPending) {
            m_layoutPending = false;
            layout = true;
        } else if (width != m_measuredClientWidth || height != m_measuredClientHeight) {
            m_measuredClientWidth = width;
            m_measuredClientHeight = height;
            UpdateLayout();
        } else if (m_canvasWidth != m_measuredCanvasWidth || m_canvasHeight != m_measuredCanvasHeight) {
            layout = true;
        }
        m_measuredCanvasWidth = m_canvasWidth;
        m_measuredCanvasHeight = m_canvasHeight;
        if (layout)
            UpdateLayout();
        const int margin = MarginPixels();
        contentWidth = std::max(1, PageWidthOnScreen());
        if (contentWidth > width)
            contentWidth += 2 * margin;
        contentHeight = std::max(1, PageHeightOnScreen());
        if (contentHeight > height)
            contentHeight += 2 * margin;
        return;
    }
    if (m_suppressPaint)
        return;
    ++m_paintCount;
    if (!m_viewImage.IsValid() && m_projectImage.IsValid()) {
        ApplyZoomScroll();
        RebuildViewImages();
    }
    if (!m_viewImage.IsValid()) {
        PaintLogoGround(graphics);
        return;
    }
    Present(graphics);
}

void CanvasView::PaintLogoGround(LGraphics& graphics)
{
    m_lastPresent = 0;
    graphics.FillRectColourI(kLogoGround, 0, 0, width, height);
    if (m_logo.IsValid() && width >= m_logo.format.width && height >= m_logo.format.height)
        graphics.DrawImageAtPoint(m_logo, (width - m_logo.format.width) / 2, (height - m_logo.format.height) / 2, 0);
}

void CanvasView::Present(LGraphics& graphics)
{
    const RECT client = {0, 0, width, height};
    if (m_direct3dAllowed && !m_direct3dFailed) {
        if (BeginFrame(width, height)) {
            bool drawn = false;
            if (m_viewSurface.UploadImage(m_viewImage)) {
                m_viewSurface.DrawFull(1.0f);
                drawn = EndFrameToWindow(client, graphics.dc, client);
            } else {
                EndFrame();
            }
            if (drawn) {
                m_lastPresent = 1;
                return;
            }
        } else {
            // No device on this display: GDI+ from now on.
            m_direct3dFailed = true;
        }
    }
    graphics.DrawImageAtPoint(m_viewImage, 0, 0, 0);
    m_lastPresent = 2;
}

void CanvasView::RebuildViewImages()
{
    if (!m_projectImage.IsValid() || m_zoom <= 0.0f) {
        m_viewImage.Free();
        m_scaledImage.Free();
        return;
    }
    if (width <= 0 || height <= 0)
        return;
    if (!m_viewImage.IsValid() || m_viewImage.format.width != width || m_viewImage.format.height != height)
        m_viewImage.Create(0, width, height);
    if (!m_viewImage.IsValid() || m_viewImage.Fill(kPageSurround) != kTaskDone) {
        m_viewImage.Free();
        return;
    }
    const int originX = PageOriginX();
    const int originY = PageOriginY();
    const int left = std::max(originX, 0);
    const int top = std::max(originY, 0);
    const int right = std::min(originX + PageWidthOnScreen(), width);
    const int bottom = std::min(originY + PageHeightOnScreen(), height);
    if (right <= left || bottom <= top) {
        m_scaledImage.Free();
        return;
    }
    const int visibleWidth = right - left;
    const int visibleHeight = bottom - top;
    const double rect[4] = {(left - originX) / static_cast<double>(m_zoom), (top - originY) / static_cast<double>(m_zoom),
                            visibleWidth / static_cast<double>(m_zoom), visibleHeight / static_cast<double>(m_zoom)};
    auto layIn = [&](LImage& source, LImage& scaled) {
        if (m_zoom == 1.0f) {
            const int sx = std::clamp(left - originX, 0, source.format.width);
            const int sy = std::clamp(top - originY, 0, source.format.height);
            BlendRegion(source, sx, sy, m_viewImage, left, top, std::min(visibleWidth, source.format.width - sx),
                        std::min(visibleHeight, source.format.height - sy));
            scaled.Free();
            return;
        }
        if (!scaled.IsValid() || scaled.format.width != visibleWidth || scaled.format.height != visibleHeight)
            scaled.Create(0, visibleWidth, visibleHeight);
        if (!scaled.IsValid())
            return;
        int result = kTaskFailed;
        LNullTaskContext task;
        ResampleImageRect(result, task, source, rect, scaled);
        if (result == kTaskDone)
            BlendRegion(scaled, 0, 0, m_viewImage, left, top, visibleWidth, visibleHeight);
    };
    layIn(m_projectImage, m_scaledImage);
    if (m_upperImage.IsValid()) {
        LImage upperScaled;
        layIn(m_upperImage, upperScaled);
    }
    // The scaled copy is kept only from zoom 1 and up to 2000 x 2000 pixels.
    if (m_zoom < 1.0f || visibleWidth > kMaxScaledCopySide || visibleHeight > kMaxScaledCopySide)
        m_scaledImage.Free();
}

void CanvasView::PaintTo(HDC dc)
{
    LGraphics graphics;
    graphics.AttachDC(dc, RECT{0, 0, width, height});
    graphics.AttachGdip();
    int contentHeight = 0;
    int contentWidth = 0;
    DrawContent(graphics, contentHeight, contentWidth, false);
    graphics.ReleaseGdip();
}
