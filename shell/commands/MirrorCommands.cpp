// Mirror Horizontal (2164) and Vertical (2165): strokes drawn from now on are drawn a second time
// reflected about the centre guide of the rulers, which shows the chosen axis.
#include "shell/EditorWindow.h"

#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "ui/bars/LTabbedToolBar.h"

void EditorWindow::MirrorCommand(bool horizontal)
{
    if (!m_current || !m_canvas || !m_canvasArea)
        return;
    // A canvas that draws mirrored already keeps its tool; otherwise mirror drawing starts with the pencil.
    m_canvas->ReadMirrorAxes();
    if (m_canvas->MirrorAxis() == 0)
        ChooseTool(kCmdPencil);
    // A horizontal axis is the vertical ruler's centre guide (a line across the canvas), a vertical axis
    // the horizontal ruler's; one ruler shows it at a time.
    m_canvasArea->ShowCentreGuide(horizontal);
    const RulerWindow& shown = horizontal ? m_canvasArea->VerticalRuler() : m_canvasArea->HorizontalRuler();
    m_canvas->ReadMirrorAxes();
    if (m_canvas->MirrorAxis() != (horizontal ? 1 : 2))
        m_canvas->SetMirrorAxis(horizontal ? 1 : 2, shown.CentrePosition());
    if (m_toolBar)
        m_toolBar->SetCommandChecked(kCmdMirror, true);
    m_canvas->Redraw();
}
