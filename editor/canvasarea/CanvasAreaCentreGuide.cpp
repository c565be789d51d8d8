// CanvasAreaWindow: the centre guide, the mirror axis the rulers show on one ruler at a time. On the
// vertical ruler it is a horizontal line across the canvas, on the horizontal ruler a vertical one.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"

namespace {

constexpr int kGuideOnVerticalRuler = 1;
constexpr int kGuideOnHorizontalRuler = 2;

} // namespace

void CanvasAreaWindow::ShowCentreGuide(bool horizontal)
{
    RulerWindow& shown = horizontal ? m_verticalRuler : m_horizontalRuler;
    RulerWindow& other = horizontal ? m_horizontalRuler : m_verticalRuler;
    if (other.IsCenterGuideShown())
        other.HideCenterGuide();
    if (!shown.IsCenterGuideShown())
        shown.ShowCenterGuide();
    if (m_panels)
        m_panels->ShowCentreGuidePanel(WhichCentreGuide());
}

void CanvasAreaWindow::HideCentreGuide()
{
    m_horizontalRuler.HideCenterGuide();
    m_verticalRuler.HideCenterGuide();
}

void CanvasAreaWindow::ToggleCentreGuide()
{
    const int which = WhichCentreGuide();
    if (which == 0)
        return;
    ShowCentreGuide(which == kGuideOnHorizontalRuler);
    if (m_canvas)
        m_canvas->UpdateScrollRange();
}

void CanvasAreaWindow::RecentreCentreGuide()
{
    m_horizontalRuler.RecenterCenterGuide();
    m_verticalRuler.RecenterCenterGuide();
}

int CanvasAreaWindow::WhichCentreGuide() const
{
    if (m_verticalRuler.IsCenterGuideShown())
        return kGuideOnVerticalRuler;
    if (m_horizontalRuler.IsCenterGuideShown())
        return kGuideOnHorizontalRuler;
    return 0;
}

bool CanvasAreaWindow::IsCentreGuideCentred() const
{
    switch (WhichCentreGuide()) {
    case kGuideOnVerticalRuler:
        return m_verticalRuler.IsCenterGuideCentred();
    case kGuideOnHorizontalRuler:
        return m_horizontalRuler.IsCenterGuideCentred();
    default:
        return false;
    }
}
