// CanvasView: painting. The measure pass reports the content size; the paint builds the view image
// when it is missing and presents it, or shows the logo on the dark ground while there is no project.
#include "editor/canvas/CanvasView.h"

#include "graphics/FillAndCentreImage.h"
#include "graphics/LGraphics.h"
#include "editor/canvas/ImageChanges.h"
#include "editor/canvas/ViewScaling.h"
#include "foundation/system/SystemInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr LImageColour kPageSurround = 0xFFC0C0C0u; // RGB(192, 192, 192), opaque
constexpr int kMaxScaledCopySide = 2000;

} // namespace

bool BlitImageToDC(LImage& image, HDC dc, int x, int y)
{
    return BlitImageRectToDC(image, dc, x, y, RECT{0, 0, image.format.width, image.format.height});
}

bool BlitImageRectToDC(LImage& image, HDC dc, int x, int y, const RECT& part)
{
    if (!image.IsValid() || image.format.format != 0 || !dc || image.rowStride0 % 4 != 0)
        return false;
    const RECT clip = {std::max<LONG>(part.left, 0), std::max<LONG>(part.top, 0),
                       std::min<LONG>(part.right, image.format.width),
                       std::min<LONG>(part.bottom, image.format.height)};
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return true;
    const uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return false;
    // The rows of the part alone make the DIB, so that the whole DIB is set and no source row
    // numbering (which counts from the bottom) is involved.
    const int rows = clip.bottom - clip.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(image.rowStride0 / 4);
    info.bmiHeader.biHeight = -rows; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return SetDIBitsToDevice(dc, x + clip.left, y + clip.top, static_cast<DWORD>(clip.right - clip.left),
                             static_cast<DWORD>(rows), clip.left, 0, 0, static_cast<UINT>(rows),
                             pixels + static_cast<size_t>(clip.top) * image.rowStride0, &info, DIB_RGB_COLORS) != 0;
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
    PaintLiveStroke(graphics);
    // Over the render, and never in the view image: the drag preview and the tools' overlay.
    DrawDragPreview(graphics);
    PaintToolOverlay(graphics);
    PaintTextPreview(graphics);
    PaintRulerOverlay(graphics);
    PaintFullScreenButton(graphics);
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
    FillAndCentreImage(graphics, width, height, &m_logo);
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
    // Without a device the part of the view image the window asks for goes to it as it is, through GDI.
    if (!BlitImageRectToDC(m_viewImage, graphics.dc, 0, 0, graphics.paint.rcPaint))
        graphics.DrawImageAtPoint(m_viewImage, 0, 0, 0);
    m_lastPresent = 2;
}

RECT CanvasView::VisiblePageRect() const
{
    const int originX = PageOriginX();
    const int originY = PageOriginY();
    return RECT{std::max(originX, 0), std::max(originY, 0), std::min(originX + PageWidthOnScreen(), width),
                std::min(originY + PageHeightOnScreen(), height)};
}

void CanvasView::RebuildViewImages()
{
    m_viewValid = false;
    if (!m_projectImage.IsValid() || m_zoom <= 0.0f) {
        m_viewImage.Free();
        m_scaledImage.Free();
        m_scaledSpare.Free();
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
    m_viewScrollX = m_scrollX;
    m_viewScrollY = m_scrollY;
    const RECT page = VisiblePageRect();
    if (page.right <= page.left || page.bottom <= page.top) {
        DropScaledCopy();
        return;
    }
    const int visibleWidth = page.right - page.left;
    const int visibleHeight = page.bottom - page.top;
    // From zoom 1 and up to 2000 x 2000 pixels the visible part of the page is kept at the zoom (the
    // scaled copy), and the view is laid from it. At zoom 1 the page's pixels are the view's: no copy
    // is needed.
    const bool keepScaled = m_zoom > 1.0f && visibleWidth <= kMaxScaledCopySide && visibleHeight <= kMaxScaledCopySide;
    if (keepScaled) {
        if (!m_scaledImage.IsValid())
            m_scaledImage.TakeFrom(m_scaledSpare);
        // Create keeps the memory when it is large enough and not more than twice the size.
        if (!m_scaledImage.IsValid() || m_scaledImage.format.width != visibleWidth ||
            m_scaledImage.format.height != visibleHeight)
            m_scaledImage.Create(0, visibleWidth, visibleHeight);
    } else {
        DropScaledCopy();
    }
    // The page rectangle was just cleared with the rest of the view.
    LayPageRect(page, false);
}

void CanvasView::DropScaledCopy()
{
    if (m_scaledImage.IsValid())
        m_scaledSpare.TakeFrom(m_scaledImage);
    m_scaledImage.Free();
}

void CanvasView::LayPageRect(const RECT& area, bool clear)
{
    const RECT page = VisiblePageRect();
    const RECT part = {std::max(area.left, page.left), std::max(area.top, page.top), std::min(area.right, page.right),
                       std::min(area.bottom, page.bottom)};
    if (part.right <= part.left || part.bottom <= part.top)
        return;
    const int w = part.right - part.left;
    const int h = part.bottom - part.top;
    if (clear)
        FillImageRect(m_viewImage, part, kPageSurround);
    // The first view pixel's place in canvas pixels.
    const double sourceX = (part.left - PageOriginX()) / static_cast<double>(m_zoom);
    const double sourceY = (part.top - PageOriginY()) / static_cast<double>(m_zoom);
    bool laid = false;
    if (m_scaledImage.IsValid()) {
        // The scaled copy holds the visible page from its top-left corner.
        const RECT inCopy = {part.left - page.left, part.top - page.top, part.right - page.left,
                             part.bottom - page.top};
        FillImageRect(m_scaledImage, inCopy, 0);
        laid = LayImageIntoView(m_projectImage, sourceX, sourceY, m_zoom, m_scaledImage, inCopy.left, inCopy.top, w,
                                h) &&
               LayImageIntoView(m_scaledImage, inCopy.left, inCopy.top, 1.0, m_viewImage, part.left, part.top, w, h);
    }
    if (!laid)
        LayImageIntoView(m_projectImage, sourceX, sourceY, m_zoom, m_viewImage, part.left, part.top, w, h);
    m_laidPixels += static_cast<int64_t>(w) * h;
    DrawLiveLayer(part);
    if (m_upperImage.IsValid())
        LayImageIntoView(m_upperImage, sourceX, sourceY, m_zoom, m_viewImage, part.left, part.top, w, h);
}

bool CanvasView::ShiftViewImages()
{
    if (!m_viewValid || !m_viewImage.IsValid() || m_viewImage.format.width != width ||
        m_viewImage.format.height != height)
        return false;
    const int dx = m_scrollX - m_viewScrollX;
    const int dy = m_scrollY - m_viewScrollY;
    if (dx == 0 && dy == 0)
        return true;
    if (std::abs(dx) >= width || std::abs(dy) >= height)
        return false;
    // The page moves with the margins only where it is larger than the window; elsewhere it is centred
    // and never scrolls.
    const RECT page = VisiblePageRect();
    if (m_scaledImage.IsValid() &&
        (m_scaledImage.format.width != page.right - page.left || m_scaledImage.format.height != page.bottom - page.top))
        return false;
    ShiftImagePixels(m_viewImage, -dx, -dy);
    if (m_scaledImage.IsValid())
        ShiftImagePixels(m_scaledImage, -dx, -dy);
    // The live image drawn at this zoom moves with the view; one of another zoom maps through its own
    // origin and stays.
    if (m_liveImage.IsValid() && m_liveZoom == m_zoom) {
        if (EqualRect(&m_liveRect, &page)) {
            ShiftImagePixels(m_liveImage, -dx, -dy);
            m_liveOriginX = PageOriginX();
            m_liveOriginY = PageOriginY();
        } else {
            DropLiveImage();
        }
    }
    m_viewScrollX = m_scrollX;
    m_viewScrollY = m_scrollY;
    // The strips the move uncovered: their surround is cleared and their page part laid again.
    RECT strips[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    if (dx > 0)
        strips[0] = RECT{width - dx, 0, width, height};
    else if (dx < 0)
        strips[0] = RECT{0, 0, -dx, height};
    if (dy > 0)
        strips[1] = RECT{0, height - dy, width, height};
    else if (dy < 0)
        strips[1] = RECT{0, 0, width, -dy};
    for (const RECT& strip : strips) {
        if (strip.right <= strip.left)
            continue;
        FillImageRect(m_viewImage, strip, kPageSurround);
        if (m_scaledImage.IsValid()) {
            const RECT inCopy = {strip.left - page.left, strip.top - page.top, strip.right - page.left,
                                 strip.bottom - page.top};
            FillImageRect(m_scaledImage, inCopy, 0);
        }
        LayPageRect(strip, false);
    }
    return true;
}

bool CanvasView::TakeChangedRender(LImage& image)
{
    if (!m_viewValid || !m_projectImage.IsValid() || m_zoom <= 0.0f)
        return false;
    // The canvas pixels the view shows, with a pixel more on each side for the bilinear filter.
    const RECT page = VisiblePageRect();
    if (page.right <= page.left || page.bottom <= page.top)
        return false;
    const double originX = PageOriginX();
    const double originY = PageOriginY();
    const RECT shown = {static_cast<LONG>(std::floor((page.left - originX) / m_zoom)) - 1,
                        static_cast<LONG>(std::floor((page.top - originY) / m_zoom)) - 1,
                        static_cast<LONG>(std::ceil((page.right - originX) / m_zoom)) + 1,
                        static_cast<LONG>(std::ceil((page.bottom - originY) / m_zoom)) + 1};
    RECT changed = {};
    if (!FindChangedRect(m_projectImage, image, shown, changed))
        return false;
    RetireProjectImage();
    m_projectImage.TakeFrom(image);
    if (changed.right <= changed.left)
        return true;
    // The view pixels whose centres fall on the changed canvas pixels, and one more for the filter.
    const RECT area = {static_cast<LONG>(std::floor(originX + (changed.left - 1) * m_zoom)),
                       static_cast<LONG>(std::floor(originY + (changed.top - 1) * m_zoom)),
                       static_cast<LONG>(std::ceil(originX + (changed.right + 1) * m_zoom)),
                       static_cast<LONG>(std::ceil(originY + (changed.bottom + 1) * m_zoom))};
    LayPageRect(area, true);
    if (Handle())
        InvalidateRect(Handle(), &area, FALSE);
    return true;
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
