// RulerWindow: guides made, moved and deleted with the mouse.
#include "editor/canvasarea/RulerWindow.h"

void RulerWindow::OnMouseMove(int x, int y)
{
    const float position = PointerToCanvas(m_horizontal ? x : y);
    if (m_dragging) {
        m_dragged.position = position;
        PostNotifyParent(kRulerNotifyGuidesChanged, 0, 0);
        Repaint();
        return;
    }
    m_overCentre = IsOverCentreMarker(position);
    const bool overGuide = m_overCentre || FindGuideNear(position) >= 0;
    HCURSOR cursor = LoadCursorW(nullptr, overGuide ? (m_horizontal ? IDC_SIZEWE : IDC_SIZENS) : IDC_ARROW);
    SetCursor(cursor);
    ::SetCursor(cursor);
}

void RulerWindow::OnLButtonDown(int x, int y)
{
    const float position = PointerToCanvas(m_horizontal ? x : y);
    m_dragging = false;
    m_draggingCentre = false;
    if (IsOverCentreMarker(position)) {
        // The centre guide is hidden while it moves.
        m_dragging = true;
        m_draggingCentre = true;
        m_centre.shown = false;
        m_dragged = m_centre;
        m_dragged.position = position;
    } else {
        const int nearest = FindGuideNear(position);
        if (nearest >= 0) {
            m_dragging = true;
            m_dragged = m_nodes[static_cast<size_t>(nearest)];
            m_nodes.erase(m_nodes.begin() + nearest);
        }
    }
    if (Handle())
        SetCapture(Handle());
}

void RulerWindow::OnLButtonUp(int x, int y)
{
    if (Handle() && GetCapture() == Handle())
        ReleaseCapture();
    const float position = PointerToCanvas(m_horizontal ? x : y);
    const bool outside = position < 0.0f || position > VisibleEnd() - m_offset;
    const bool wasDragging = m_dragging;
    const bool wasCentre = m_draggingCentre;
    m_dragging = false;
    m_draggingCentre = false;
    bool changed = false;
    if (wasCentre) {
        if (outside) {
            // Dragged off: hidden, and waiting at the centre for the next time it is shown.
            m_centre.position = CentrePosition();
            m_centre.shown = false;
            NotifyParent(kRulerNotifyCentreGuideRemoved, 1, 0);
        } else {
            m_centre.position = position;
            m_centre.shown = true;
        }
    } else if (wasDragging) {
        // Moved, or deleted past the canvas edge: the guide list changed either way.
        if (!outside)
            InsertGuide(position);
        changed = true;
    } else if (!outside) {
        InsertGuide(position);
        changed = true;
    }
    Repaint();
    NotifyParent(kRulerNotifyGuidesChanged, changed ? 1 : 0, m_horizontal ? 1 : 0);
}
