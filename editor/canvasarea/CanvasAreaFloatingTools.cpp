// CanvasAreaWindow: the floating tool window beside the selected element (the editor's object toolbar):
// kept open for the current tool on command 2211, and its parts enabled or disabled with the colour
// panel's swatches.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "document/elements/Tool.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/ElementOptionsPopup.h"

bool CanvasAreaWindow::FloatingToolsCommand()
{
    Tool* tool = m_canvas ? m_canvas->CurrentTool() : nullptr;
    if (!m_floatingTools || !tool || !tool->element)
        return false;
    m_floatingTools->KeepOpenFor(tool);
    return true;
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
