// CanvasView: the results that wait after a stroke: the colourise stroke kept on the compositor until it
// goes into the colourise tool's picture, and the selection-brush strokes that become the area selection
// once they rest.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/StrokeBlend.h"
#include "editor/selection/AreaSelectionAccess.h"

#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "elements/images/TransformTool.h"
#include "imaging/brush/D3D9Compositor.h"

#include <memory>

void CanvasView::CommitColouriseStroke()
{
    Tool* tool = m_currentTool;
    if (!m_colourisePending || m_mode != CanvasMode::Colourise || !tool ||
        tool->GetKind() != static_cast<int32_t>(ElementTypeId::EffectsImage))
        return;
    m_colourisePending = false;
    if (m_compositor) {
        std::unique_ptr<D3D9Surface> finished(m_compositor->FinishStroke(false, true));
        LImage strokeImage;
        auto* colourise = dynamic_cast<TransformTool*>(tool);
        if (finished && colourise && finished->ReadTexture(strokeImage)) {
            // The page's top-left corner lies at PageOriginX, PageOriginY in window pixels.
            BlendStrokeOver(strokeImage, colourise->GetImage(), PageOriginX(), PageOriginY(), m_zoom);
        }
    }
    if (Handle())
        NotifyParent(kCanvasNotifyColouriseCommitted, reinterpret_cast<WPARAM>(tool), 0);
    Redraw();
}

void CanvasView::MarkSelectionBrushPending()
{
    m_selectionBrushPending = true;
    Clock().Start(Handle(), kSelectionBrushTimer, kSelectionBrushDelay);
}

void CanvasView::AddSelectionBrushStroke(LImage& stroke)
{
    if (!stroke.IsValid())
        return;
    // Strokes made before the timer fires add up: each is drawn over the ones before it.
    if (m_selectionBrushMask.IsValid())
        BlendStrokeOver(stroke, m_selectionBrushMask, 0, 0, 1.0f);
    else
        m_selectionBrushMask.TakeFrom(stroke);
}

void CanvasView::SettleSelectionBrush()
{
    if (ReadPointerKeys().leftButton) {
        Clock().Start(Handle(), kSelectionBrushTimer, kSelectionBrushDelay);
        return;
    }
    Clock().Stop(Handle(), kSelectionBrushTimer);
    if (m_selectionBrushPending && m_selectionBrushMask.IsValid())
        ApplySelectionBrushMask();
    m_selectionBrushPending = false;
    m_selectionBrushMask.Free();
}

void CanvasView::ApplySelectionBrushMask()
{
    // The selection-brush widget already attached takes the mask; otherwise the canvas's own selection
    // tool is made and takes over the selection of the widget before it.
    Tool* widget = m_toolWidget && m_toolWidget->GetKind() == kCanvasSelectToolKind ? m_toolWidget : nullptr;
    if (!widget) {
        const CanvasToolMakers& makers = GetCanvasToolMakers();
        Tool* made = makers.canvasSelectTool ? makers.canvasSelectTool(*this) : nullptr;
        AreaSelectionAccess* fresh = FindAnyAreaSelection(made);
        if (!fresh) {
            delete made;
            return;
        }
        if (const AreaSelectionAccess* previous = FindAnyAreaSelection(m_toolWidget))
            previous->CopySelectionTo(*fresh);
        SetToolWidget(made);
        widget = made;
    }
    if (AreaSelectionAccess* area = FindAnyAreaSelection(widget))
        area->SetFromImage(m_selectionBrushMask);
    RebuildViewImages();
}
