// The editor's side of the Bezier and poly-line tools: a finished path becomes an element, and Undo and
// Redo reach the tool's own steps before the project's history.
#include "shell/EditorWindow.h"

#include "document/history/UndoAction.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "graphics/LGdipPath.h"
#include "tools/paths/PathToolKinds.h"

#include <cwchar>
#include <memory>
#include <new>

BezierTool* EditorWindow::CurrentPathTool()
{
    return m_canvas ? dynamic_cast<BezierTool*>(m_canvas->GetActiveTool()) : nullptr;
}

bool EditorWindow::StepPathTool(bool redo)
{
    BezierTool* tool = CurrentPathTool();
    if (!tool || !m_canvas)
        return false;
    if (redo) {
        // Without steps of its own to undo, a redo the project can make is the project's.
        if (!tool->CanUndo() && m_current && m_current->CanRedo())
            return false;
        if (!tool->CanRedo())
            return false;
    } else if (!tool->CanUndo()) {
        return false;
    }
    m_canvas->OnCommand(redo ? kBezierCommandRedo : kBezierCommandUndo);
    return true;
}

void EditorWindow::FinishPathTool(const wchar_t* kind)
{
    BezierTool* tool = CurrentPathTool();
    Project* project = CurrentProjectOrNull();
    if (!tool || !project || tool->path.GetPointCount() < 2 || !IsPathToolKind(kind))
        return;
    const int32_t toolKind = tool->GetKind();
    if (toolKind != kBezierToolKind && toolKind != kPolylineToolKind)
        return;
    // A locked layer keeps the path in the tool.
    if (!CheckLayerUnlocked(nullptr))
        return;
    // The path leaves the tool, so that the Select tool chosen on finishing finds nothing more to finish;
    // the mirrored outline is copied before the tool may go.
    std::unique_ptr<LGdipPath> mirrored;
    if (tool->mirrorMode != 0 && tool->mirrorPath && tool->mirrorPath->HasPoints()) {
        mirrored.reset(new (std::nothrow) LGdipPath());
        if (mirrored)
            mirrored->Assign(*tool->mirrorPath);
    }
    EditablePath path(0, 0);
    tool->HandOverPath(path);
    path.referenceWidth = static_cast<uint32_t>(project->width > 0 ? project->width : 0);
    path.referenceHeight = static_cast<uint32_t>(project->height > 0 ? project->height : 0);
    OnBezierPathFinished(path, kind);
    if (mirrored)
        OnBezierOutline(*mirrored, kind);
}
