// Select All and Select None, and Expand Selection and Contract (Shrink) Selection: the pixel amount is
// asked and the area selection grows or shrinks by it.
#include "shell/EditorWindow.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "foundation/settings/FeatureFlags.h"
#include "shell/commands/SelectionAdjustPrompt.h"
#include "shell/dialogs/SmallDialogWindows.h"
#include "tools/ToolCommands.h"

bool EditorWindow::AskPixelAmount(const wchar_t* title, const wchar_t* prompt, int32_t maximum, int32_t& amount)
{
    ContentExpandDialog dialog(title, prompt, false);
    dialog.SetMaximum(maximum);
    dialog.SetAmount(amount);
    if (!dialog.Run(Handle()))
        return false;
    amount = dialog.Amount();
    return true;
}

void EditorWindow::AdjustSelectionCommand(bool expand)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    AreaSelectionAccess* area = m_canvas ? FindAreaSelection(m_canvas->GetActiveTool()) : nullptr;
    LRectF bounds{};
    if (!project || !area || !area->GetSelectionBounds(bounds))
        return;
    const SelectionAdjustPrompt prompt = MakeSelectionAdjustPrompt(expand, bounds, static_cast<float>(project->width),
                                                                   static_cast<float>(project->height),
                                                                   GetFeatureFlag(L"W4dh"), GetFeatureFlag(L"Rtei"));
    if (prompt.outsideCanvas) {
        ShowDocumentMessage(nullptr, kExpandOutsideCanvasText, prompt.title);
        return;
    }
    int32_t amount = 0;
    if (!AskPixelAmount(prompt.title, prompt.prompt, prompt.maximum, amount) || amount <= 0)
        return;
    if (expand)
        area->ExpandSelection(amount);
    else
        area->ContractSelection(amount);
    m_canvas->Invalidate();
    RefreshCommandStates();
}

void EditorWindow::SelectAllElements()
{
    Layer* layer = m_current ? m_selection.CurrentLayer() : nullptr;
    if (!layer || layer->locked || !m_canvas)
        return;
    ChooseTool(kCmdSelectTool);
    m_canvas->SelectAllTools();
    RefreshCommandStates();
}

void EditorWindow::SelectNoElement()
{
    if (!m_canvas)
        return;
    m_canvas->EndCurrentTool();
    m_selection.Clear(m_canvas.get());
    m_canvas->Redraw();
    RefreshCommandStates();
}
