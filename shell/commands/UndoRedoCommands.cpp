// Undo and Redo: the current project's history takes one step inside an edit, and the canvas area
// follows the project again, so that no tool keeps an element the step took away.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"

#include <cwchar>

namespace {

// The layer the project marks current, else its top one.
Layer* MarkedCurrentLayer(Project* project)
{
    Layer* current = nullptr;
    for (Layer* layer = project ? project->layers : nullptr; layer; layer = layer->next) {
        current = layer;
        if (layer->current)
            break;
    }
    return current;
}

bool IsCurrentToolKey(const wchar_t* key, const wchar_t* wanted)
{
    return key && std::wcscmp(key, wanted) == 0;
}

bool LayersHold(const Project* project, const Element* element)
{
    for (const Layer* layer = project ? project->layers : nullptr; layer; layer = layer->next)
        for (const Element* held = layer->elements; held; held = held->next)
            if (held == element)
                return true;
    return false;
}

} // namespace

void EditorWindow::UndoCommand()
{
    StepHistory(false);
}

void EditorWindow::RedoCommand()
{
    StepHistory(true);
}

void EditorWindow::StepHistory(bool redo)
{
    // A tool with steps of its own takes them first.
    if (StepToolHistory(redo)) {
        RefreshCommandStates();
        return;
    }
    if (!m_current || !(redo ? m_current->CanRedo() : m_current->CanUndo()))
        return;
    if (m_cycle)
        m_cycle->RemoveDocumentJobs(m_current);
    // The element the eraser works on, which the step may take away.
    const Tool* active = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    const Element* erased = IsCurrentToolKey(CurrentToolKey(), L"eraser") && active ? active->element : nullptr;
    // A path tool without steps of its own is set aside while the project steps, and given back after.
    std::unique_ptr<Tool> pathTool;
    if (CurrentPathTool() && m_canvas->CurrentTool() == CurrentPathTool())
        pathTool.reset(m_canvas->TakeOwnTool());
    std::unique_ptr<EditGuard> guard;
    BeginEdit(guard);
    if (redo)
        m_current->Redo();
    else
        m_current->Undo();
    ShowHistoryStep();
    const wchar_t* key = CurrentToolKey();
    // After an undo the wand and the fill give the mouse back (their widget may have gone).
    if (!redo && (IsCurrentToolKey(key, L"wand") || IsCurrentToolKey(key, L"fill")))
        ReleaseCapture();
    if (IsCurrentToolKey(key, L"colorizebrush") ||
        (IsCurrentToolKey(key, L"eraser") && erased && !LayersHold(m_current->currentProject, erased)))
        ChooseTool(kCmdSelectTool);
    // The path tool set aside is current again after the project's step; one not given back goes with
    // the pointer.
    if (pathTool && (IsCurrentToolKey(key, L"beziertool") || IsCurrentToolKey(key, L"polyline")) && m_canvas)
        m_canvas->SetOwnTool(pathTool.release());
    CommitEdit();
    guard.reset();
}

void EditorWindow::ShowHistoryStep()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return;
    // The step may have taken the current layer away: the project's own mark decides again.
    Layer* current = MarkedCurrentLayer(project);
    if (EditorTools* tools = Tools())
        tools->Layers().ShowLayer(project->layers, current);
    RefreshSelectionState();
    UpdateToolButtons(-1);
    // The step may take away elements whose frame and handles were drawn beyond their bounds: the whole
    // view is drawn again.
    if (m_canvas)
        m_canvas->Invalidate();
}
