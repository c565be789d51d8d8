// EditorWindow: the changes made to elements already on the canvas: what an edit tool changed,
// visibility and renaming. Each is one undo step.
#include "shell/EditorWindow.h"

#include "document/elements/Element.h"
#include "document/elements/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/ProjectRenderThread.h"
#include "shell/EditorTools.h"
#include "shell/ProjectElementLookup.h"
#include "tools/DragCreation.h"
#include "tools/LayersPanel.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

// The box shapes whose size a click repeats: rectangle, ellipse, circle, polygon, triangle.
bool IsBoxShapeKind(int32_t kind)
{
    return kind >= 2 && kind <= 6;
}

} // namespace

void EditorWindow::ApplyToolChange(Tool* tool, bool commit)
{
    if (!tool || !m_current || !CheckLayerUnlocked(nullptr))
        return;
    Layer* layer = m_selection.CurrentLayer();
    if (tool->GetKind() == kMultiElementToolTypeId) {
        auto* group = new (std::nothrow) UndoActionGroup(L"Multiple Selection modification");
        if (!group)
            return;
        bool changed = false;
        {
            std::unique_ptr<EditGuard> guard;
            ProjectDocument* document = BeginEdit(guard);
            Project* project = document ? document->currentProject : nullptr;
            if (project) {
                for (Tool* member : static_cast<ElementMultiSelectTool*>(tool)->GetTools())
                    changed = project->ApplyEditTool(member, layer, true, group) || changed;
                if (changed)
                    project->history.Record(group, true, false);
            }
        }
        if (!changed) {
            delete group; // an empty group is never recorded
            return;
        }
        RefreshSelectionState();
        CommitEdit();
        return;
    }
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && project->ApplyEditTool(tool, layer, true, nullptr);
    }
    if (!changed)
        return;
    EditorTools* tools = Tools();
    if (IsBoxShapeKind(tool->GetKind()) && tools) {
        // A click makes the next shape at this one's size.
        const LRectF box = tool->GetBounds();
        tools->Creator().lastShapeWidth = box.right - box.left;
        tools->Creator().lastShapeHeight = box.bottom - box.top;
    } else if (tool->GetKind() == 16 && tools && layer) {
        // A rich text is listed by its text: its row shows the new one.
        tools->RefreshLayer(layer);
    }
    if (commit)
        CommitEdit();
}

void EditorWindow::ToggleElementVisibility(Element* element)
{
    if (!m_current || !ProjectHoldsElement(m_current->currentProject, element) || !CheckLayerUnlocked(nullptr))
        return;
    auto* group = new (std::nothrow) UndoActionGroup(L"Element visibility update");
    if (!group)
        return;
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && project->SetElementVisibility(element, group);
        if (changed)
            project->history.Record(group, true, false);
    }
    if (!changed) {
        delete group;
        return;
    }
    if (EditorTools* tools = Tools())
        tools->RefreshLayer(m_selection.CurrentLayer());
    RefreshSelectionState();
    CommitEdit();
}

void EditorWindow::RenameElement(Element* element, const wchar_t* text)
{
    if (!m_current || !text || !ProjectHoldsElement(m_current->currentProject, element) || !CheckLayerUnlocked(nullptr))
        return;
    // The same name records nothing.
    if (wcsncmp(element->name, text, kElementNameSize - 1) == 0)
        return;
    auto* group = new (std::nothrow) UndoActionGroup(L"Change element display name");
    if (!group)
        return;
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && project->RenameElementOrGroup(element, text, group);
        if (changed)
            project->history.Record(group, true, false);
    }
    if (!changed) {
        delete group;
        return;
    }
    if (EditorTools* tools = Tools())
        tools->RefreshLayer(m_selection.CurrentLayer());
}
