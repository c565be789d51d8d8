// CanvasView: what is painted over the presented view apart from the render: the drag preview and
// the tools' overlay (the current tool's frame and handles, the hovered element's outline). Neither
// touches the view image: changing them repaints the part of the window they cover, and that part of
// the view image is set into the window again before they are drawn over it.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasImeInput.h"

#include "document/bases/Tool.h"
#include "editor/canvasarea/RulerWindow.h"
#include "graphics/LGraphics.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixels a box in canvas units covers in the window, grown by the margin (pixels).
RECT WindowRectOf(float left, float top, float right, float bottom, float zoom, int originX, int originY, float margin)
{
    const float x1 = originX + std::min(left, right) * zoom - margin;
    const float y1 = originY + std::min(top, bottom) * zoom - margin;
    const float x2 = originX + std::max(left, right) * zoom + margin;
    const float y2 = originY + std::max(top, bottom) * zoom + margin;
    return RECT{static_cast<LONG>(std::floor(x1)), static_cast<LONG>(std::floor(y1)), static_cast<LONG>(std::ceil(x2)),
                static_cast<LONG>(std::ceil(y2))};
}

} // namespace

RECT CanvasView::DragPreviewWindowRect(const DragPreview& preview) const
{
    if (preview.kind == DragPreview::None || m_zoom <= 0.0f)
        return RECT{0, 0, 0, 0};
    const float margin = preview.strokeWidth * m_zoom * 0.5f + 3.0f;
    return WindowRectOf(preview.from.x, preview.from.y, preview.to.x, preview.to.y, m_zoom, PageOriginX(),
                        PageOriginY(), margin);
}

void CanvasView::InvalidateWindowRect(const RECT& area)
{
    if (area.right <= area.left || area.bottom <= area.top || !Handle())
        return;
    InvalidateRect(Handle(), &area, FALSE);
}

void CanvasView::SetDragPreview(const DragPreview& preview)
{
    InvalidateWindowRect(DragPreviewWindowRect(m_dragPreview));
    m_dragPreview = preview;
    InvalidateWindowRect(DragPreviewWindowRect(m_dragPreview));
}

void CanvasView::ClearDragPreview()
{
    SetDragPreview(DragPreview());
}

void CanvasView::DrawDragPreview(LGraphics& graphics)
{
    const DragPreview& p = m_dragPreview;
    if (p.kind == DragPreview::None || m_zoom <= 0.0f || !graphics.HasGdip())
        return;
    const float originX = static_cast<float>(PageOriginX());
    const float originY = static_cast<float>(PageOriginY());
    // The anchors in window pixels.
    const float x1 = originX + p.from.x * m_zoom;
    const float y1 = originY + p.from.y * m_zoom;
    const float x2 = originX + p.to.x * m_zoom;
    const float y2 = originY + p.to.y * m_zoom;
    const float penWidth = std::max(1.0f, p.strokeWidth * m_zoom);
    LPenStyle style;
    style.InitWith(LPenStyle::CapFlat, LPenStyle::CapFlat, LPenStyle::JoinMiter, 10.0f, p.dashStyle);
    LSolidBrush strokeBrush;
    strokeBrush.FromColor(p.stroke);
    graphics.SetAntiAlias(true);
    if (p.kind == DragPreview::Line) {
        graphics.DrawLine(strokeBrush, x1, y1, x2, y2, penWidth, &style);
        return;
    }
    // The dragged box, at least one pixel wide and high.
    const float left = std::min(x1, x2);
    const float top = std::min(y1, y2);
    const float w = std::max(1.0f, std::fabs(x2 - x1));
    const float h = std::max(1.0f, std::fabs(y2 - y1));
    if (p.kind == DragPreview::Picture) {
        if (p.picture && p.picture->IsValid())
            graphics.DrawImage(*p.picture, left, top, w, h, std::clamp(p.opacity, 0.0f, 1.0f),
                               m_zoom >= 1.0f ? LGraphics::QualityNearest : LGraphics::QualityBilinear);
        return;
    }
    if (p.kind == DragPreview::CropFrame) {
        // A solid light line with a dark dashed one over it: visible on any page.
        LSolidBrush light;
        light.FromRgb(RGB(255, 255, 255));
        LSolidBrush dark;
        dark.FromRgb(RGB(0, 0, 0));
        LPenStyle dashed;
        dashed.InitWith(LPenStyle::CapFlat, LPenStyle::CapFlat, LPenStyle::JoinMiter, 10.0f, LPenStyle::DashDash);
        graphics.SetAntiAlias(false);
        graphics.DrawRectOutlineStyled(LRectF{left, top, left + w, top + h}, light, 1.0f, nullptr);
        graphics.DrawRectOutlineStyled(LRectF{left, top, left + w, top + h}, dark, 1.0f, &dashed);
        return;
    }
    // A shape: the outline on its 100 x 100 box scaled into the dragged box, or the box itself.
    LGdipPath path;
    if (p.cornerRadius > 0.0f && p.outline.empty()) {
        const float radius = std::min({p.cornerRadius * m_zoom, w * 0.5f, h * 0.5f});
        path.AddRoundedRect(left, top, w, h, radius);
    } else if (p.outline.size() >= 2) {
        std::vector<LPointF> points;
        points.reserve(p.outline.size());
        for (const LPointF& point : p.outline)
            points.push_back(LPointF{left + point.x * w / 100.0f, top + point.y * h / 100.0f});
        path.AddLines(points.data(), static_cast<int>(points.size()));
        path.CloseFigure();
    } else {
        const LPointF box[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
        path.AddLines(box, 4);
        path.CloseFigure();
    }
    if (p.fill.alpha) {
        LSolidBrush fillBrush;
        fillBrush.FromColor(p.fill);
        graphics.FillPath(path, fillBrush);
    }
    if (p.stroke.alpha && p.strokeWidth > 0.0f)
        graphics.StrokePath(strokeBrush, path, penWidth, &style);
}

void CanvasView::SetHoverTool(Tool* tool)
{
    if (tool == m_hoverTool)
        return;
    InvalidateToolOverlay(m_hoverTool);
    m_hoverTool = tool;
    InvalidateToolOverlay(m_hoverTool);
}

void CanvasView::SetCurrentTool(Tool* tool)
{
    if (tool == m_currentTool)
        return;
    InvalidateToolOverlay(m_currentTool);
    SetTextToolCurrent(m_currentTool, false);
    m_currentTool = tool;
    SetTextToolCurrent(m_currentTool, true);
    if (m_currentTool && m_zoom > 0.0f)
        m_currentTool->SetScale(1.0f / m_zoom);
    InvalidateToolOverlay(m_currentTool);
}

void CanvasView::InvalidateToolOverlay(const Tool* tool)
{
    if (!tool || m_zoom <= 0.0f)
        return;
    LRectF frame = tool->GetHandleFrame(m_zoom);
    if (tool->GetRotation() != 0.0f)
        frame = GetRotatedBounds(frame, tool->GetRotation());
    InvalidateWindowRect(
            WindowRectOf(frame.left, frame.top, frame.right, frame.bottom, m_zoom, PageOriginX(), PageOriginY(), 2.0f));
}

void CanvasView::InvalidateToolOverlay(const LRectF& area)
{
    if (m_zoom <= 0.0f)
        return;
    InvalidateWindowRect(
            WindowRectOf(area.left, area.top, area.right, area.bottom, m_zoom, PageOriginX(), PageOriginY(), 2.0f));
}

void CanvasView::PaintToolOverlay(LGraphics& graphics)
{
    // Without an element tool the widget (an area selection, its marching ants) paints its frame.
    Tool* framed = m_currentTool ? m_currentTool : m_toolWidget;
    if ((!framed && !m_hoverTool) || m_zoom <= 0.0f || !graphics.HasGdip())
        return;
    PaintToolPreviews(graphics);
    // Tools paint in canvas units: the page origin and the zoom make them window pixels.
    graphics.PushTransform();
    graphics.TranslateTransform(static_cast<float>(PageOriginX()), static_cast<float>(PageOriginY()));
    graphics.ScaleTransform(m_zoom, m_zoom);
    if (framed)
        framed->PaintFrame(graphics);
    if (m_hoverTool && m_hoverTool != framed)
        m_hoverTool->DrawOutline(graphics, true);
    graphics.PopTransform();
}

void CanvasView::PaintRulerOverlay(LGraphics& graphics)
{
    if (!HasProjectImage())
        return;
    // The horizontal ruler's lines run down the page, the vertical ruler's across it.
    const float canvasWidth = static_cast<float>(m_canvasWidth);
    const float canvasHeight = static_cast<float>(m_canvasHeight);
    if (m_horizontalRuler)
        m_horizontalRuler->PaintCanvasOverlay(graphics, canvasWidth, canvasHeight, static_cast<float>(width),
                                              static_cast<float>(height), static_cast<float>(PageOriginY()));
    if (m_verticalRuler)
        m_verticalRuler->PaintCanvasOverlay(graphics, canvasWidth, canvasHeight, static_cast<float>(width),
                                            static_cast<float>(height), static_cast<float>(PageOriginX()));
}
