// CanvasView: Pixel brush mode. Presses and drags paint square dabs of whole pixels into the pixel-art
// painter (a sorted list of cells, one per pixel), and the reflected dab as well with a mirror axis.
#include "editor/canvas/CanvasView.h"

#include "document/paths/EditablePath.h"
#include "editor/selection/AreaSelectionAccess.h"

#include <cmath>

void CanvasView::PaintPixelDab(float x, float y)
{
    const int size = static_cast<int>(std::lround(m_brushDiameter));
    const uint8_t alpha = m_strokeAlpha;
    if (size <= 1) {
        const long px = std::lround(x - 0.5f);
        const long py = std::lround(y - 0.5f);
        if (px >= 0 && py >= 0 && px < m_canvasWidth && py < m_canvasHeight)
            m_pixelPainter.Insert(static_cast<int32_t>(px), static_cast<int32_t>(py), m_strokeColour, alpha);
        return;
    }
    // Odd sizes centre on the pixel under the point, even sizes on the pixel corner nearest to it.
    const int half = size / 2;
    const long left = size % 2 ? static_cast<long>(std::floor(x)) - half : std::lround(x) - half;
    const long top = size % 2 ? static_cast<long>(std::floor(y)) - half : std::lround(y) - half;
    for (long py = top; py < top + size; ++py) {
        if (py < 0 || py >= m_canvasHeight)
            continue;
        for (long px = left; px < left + size; ++px)
            if (px >= 0 && px < m_canvasWidth)
                m_pixelPainter.Insert(static_cast<int32_t>(px), static_cast<int32_t>(py), m_strokeColour, alpha);
    }
}

void CanvasView::StartPixelPainting(int x, int y)
{
    if (m_canvasWidth <= 0 || m_canvasHeight <= 0 || m_zoom <= 0.0f)
        return;
    // With a selection widget the painting starts only inside its selected area.
    if (m_toolWidget && !SelectedAreaContains(m_toolWidget, ClientToCanvasX(x), ClientToCanvasY(y)))
        return;
    ReadMirrorAxes();
    const int pageX = ClientToPageX(x);
    const int pageY = ClientToPageY(y);
    StartDragPath(pageX, pageY);
    StartMirroredPath(LPointF{static_cast<float>(pageX), static_cast<float>(pageY)});
    m_pixelPainter.Reset(m_canvasWidth);
    PaintPixelDabs(x, y);
}

void CanvasView::PaintPixelDabs(int x, int y)
{
    const LPointF page = {static_cast<float>(ClientToPageX(x)), static_cast<float>(ClientToPageY(y))};
    if (m_toolWidget && !SelectedAreaContains(m_toolWidget, page.x / m_zoom, page.y / m_zoom))
        return; // no dabs outside the selected area
    PaintPixelDab(page.x / m_zoom, page.y / m_zoom);
    if (m_mirror) {
        const LPointF reflected = ReflectPage(page);
        PaintPixelDab(reflected.x / m_zoom, reflected.y / m_zoom);
    }
    Redraw();
}
