// The editor's side of the tools with steps of their own: a finished Bezier or poly-line path becomes an
// element, and Undo and Redo reach the tool's own steps before the project's history.
#include "shell/EditorWindow.h"

#include "document/bases/ElementTypeId.h"
#include "document/history/UndoAction.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "shell/EditorTools.h"
#include "shell/commands/ToolOwnSteps.h"
#include "tools/ToolCommands.h"
#include "graphics/LGdipPath.h"
#include "tools/paths/PathToolKinds.h"

#include <cwchar>
#include <memory>
#include <new>

BezierTool* EditorWindow::CurrentPathTool()
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tool || (tool->GetKind() != kBezierToolKind && tool->GetKind() != kPolylineToolKind))
        return nullptr;
    return dynamic_cast<BezierTool*>(tool);
}

bool EditorWindow::StepToolHistory(bool redo)
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    const ToolOwnSteps steps = ReadToolOwnSteps(tool, OwnStepKinds::PathPixelAndCurvedText);
    if (!steps.keepsSteps)
        return false;
    if (tool->GetKind() == static_cast<int32_t>(ElementTypeId::PixelArtBrush)) {
        // The pixel brush keeps Undo and Redo to itself while it is current, steps or none.
        if (redo ? steps.canRedo : steps.canUndo)
            m_canvas->OnCommand(redo ? kPixelCommandRedo : kPixelCommandUndo);
        return true;
    }
    if (redo) {
        // Without steps of its own to undo, a redo the project can make is the project's.
        if (!steps.canUndo && m_current && m_current->CanRedo())
            return false;
        if (!steps.canRedo)
            return false;
    } else if (!steps.canUndo) {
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
