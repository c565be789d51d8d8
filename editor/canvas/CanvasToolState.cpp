// CanvasView: the current tool taken off the canvas (a crop applied from its panel), a tool's pending
// change applied or discarded on a panel's word, the tools' settings read again, and the rulers' centre
// guides hidden for a tool.
#include "editor/canvas/CanvasView.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvasarea/RulerWindow.h"
#include "elements/images/TransformTool.h"

LRectF CanvasView::ClearTool()
{
    Tool* tool = m_currentTool;
    if (!tool)
        return LRectF{0, 0, 0, 0};
    const LRectF bounds = tool->GetBounds();
    if (tool == m_ownTool.get()) {
        // The canvas's own tools end with their use (a multiple selection gives its members back).
        EndCurrentTool();
    } else if (Tool* listed = DetachTool(tool)) {
        delete listed;
    }
    Redraw();
    return bounds;
}

void CanvasView::ApplyToolStateCommand(bool apply)
{
    Tool* tool = m_currentTool;
    if (!tool)
        return;
    // An image transformation still being edited ends here, so that its element can take it.
    if (auto* transform = dynamic_cast<TransformTool*>(tool); apply && transform && transform->IsTransforming())
        transform->Finish();
    if (apply && tool->HasPendingChange()) {
        tool->changed = 1;
        if (Handle())
            NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
    } else {
        tool->DiscardPendingChange();
    }
    Redraw();
}

bool CanvasView::SetCanvasFlag(bool value)
{
    if (m_canvasFlag == value)
        return false;
    m_canvasFlag = value;
    return true;
}

void CanvasView::SetStrokeSmoothing(float factor)
{
    m_strokeSmoothing = factor;
    m_mirrorStrokeSmoothing = factor;
}

void CanvasView::ReadToolState(bool repaint)
{
    ReadSnapSettings();
    ReadMirrorAxes();
    SyncColouriseMode();
    if (repaint)
        Redraw();
}

bool CanvasView::ShowsCentreGuide() const
{
    return (m_horizontalRuler && m_horizontalRuler->IsCenterGuideShown()) ||
           (m_verticalRuler && m_verticalRuler->IsCenterGuideShown());
}

void CanvasView::HideCentreGuides()
{
    if (m_horizontalRuler)
        m_horizontalRuler->HideCenterGuide();
    if (m_verticalRuler)
        m_verticalRuler->HideCenterGuide();
    ReadMirrorAxes();
}
