// RulerWindow: the ruler's own paint (ticks, labels, pointer, guide marks, centre-guide marker), the
// lines it paints over the canvas, and the corner between the rulers.
#include "editor/canvasarea/RulerWindow.h"

#include "foundation/settings/LSettings.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr COLORREF kRulerGround = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kTickColour = RGB(0x7D, 0x7D, 0x7D);
constexpr COLORREF kOuterEdge = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kInnerEdge = RGB(0x69, 0x69, 0x69);
constexpr COLORREF kRulerAccent = RGB(0, 168, 243);
constexpr COLORREF kRulerWhite = RGB(255, 255, 255);
constexpr float kPointerWidth = 1.25f;
constexpr float kRulerPixelGridZoom = 8.0f;

// A line across the ruler at the pixel along it, from the inner edge (the canvas side) outward.
void DrawAcross(LGraphics& graphics, bool horizontal, float at, float depth, float length, uint32_t colour, float width)
{
    if (horizontal)
        graphics.DrawLineColour(colour, at, depth - length, at, depth, width);
    else
        graphics.DrawLineColour(colour, depth - length, at, depth, at, width);
}

void StrokeLines(LGraphics& graphics, const LGdipPath& path, uint8_t alpha, float width, const LPenStyle* style)
{
    LSolidBrush brush;
    brush.FromColor(RGB(0, 0, 0), alpha);
    graphics.StrokePath(brush, path, width, style);
}

} // namespace

void RulerWindow::DrawContent(LGraphics& graphics)
{
    graphics.FillRectColourI(kRulerGround, 0, 0, width, height);
    const float length = static_cast<float>(m_horizontal ? width : height);
    const float depth = static_cast<float>(Thickness());
    if (m_horizontal) {
        graphics.DrawLineColour(kOuterEdge, 0.0f, 0.5f, length, 0.5f, 1.0f);
        graphics.DrawLineColour(kInnerEdge, 0.0f, 1.5f, length, 1.5f, 1.0f);
    } else {
        graphics.DrawLineColour(kOuterEdge, 0.5f, 0.0f, 0.5f, length, 1.0f);
        graphics.DrawLineColour(kInnerEdge, 1.5f, 0.0f, 1.5f, length, 1.0f);
    }
    if (!m_labelFont.Handle())
        CreateScaledFont(m_labelFont, 0.8f);
    if (m_labelFont.Handle())
        graphics.SetFontFromHandle(m_labelFont);
    const float c = static_cast<float>(CharWidthsToPixels(1.0f));
    const float labelGap = 2.0f * static_cast<float>(graphics.MeasureTextWidth(L"88"));
    const float zoom = EffectiveZoom();
    const float shift = static_cast<float>(m_shift);

    std::vector<RulerTick> ticks;
    LayoutRulerTicks(ReadRulerUnit(), m_resolution, zoom, m_offset - shift, length, labelGap, ticks);
    graphics.textColour = LColor{kRulerWhite, 255};
    for (const RulerTick& tick : ticks) {
        const float at = static_cast<float>(tick.pixel) + 0.5f;
        DrawAcross(graphics, m_horizontal, at, depth, static_cast<float>(tick.length) * c, kTickColour, 1.0f);
        if (!tick.label)
            continue;
        wchar_t text[16];
        _snwprintf(text, 15, L"%d", tick.number);
        text[15] = 0;
        if (m_horizontal)
            graphics.DrawText(text, at + 1.0f, 2.0f);
        else
            graphics.DrawText(text, 2.0f, at + 1.0f);
    }

    // Guides and the guide being dragged.
    for (const RulerNode& node : m_nodes) {
        if (node.guide && node.shown)
            DrawAcross(graphics, m_horizontal, std::round(node.position * zoom - m_offset + shift) + 0.5f, depth,
                       depth * 0.75f, kRulerWhite, 1.0f);
    }
    if (m_dragging && !m_draggingCentre)
        DrawAcross(graphics, m_horizontal, std::round(m_dragged.position * zoom - m_offset + shift) + 0.5f, depth,
                   depth * 0.75f, kRulerWhite, 1.0f);
    if (IsCenterGuideShown())
        DrawCentreMarker(graphics, m_centre.position * zoom - m_offset + shift, depth);
    else if (m_draggingCentre)
        DrawCentreMarker(graphics, m_dragged.position * zoom - m_offset + shift, depth);

    if (m_pointer >= 0.0f)
        DrawAcross(graphics, m_horizontal, m_pointer * zoom - m_offset + shift, depth, depth, kRulerAccent,
                   kPointerWidth);
}

void RulerWindow::DrawCentreMarker(LGraphics& graphics, float at, float depth)
{
    // A small triangle at the inner edge pointing at the canvas, with the mirror picture on it.
    const float size = 0.325f * depth;
    const float half = size * 1.4142135f * 0.5f;
    LPointF points[3];
    if (m_horizontal) {
        points[0] = LPointF{at - half, depth - size};
        points[1] = LPointF{at + half, depth - size};
        points[2] = LPointF{at, depth};
    } else {
        points[0] = LPointF{depth - size, at - half};
        points[1] = LPointF{depth - size, at + half};
        points[2] = LPointF{depth, at};
    }
    graphics.FillPolygonColour(kRulerGround, points, 3);
    graphics.StrokePolygonColour(kRulerWhite, points, 3, 1.0f);
    if (m_mirrorPicture.IsValid()) {
        const float side = size;
        if (m_horizontal)
            graphics.DrawImage(m_mirrorPicture, at - side * 0.5f, depth - size - side, side, side, 1.0f, 0);
        else
            graphics.DrawImage(m_mirrorPicture, depth - size - side, at - side * 0.5f, side, side, 1.0f, 0);
    }
}

void RulerWindow::PaintCanvasOverlay(LGraphics& graphics, float canvasWidth, float canvasHeight, float viewWidth,
                                     float viewHeight, float crossOrigin)
{
    // The lines run across the view; the view's extent along the ruler bounds the pixel grid.
    const float viewLength = m_horizontal ? viewHeight : viewWidth;
    const float alongView = m_horizontal ? viewWidth : viewHeight;
    const float zoom = EffectiveZoom();
    // Lines of the horizontal ruler are vertical: they span the page's height.
    const float acrossCanvas = (m_horizontal ? canvasHeight : canvasWidth) * zoom;
    const float alongCanvas = m_horizontal ? canvasWidth : canvasHeight;
    auto addLine = [&](LGdipPath& path, float at, float from, float to) {
        path.StartFigure();
        if (m_horizontal)
            path.AddLine(at, from, at, to);
        else
            path.AddLine(from, at, to, at);
    };
    const bool pixelGrid = m_zoom >= kRulerPixelGridZoom && ReadSettingBool(L"Options", L"PixelGridLines", true);
    if (pixelGrid) {
        // One line per canvas pixel, only those inside the view.
        LGdipPath path;
        const long first = std::max(0L, static_cast<long>(std::floor(m_offset / zoom)));
        const long last =
                std::min(static_cast<long>(alongCanvas), static_cast<long>(std::ceil((m_offset + alongView) / zoom)));
        for (long i = first; i <= last; ++i)
            addLine(path, static_cast<float>(i) * zoom - m_offset + 0.5f, crossOrigin, crossOrigin + acrossCanvas);
        StrokeLines(graphics, path, 64, 1.0f, nullptr);
    }
    LGdipPath grid;
    bool anyGrid = false;
    for (const RulerNode& node : m_nodes) {
        if (node.guide)
            continue;
        addLine(grid, node.position * zoom - m_offset + 0.5f, crossOrigin, crossOrigin + acrossCanvas);
        anyGrid = true;
    }
    if (anyGrid)
        StrokeLines(graphics, grid, pixelGrid ? 128 : 64, pixelGrid ? 1.5f : 1.0f, nullptr);

    LPenStyle dotted;
    dotted.dashStyle = LPenStyle::DashDot;
    LGdipPath guides;
    bool anyGuide = false;
    auto addGuide = [&](float position) {
        addLine(guides, std::round(position * zoom + 0.5f) - m_offset, 0.0f, viewLength);
        anyGuide = true;
    };
    // Guides show with the rulers only.
    if (!ReadSettingBool(L"Options", L"RulerDisplay", true))
        return;
    for (const RulerNode& node : m_nodes)
        if (node.guide && node.shown)
            addGuide(node.position);
    if (IsCenterGuideShown())
        addGuide(m_centre.position);
    if (m_dragging)
        addGuide(m_dragged.position);
    if (anyGuide)
        StrokeLines(graphics, guides, 128, 1.5f, &dotted);
}

void RulerCornerWindow::DrawContent(LGraphics& graphics)
{
    graphics.FillRectColourI(kRulerGround, 0, 0, width - 2, height - 2);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    graphics.DrawLineColour(kOuterEdge, 0.0f, 0.5f, w, 0.5f, 1.0f);
    graphics.DrawLineColour(kOuterEdge, 0.5f, 0.0f, 0.5f, h, 1.0f);
    graphics.DrawLineColour(kInnerEdge, 0.0f, 1.5f, w, 1.5f, 1.0f);
    graphics.DrawLineColour(kInnerEdge, 1.5f, 0.0f, 1.5f, h, 1.0f);
}
