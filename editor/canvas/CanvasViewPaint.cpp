// CanvasView: painting. The measure pass reports the content size; the paint builds the view image
// when it is missing and presents it, or shows the logo on the dark ground while there is no project.
#include "editor/canvas/CanvasView.h"

#include "graphics/LGraphics.h"
#include "editor/canvas/ViewScaling.h"
#include "foundation/system/SystemInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kLogoGround = RGB(75, 75, 75);
constexpr LImageColour kPageSurround = 0xFFC0C0C0u; // RGB(192, 192, 192), opaque
constexpr int kMaxScaledCopySide = 2000;

} // namespace

bool BlitImageToDC(LImage& image, HDC dc, int x, int y)
{
    if (!image.IsValid() || image.format.format != 0 || !dc || image.rowStride0 % 4 != 0)
        return false;
    const uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(image.rowStride0 / 4);
    info.bmiHeader.biHeight = -image.format.height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(image.format.width), static_cast<DWORD>(image.format.height),
                             0, 0, 0, static_cast<UINT>(image.format.height), pixels, &info, DIB_RGB_COLORS) != 0;
}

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
    if (!m_viewValid && m_projectImage.IsValid()) {
        ApplyZoomScroll();
        RebuildViewImages();
    }
    if (!m_viewValid) {
        PaintLogoGround(graphics);
        return;
    }
    Present(graphics);
}

bool CanvasView::UsesDirect3D() const
{
    if (m_direct3dFailed || m_direct3dChoice == 0)
        return false;
    // Under Wine the device's frame is read back through the GL driver, which costs more than the whole
    // paint: GDI presents there unless asked otherwise.
    return m_direct3dChoice == 1 || !IsRunningOnWine();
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
    if (UsesDirect3D()) {
        if (BeginFrame(width, height)) {
            bool drawn = false;
            if (m_viewSurface.UploadImage(m_viewImage)) {
                m_viewSurface.DrawFull(1.0f);
                // The frame is read back and set into the window in one step: the device never
                // presents to a visible window.
                drawn = ReadFrame(m_frameImage) && BlitImageToDC(m_frameImage, graphics.dc, 0, 0);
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
    // Without a device the view image goes to the window as it is, through GDI.
    if (!BlitImageToDC(m_viewImage, graphics.dc, 0, 0))
        graphics.DrawImageAtPoint(m_viewImage, 0, 0, 0);
    m_lastPresent = 2;
}

void CanvasView::RebuildViewImages()
{
    m_viewValid = false;
    if (!m_projectImage.IsValid() || m_zoom <= 0.0f) {
        m_viewImage.Free();
        m_scaledImage.Free();
        return;
    }
    if (width <= 0 || height <= 0)
        return;
    if (!m_viewImage.IsValid() || m_viewImage.format.width != width || m_viewImage.format.height != height)
        m_viewImage.Create(0, width, height);
    // The buffer is kept from one rebuild to the next: fresh memory costs more than filling it.
    if (!m_viewImage.IsValid() || m_viewImage.Fill(kPageSurround) != kTaskDone) {
        m_viewImage.Free();
        return;
    }
    m_viewValid = true;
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
    // The first visible view pixel's place in canvas pixels.
    const double sourceX = (left - originX) / static_cast<double>(m_zoom);
    const double sourceY = (top - originY) / static_cast<double>(m_zoom);
    // From zoom 1 and up to 2000 x 2000 pixels the visible part of the page is kept at the zoom (the
    // scaled copy), and the view is laid from it.
    // At zoom 1 the page's pixels are the view's: no copy is needed.
    const bool keepScaled = m_zoom > 1.0f && visibleWidth <= kMaxScaledCopySide && visibleHeight <= kMaxScaledCopySide;
    if (keepScaled) {
        if (!m_scaledImage.IsValid() || m_scaledImage.format.width != visibleWidth ||
            m_scaledImage.format.height != visibleHeight)
            m_scaledImage.Create(0, visibleWidth, visibleHeight);
    } else {
        m_scaledImage.Free();
    }
    if (m_scaledImage.IsValid() && m_scaledImage.Fill(0) == kTaskDone &&
        LayImageIntoView(m_projectImage, sourceX, sourceY, m_zoom, m_scaledImage, 0, 0, visibleWidth, visibleHeight))
        LayImageIntoView(m_scaledImage, 0, 0, 1.0, m_viewImage, left, top, visibleWidth, visibleHeight);
    else
        LayImageIntoView(m_projectImage, sourceX, sourceY, m_zoom, m_viewImage, left, top, visibleWidth, visibleHeight);
    if (m_upperImage.IsValid())
        LayImageIntoView(m_upperImage, sourceX, sourceY, m_zoom, m_viewImage, left, top, visibleWidth, visibleHeight);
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
