// The Hand command: the view follows drags of the plain left button until Hand is pressed again or
// another tool is chosen.
#include "shell/EditorWindow.h"

#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cwchar>

namespace {

constexpr int kHandCommand = kCmdHandTool;

} // namespace

void EditorWindow::ToggleHandMode()
{
    if (!m_canvas)
        return;
    const wchar_t* key = CurrentToolKey();
    if (key && std::wcscmp(key, L"pan") == 0) {
        ChooseTool(kCmdSelectTool);
        return;
    }
    // The current tool ends; presses drag the view from now on.
    if (EditorTools* tools = Tools()) {
        tools->Registry().ClearTools();
        tools->Registry().SelectToolByKey(L"pan");
    }
    m_canvas->SetPanTool(true);
    UpdateToolButtons(kHandCommand);
}

void EditorWindow::EndHandMode()
{
    if (!m_canvas || !m_canvas->IsPanToolOn())
        return;
    m_canvas->SetPanTool(false);
    if (m_canvas->Handle() && GetCapture() == m_canvas->Handle())
        ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (m_toolBar)
        m_toolBar->SetCommandChecked(kHandCommand, false);
}
