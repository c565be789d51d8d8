// EditorWindow: the changes made to elements already on the canvas: what an edit tool changed,
// visibility and renaming. Each is one undo step.
#include "shell/EditorWindow.h"

#include "document/elements/ElementMultiSelectTool.h"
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
#include "tools/LayerPanelLink.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

// The box shapes whose size a click repeats: rectangle, ellipse, circle, polygon, triangle.
bool IsBoxShapeKind(int32_t kind)
{
    return kind >= 2 && kind <= 6;
}

// Runs the change in an edit with a named undo group, which is recorded when the change reports true
// and destroyed otherwise (an empty group is never recorded). True when it was recorded.
template <typename Change>
bool RecordGroupedChange(EditorWindow& editor, const wchar_t* name, Change change)
{
    auto* group = new (std::nothrow) UndoActionGroup(name);
    if (!group)
        return false;
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = editor.BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && change(*project, group);
        if (changed)
            project->history.Record(group, true, false);
    }
    if (!changed)
        delete group;
    return changed;
}

} // namespace

void EditorWindow::ApplyToolChange(Tool* tool, bool commit)
{
    if (!tool || !m_current || !CheckLayerUnlocked(nullptr))
        return;
    Layer* layer = m_selection.CurrentLayer();
    if (tool->GetKind() == kMultiElementToolTypeId) {
        const bool changed = RecordGroupedChange(
                *this, L"Multiple Selection modification", [&](Project& project, UndoActionGroup* group) {
                    bool any = false;
                    for (Tool* member : static_cast<ElementMultiSelectTool*>(tool)->GetTools())
                        any = project.ApplyEditTool(member, layer, true, group) || any;
                    return any;
                });
        if (!changed)
            return;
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
    if (!RecordGroupedChange(*this, L"Element visibility update", [element](Project& project, UndoActionGroup* group) {
            return project.SetElementVisibility(element, group);
        }))
        return;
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
    if (!RecordGroupedChange(*this, L"Change element display name",
                             [element, text](Project& project, UndoActionGroup* group) {
                                 return project.RenameElementOrGroup(element, text, group);
                             }))
        return;
    if (EditorTools* tools = Tools())
        tools->RefreshLayer(m_selection.CurrentLayer());
}

void EditorWindow::EndStrokeBurst()
{
    RefreshSelectionState();
    std::unique_ptr<EditGuard> guard;
    if (!BeginEdit(guard))
        return;
    if (Layer* layer = m_selection.CurrentLayer())
        layer->cacheHandle.Invalidate();
}
