// CanvasView: the windows that float over the canvas (floating option panels and the like).
#include "editor/canvas/CanvasView.h"

void CanvasView::AddHintArea(HWND window, const RECT& screen)
{
    for (HintArea& area : m_hintAreas)
        if (area.window == window) {
            area.screen = screen;
            return;
        }
    m_hintAreas.push_back({window, screen});
}

void CanvasView::RemoveHintArea(HWND window)
{
    for (size_t i = 0; i < m_hintAreas.size(); ++i)
        if (m_hintAreas[i].window == window) {
            m_hintAreas.erase(m_hintAreas.begin() + static_cast<std::ptrdiff_t>(i));
            // The keys come back to the canvas unless the window going held them.
            if (Handle() && window && GetFocus() != window && !IsChild(window, GetFocus()))
                SetFocus(Handle());
            return;
        }
}

bool CanvasView::FindHintArea(HWND window, RECT& screen) const
{
    for (const HintArea& area : m_hintAreas)
        if (area.window == window) {
            screen = area.screen;
            return true;
        }
    return false;
}
