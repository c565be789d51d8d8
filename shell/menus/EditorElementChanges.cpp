// EditorWindow: the changes made to elements already on the canvas: what an edit tool changed,
// visibility and renaming. Each is one undo step.
#include "shell/EditorWindow.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Element.h"
#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/PatternLibrary.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/ProjectRenderThread.h"
#include "elements/freehand/StrokeEditTool.h"
#include "elements/images/ImageElement.h"
#include "shell/EditorTools.h"
#include "shell/GroupedChange.h"
#include "shell/ProjectElementLookup.h"
#include "document/paths/EditablePath.h"
#include "tools/DragCreation.h"
#include "tools/ColourPanelAccess.h"
#include "tools/LayerPanelLink.h"
#include "tools/ToolCommands.h"
#include "tools/ToolPanelHost.h"

#include <cwchar>
#include <memory>
#include <new>
#include <utility>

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
    if (tool->pendingCommand) {
        // The tool asks for a command in place of an edit.
        tool->pendingCommand = 0;
        SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(tool->pendingCommandId, 0), 0);
        return;
    }
    bool changed = false;
    uint32_t canvasWidth = 0;
    uint32_t canvasHeight = 0;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && project->ApplyEditTool(tool, layer, true, nullptr);
        if (project) {
            canvasWidth = static_cast<uint32_t>(project->width);
            canvasHeight = static_cast<uint32_t>(project->height);
        }
    }
    const int32_t kind = tool->GetKind();
    if (kind == static_cast<int32_t>(ElementTypeId::RichText) || kind == kCurvedTextToolKind)
        m_pendingText = !changed;
    if (!changed)
        return;
    EditorTools* tools = Tools();
    if (IsBoxShapeKind(tool->GetKind()) && tools) {
        // A click makes the next shape at this one's size.
        const LRectF box = tool->GetBounds();
        tools->Creator().lastShapeWidth = box.right - box.left;
        tools->Creator().lastShapeHeight = box.bottom - box.top;
    } else if (tool->GetKind() == static_cast<int32_t>(ElementTypeId::Star) && tools) {
        // A click makes a star of the same visible size: the outline built in the box at creation falls
        // short of the box, and the size asked for is grown by that gap.
        const LRectF box = tool->GetBounds();
        std::unique_ptr<EditablePath> outline(BuildStarOutline(box, canvasWidth, canvasHeight));
        if (outline) {
            const LRectF drawn = outline->GetBounds(0.0f);
            tools->Creator().lastShapeWidth = 2.0f * box.Width() - drawn.Width();
            tools->Creator().lastShapeHeight = 2.0f * box.Height() - drawn.Height();
        }
    } else if (tool->GetKind() == static_cast<int32_t>(ElementTypeId::RichText) && tools && layer) {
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

bool EditorWindow::FlipElement(bool horizontal)
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!m_current || !tool || tool->dragging)
        return false;
    // A stroke's edit tool mirrors its points; the element takes them when the tool's change is applied.
    if (dynamic_cast<StrokeEditTool*>(tool))
        return m_canvas->OnCommand(horizontal ? kStrokeFlipHorizontal : kStrokeFlipVertical);
    return FlipImageElement(horizontal);
}

bool EditorWindow::FillSelectedElement(int command)
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    EditorTools* tools = Tools();
    ColourPanelAccess* colour = tools ? tools->PanelHost()->ColourPanel() : nullptr;
    if (!m_current || !tool || tool->dragging || !tool->UsesFillColour() || !colour)
        return false;
    // The panel applies its fill to the selected element as it does for a fill the user picks there.
    tools->PanelHost()->RevealColourPanel();
    if (command == kCmdFillWithPattern) {
        // The panel fills with the pattern its browser has selected: the model only names the kind (its
        // image is not listed in the pattern library).
        PaintValue model;
        model.pattern = GetPatternLibrary().GetUnlistedImage();
        colour->ApplyFillKind(model);
        return true;
    }
    colour->ApplyFillKind(command == kCmdFillWithGradient ? PaintValue::FromGradient(GradientStyle())
                                                          : PaintValue::FromRgba(0, 0, 0, 255));
    return true;
}

bool EditorWindow::FlipImageElement(bool horizontal)
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!m_current || !tool || tool->dragging)
        return false;
    Layer* layer = m_selection.CurrentLayer();
    auto* image = dynamic_cast<ImageElement*>(Project::FindToolElement(layer, tool));
    if (!image || !CheckLayerUnlocked(nullptr))
        return false;
    ImageProperties record = image->GetProperties();
    uint8_t& flag = horizontal ? record.flipHorizontal : record.flipVertical;
    flag = flag ? 0 : 1;
    // The record keeps the picture it holds; the element keeps its own.
    record.imageSupplied = 0;
    if (!RecordGroupedChange(*this, L"Image Element Modification", [&](Project& project, UndoActionGroup* group) {
            image->ApplyStyleFrom(record, true, group);
            layer->cacheHandle.Invalidate();
            project.InvalidateComposite();
            return group->head != nullptr;
        }))
        return false;
    if (EditorTools* tools = Tools())
        tools->PanelHost()->LoadPanelFromTool(tool);
    tool->changed = 1;
    CommitEdit();
    return true;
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

void EditorWindow::FlushStrokeBurst()
{
    if (m_canvas && m_canvas->IsStrokeBurstOpen())
        m_canvas->EndStrokeBurst();
}

void EditorWindow::KeepToolWidget(Tool* widget)
{
    m_keptWidget.reset(widget);
}

void EditorWindow::RetireToolWidget()
{
    if (m_keptWidget) {
        // A window message may still reach the widget: it is deleted with the editor, not now.
        RetiredWidgetNode node;
        node.widget = std::move(m_keptWidget);
        m_retiredWidgets.push_back(std::move(node));
    }
    HWND focus = GetFocus();
    if (Handle() && !(focus && IsChild(Handle(), focus)))
        SetFocus(Handle());
    if (m_current || !m_startScreenShown)
        OnAfterShow();
    else
        SelectTool(kCmdSelectTool);
}

void EditorWindow::RelayoutLayerRows(bool notify, bool relayout)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    EditorTools* tools = Tools();
    if (!project || !tools)
        return;
    // The panel keeps no rows for the other layers yet: only the current layer's elements are listed,
    // as the selectable ones.
    if (relayout) {
        LayoutCanvas();
        return;
    }
    tools->Layers().Refresh(m_selection.CurrentLayer());
    if (notify)
        RefreshCommandStates();
}
