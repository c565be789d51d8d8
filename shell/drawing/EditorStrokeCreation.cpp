// EditorWindow: the creation notifications of the Bezier and poly-line tools, preset curved text and
// the deferred commit of freehand strokes.
#include "shell/EditorWindow.h"

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"

#include <cwchar>
#include <new>

namespace {

// The element kinds the Bezier and poly-line tools finish into, as their tool keys.
const wchar_t* const kBezierKinds[] = {L"pencil", L"pen", L"polyline", L"brush", L"marker", L"crayon", L"spray"};

// The tool key the text names, or null for any other text.
const wchar_t* BezierKindKey(const wchar_t* text)
{
    if (text)
        for (const wchar_t* key : kBezierKinds)
            if (std::wcscmp(key, text) == 0)
                return key;
    return nullptr;
}

} // namespace

Project* EditorWindow::CurrentProjectOrNull() const
{
    return m_current ? m_current->currentProject : nullptr;
}

void EditorWindow::DropPendingCreationGroup()
{
    Project* project = CurrentProjectOrNull();
    // A group the history took is the history's.
    if (m_pendingCreationGroup &&
        (!project || project->history.IndexOf(m_pendingCreationGroup) == project->history.GetCount()))
        delete m_pendingCreationGroup;
    m_pendingCreationGroup = nullptr;
}

void EditorWindow::OnBezierPathFinished(const EditablePath& path, const wchar_t* kindText)
{
    const wchar_t* kind = BezierKindKey(kindText);
    EditorTools* tools = Tools();
    if (!tools || !kind || path.GetPointCount() < 2)
        return;
    DropPendingCreationGroup();
    Layer* layer = m_selection.CurrentLayer();
    const bool mirroring = m_canvas && m_canvas->MirrorAxis() != 0;
    if (layer && !layer->visible) {
        m_pendingCreationGroup = new (std::nothrow) UndoActionGroup(L"Create Element");
        AddLayer(m_pendingCreationGroup);
    } else if (mirroring) {
        m_pendingCreationGroup = new (std::nothrow) UndoActionGroup(L"Mirrored Bezier Element Creation");
    }
    EditablePath* copy = new (std::nothrow) EditablePath(path);
    if (!copy)
        return;
    if (tools->Strokes().CreateElementFromBezierPath(copy, kind, !mirroring, m_pendingCreationGroup))
        CommitEdit();
    delete copy;
}

void EditorWindow::OnBezierOutline(const LGdipPath& outline, const wchar_t* kindText)
{
    const wchar_t* kind = BezierKindKey(kindText);
    EditorTools* tools = Tools();
    Project* project = CurrentProjectOrNull();
    if (!tools || !kind || !m_pendingCreationGroup || !project)
        return;
    UndoActionGroup* group = m_pendingCreationGroup;
    m_pendingCreationGroup = nullptr;
    tools->Strokes().ContinueBezierPath(outline, kind, group);
    if (project->history.IndexOf(group) == project->history.GetCount())
        delete group;
    CommitEdit();
}

void EditorWindow::ApplyPresetCurvedText(int32_t type)
{
    EditorTools* tools = Tools();
    if (!tools || !m_current)
        return;
    Tool* active = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (active && active->GetKind() == kMultiElementToolTypeId && m_canvas) {
        // Every selected element takes the baseline, as one step.
        auto* group = new (std::nothrow) UndoActionGroup(L"Multiple Selection modification");
        for (Tool* tool = m_canvas->ElementTools(); tool; tool = tool->next)
            tools->Strokes().ApplyPresetCurvedText(tool, type, group);
        Project* project = CurrentProjectOrNull();
        if (group && project && project->history.IndexOf(group) == project->history.GetCount())
            delete group;
    } else {
        tools->Strokes().ApplyPresetCurvedText(active, type, nullptr);
    }
    CommitEdit();
}

void EditorWindow::CreatePixelArtElement(const PixelCell* cells, int32_t value)
{
    EditorTools* tools = Tools();
    if (tools && m_current && tools->Strokes().CreatePixelArtElement(cells, value))
        CommitEdit();
}

void EditorWindow::CommitDeferredStroke()
{
    if (EditorTools* tools = Tools(); tools && tools->TakeDeferredCommit())
        CommitEdit();
}
