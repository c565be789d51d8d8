// CanvasView: the live stroke where GDI presents the view. The compositor draws a stroke on its device,
// but its frames reach the window only when the canvas presents through Direct3D; otherwise the stroke
// would show only once its element is rendered, after the stroke burst. Here the dragged path is
// stroked in the brush's colour and width at the zoom into a window-sized image laid over the view,
// and a finished stroke stays there until the render that holds its element arrives. The eraser's
// path is drawn the same way in its paint, the background colour.
#include "editor/canvas/CanvasView.h"

#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/PixelFormat.h"

#include <algorithm>

namespace {

void StrokeSegment(LImage& image, LPointF from, LPointF to, uint32_t colour, float width)
{
    LImageGraphics graphics(image);
    if (!graphics.graphics)
        return;
    graphics.SetAntiAlias(true);
    LSolidBrush brush;
    brush.FromColor(LColor{colour, 255});
    if (from.x == to.x && from.y == to.y) {
        // A press without a move: the brush's dot.
        graphics.FillCircle(to.x, to.y, width / 2.0f, brush);
        return;
    }
    LPenStyle style;
    style.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinRound, 10.0f, LPenStyle::DashSolid);
    graphics.DrawLine(brush, from.x, from.y, to.x, to.y, width, &style);
}

} // namespace

bool CanvasView::DrawsLiveStroke() const
{
    // The eraser's brush paint is the background colour: its path shows what the erasure will look
    // like over the page's ground.
    return ((m_mode == CanvasMode::Freehand && !m_knife) || m_mode == CanvasMode::Erase) && !UsesDirect3D() &&
           width > 0 && height > 0 && m_zoom > 0.0f;
}

void CanvasView::BeginLiveStroke(LPointF window, LPointF mirrored)
{
    m_liveStrokeActive = false;
    if (!DrawsLiveStroke())
        return;
    const bool sameView = m_liveStroke.IsValid() && m_liveStroke.format.width == width &&
                          m_liveStroke.format.height == height && m_liveStrokeZoom == m_zoom &&
                          m_liveStrokeOrigin.x == PageOriginX() && m_liveStrokeOrigin.y == PageOriginY();
    // Strokes of the burst that wait for their render stay; anything else starts afresh.
    if (!(m_liveStrokeKept && sameView)) {
        m_liveStroke.Free();
        m_liveStroke.Create(kPixelFormatBGRA32, width, height);
        if (!m_liveStroke.IsValid() || m_liveStroke.Fill(0) != kTaskDone) {
            m_liveStroke.Free();
            return;
        }
        m_liveStrokeKept = false;
        m_liveStrokeRendered = false;
    }
    m_liveStrokeZoom = m_zoom;
    m_liveStrokeOrigin = POINT{PageOriginX(), PageOriginY()};
    m_liveStrokeActive = true;
    m_liveStrokeLast = window;
    m_liveStrokeMirrorLast = mirrored;
    ExtendLiveStroke(window, mirrored);
}

void CanvasView::ExtendLiveStroke(LPointF window, LPointF mirrored)
{
    if (!m_liveStrokeActive || !m_liveStroke.IsValid())
        return;
    const float strokeWidth = std::max(1.0f, m_brushDiameter * m_zoom);
    StrokeSegment(m_liveStroke, m_liveStrokeLast, window, m_strokeColour, strokeWidth);
    m_liveStrokeLast = window;
    if (m_mirror && m_mirrorPath) {
        StrokeSegment(m_liveStroke, m_liveStrokeMirrorLast, mirrored, m_strokeColour, strokeWidth);
        m_liveStrokeMirrorLast = mirrored;
    }
}

void CanvasView::KeepLiveStroke()
{
    if (!m_liveStrokeActive)
        return;
    m_liveStrokeActive = false;
    m_liveStrokeKept = true;
    m_liveStrokeRendered = false;
}

void CanvasView::DropLiveStroke()
{
    const bool shown = m_liveStroke.IsValid();
    m_liveStroke.Free();
    m_liveStrokeActive = false;
    m_liveStrokeKept = false;
    m_liveStrokeRendered = false;
    if (shown && Handle())
        InvalidateRect(Handle(), nullptr, FALSE);
}

void CanvasView::PaintLiveStroke(LGraphics& graphics)
{
    if (!m_liveStroke.IsValid() || (!m_liveStrokeActive && !m_liveStrokeKept))
        return;
    // Laid for another zoom, position or window size: the render shows the strokes from now on.
    if (m_liveStrokeZoom != m_zoom || m_liveStrokeOrigin.x != PageOriginX() || m_liveStrokeOrigin.y != PageOriginY() ||
        m_liveStroke.format.width != width || m_liveStroke.format.height != height) {
        if (!m_liveStrokeActive) {
            m_liveStroke.Free();
            m_liveStrokeKept = false;
        }
        return;
    }
    graphics.DrawImage(m_liveStroke, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                       m_strokeAlpha / 255.0f, 0);
}
