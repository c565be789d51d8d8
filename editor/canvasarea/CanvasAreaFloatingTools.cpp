// CanvasAreaWindow: the floating tool window beside the selected element (the editor's object toolbar):
// kept open for the current tool on command 2211, its parts enabled or disabled with the colour panel's
// swatches, and released with the area's window.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/ElementOptionsPopup.h"

#include <new>

namespace {

// The floating tool window waiting for the end of the message that released it: the window may be the
// one whose message is being handled.
struct DeferredRelease : LDeferredDeletion {
    std::unique_ptr<ElementOptionsPopup> popup;
};

} // namespace

bool CanvasAreaWindow::FloatingToolsCommand()
{
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!m_floatingTools || !tool || !tool->element)
        return false;
    m_floatingTools->KeepOpenFor(tool);
    return true;
}

void CanvasAreaWindow::ReleaseFloatingTools(std::unique_ptr<ElementOptionsPopup> popup, LWindow& loopWindow)
{
    m_floatingTools = nullptr;
    if (popup) {
        auto* node = new (std::nothrow) DeferredRelease;
        // Without the node the window goes at once.
        if (node) {
            node->popup = std::move(popup);
            loopWindow.DeferDeletion(node);
        }
    }
    popup.reset();
    if (m_window)
        DestroyWindow(m_window);
}

void CanvasAreaWindow::EnableFloatingTools(int part, bool enable)
{
    if (part < 0 || part >= kElementOptionsItemCount)
        return;
    if (m_floatingTools)
        m_floatingTools->Strip().SetItemEnabled(part, enable);
    if (m_panels && (part == kOptionBorderColour || part == kOptionFillColour))
        m_panels->EnableColourSwatch(part == kOptionFillColour, enable);
}
