// CanvasView: the preview element of the current shape tool and the drag preview taken from it.
#include "editor/canvas/CanvasView.h"

#include "document/drawing/DrawingRecords.h"
#include "document/bases/Element.h"
#include "editor/canvas/PreviewStrokePaint.h"
#include "foundation/memory/LArray.h"

#include <algorithm>
#include <new>

namespace {

constexpr float kPreviewBox = 100.0f;

} // namespace

DragPreview DragPreviewOfElement(const Element& element)
{
    StyledPath styled;
    element.FillStyledPath(&styled);
    DragPreview preview;
    preview.stroke = styled.stroke.GetColour();
    preview.strokeWidth = styled.strokeWidth;
    preview.fill = styled.fill ? styled.fill->GetColour() : LColor{0xFFFFFF, 0};
    preview.dashStyle = styled.penStyle ? styled.penStyle->dashStyle : 0;
    if (styled.lineStart && styled.lineEnd) {
        preview.kind = DragPreview::Line;
        return preview;
    }
    preview.kind = DragPreview::Shape;
    preview.cornerRadius = styled.cornerRadius;
    // A rounded box is drawn as one; every other outline is laid on the 100 x 100 box by its own bounds.
    if (styled.cornerRadius > 0.0f)
        return preview;
    LArray<LPointF> flat;
    const int count = styled.outline.GetFlatPoints(flat);
    if (count < 3)
        return preview;
    LRectF bounds = {flat[0].x, flat[0].y, flat[0].x, flat[0].y};
    for (uint32_t i = 1; i < static_cast<uint32_t>(count); ++i) {
        bounds.left = std::min(bounds.left, flat[i].x);
        bounds.top = std::min(bounds.top, flat[i].y);
        bounds.right = std::max(bounds.right, flat[i].x);
        bounds.bottom = std::max(bounds.bottom, flat[i].y);
    }
    const float width = bounds.right - bounds.left;
    const float height = bounds.bottom - bounds.top;
    if (!(width > 0.0f) || !(height > 0.0f))
        return preview;
    preview.outline.reserve(static_cast<size_t>(count));
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i)
        preview.outline.push_back(LPointF{(flat[i].x - bounds.left) * kPreviewBox / width,
                                          (flat[i].y - bounds.top) * kPreviewBox / height});
    return preview;
}

void CanvasView::SetPreviewElement(Element* element)
{
    m_previewElement.reset(element);
    m_textPreviewSettings.reset();
    m_unscaledPreviewStroke.reset();
    RescalePreviewStroke();
    if (element)
        SetShapePreviewStyle(DragPreviewOfElement(*element), true);
    else
        SetShapePreviewStyle(DragPreview(), false);
}

void CanvasView::RescalePreviewStroke()
{
    if (!m_previewElement || m_zoom <= 0.0f) {
        if (!m_previewElement)
            m_scaledPreviewPattern.reset();
        return;
    }
    if (!m_unscaledPreviewStroke) {
        PaintValue stroke;
        if (!ReadPreviewStrokePaint(*m_previewElement, stroke) || !stroke.IsPattern())
            return;
        m_unscaledPreviewStroke.reset(new (std::nothrow) PaintValue(stroke));
        if (!m_unscaledPreviewStroke)
            return;
    }
    const PaintValue& unscaled = *m_unscaledPreviewStroke;
    if (!unscaled.pattern || !unscaled.pattern->IsValid())
        return;
    // The resampled copy is the canvas's: the element's paint shares it, as paints share library
    // patterns, and it is replaced only after the element took the next one.
    PaintValue scaled = PaintValue::FromScaledPattern(unscaled, m_zoom);
    std::unique_ptr<LImage> picture(new (std::nothrow) LImage());
    if (!picture || !scaled.scaledPattern || !scaled.scaledPattern->IsValid())
        return;
    picture->TakeFrom(*scaled.scaledPattern);
    PaintValue shown(unscaled);
    shown.pattern = picture.get();
    if (WritePreviewStrokePaint(*m_previewElement, shown))
        m_scaledPreviewPattern = std::move(picture);
}
