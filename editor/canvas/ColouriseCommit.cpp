// CanvasView: the results that wait after a stroke: the colourise stroke kept on the compositor until it
// goes into the colourise tool's picture, and the selection-brush result that settles once the strokes
// rest.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/StrokeBlend.h"

#include "document/elements/ElementTypeId.h"
#include "document/elements/Tool.h"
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

void CanvasView::SettleSelectionBrush()
{
    if (ReadPointerKeys().leftButton) {
        Clock().Start(Handle(), kSelectionBrushTimer, kSelectionBrushDelay);
        return;
    }
    Clock().Stop(Handle(), kSelectionBrushTimer);
    m_selectionBrushPending = false;
}
