// CanvasView: the brush the brush modes draw with: its paint, its built-in kind or stamp style, the
// scale of its tip, and the tip the live stroke's compositors stamp.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasBrushRecord.h"

#include "foundation/system/SharedRandom.h"

#include <cfloat>
#include <cmath>

void CanvasView::SetBrushPaint(const PaintValue& paint)
{
    if (paint.colour == m_strokeColour && paint.alpha == m_strokeAlpha)
        return;
    // A colourise stroke waiting on the compositor goes into its picture before the brush changes.
    if (m_mode == CanvasMode::Colourise)
        CommitColouriseStroke();
    m_strokePaint.Assign(paint);
    // Assign keeps the colour of pattern and gradient paints: the brush draws in the given one.
    m_strokePaint.colour = paint.colour;
    m_strokePaint.alpha = paint.alpha;
    m_strokeColour = paint.colour;
    m_strokeAlpha = paint.alpha;
    m_brushTip.SetStampPaint(StylePaint(paint.colour, paint.alpha));
    if (m_mode == CanvasMode::Widget)
        return;
    BuildBrushCursorImage();
    PrepareGpuStroke();
}

void CanvasView::SetBrushRecord(const CanvasBrushRecord& record)
{
    // A colourise stroke waiting on the compositor goes into its picture with the brush it was made with.
    if (m_mode == CanvasMode::Colourise)
        CommitColouriseStroke();
    m_brushSharpness = record.sharpness;
    m_useAlternateImage = record.useAlternateImage;
    m_strokeAlpha = record.opacity;
    m_strokePaint.alpha = record.opacity;
    m_brushTip.SetStampPaint(StylePaint(m_strokeColour, m_strokeAlpha));
    // A size below one unit keeps the diameter; the cursor and the tip take the new opacity all the same.
    if (record.size >= 1.0f) {
        SetBrushDiameter(record.size);
        return;
    }
    BuildBrushCursorImage();
    PrepareGpuStroke();
}

void CanvasView::SetBrushTipScale(float scale)
{
    if (std::fabs(scale - m_brushTipScale) <= FLT_EPSILON)
        return;
    m_brushTipScale = scale;
    BuildBrushCursorImage();
    PrepareGpuStroke();
}

void CanvasView::SetBrushShape(int32_t shape, const CustomBrushStyle* style)
{
    m_brushShape = shape;
    m_stampBrush = style != nullptr;
    if (style) {
        m_brushTip = *style;
        if (!m_brushTip.HasStamp())
            m_brushTip.SetStampPaint(StylePaint(m_strokeColour, m_strokeAlpha));
    }
    PrepareGpuStroke();
    BuildBrushCursorImage();
}

void CanvasView::PrepareGpuStroke()
{
    if (!m_compositor || m_zoom <= 0.0f)
        return;
    const long diameter = std::lround(m_brushDiameter * m_zoom);
    if (diameter < 1 || diameter + 3 > width || diameter + 3 > height)
        return;
    // The tip of the built-in kinds takes its scatter and turns from the stroke generator.
    SeedSharedRandom(static_cast<uint32_t>(m_brushShape));
    const float scale = m_zoom * m_brushTipScale;
    for (D3D9Compositor* compositor : {m_compositor.get(), m_mirrorCompositor.get()}) {
        if (!compositor)
            continue;
        if (m_stampBrush)
            compositor->PrepareBrushTip(m_brushTip, scale);
        else
            compositor->SetBrush(m_strokeColour, m_strokeAlpha, m_brushDiameter, m_brushShape, scale);
    }
    ++m_brushTipBuilds;
}
