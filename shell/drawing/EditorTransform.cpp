// EditorWindow: Distort, Skew and Perspective on the selected element. The element becomes a pen path in
// its place (a glow it has goes, after a question) and the path's edit tool starts the warp; an image
// warps in its own transform tool.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/edit/EditCycle.h"
#include "elements/freehand/PenStroke.h"
#include "elements/freehand/StrokeEditTool.h"
#include "shell/EditorTools.h"
#include "shell/commands/StrokeWarpCommands.h"
#include "shell/documents/EditorPrompts.h"
#include "tools/DragCreation.h"
#include "tools/ToolCommands.h"
#include "tools/creation/ConvertStyleToPen.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int32_t kImageToolKind = 11;

struct TransformQuestion {
    int command;
    const wchar_t* text;
    const wchar_t* title;
};

constexpr TransformQuestion kGlowQuestions[] = {
        {kCmdDistort, L"Distorting this element will remove its glow effects. Do you want to proceed?",
         L"Distort Element"},
        {kCmdSkewElement, L"Skewing this element will remove its glow effects. Do you want to proceed?",
         L"Skew Element"},
        {kCmdPerspectiveDistortion,
         L"Perspective warping this element will remove its glow effects. Do you want to proceed?",
         L"Perspective Warp Element"},
};

// A freehand stroke's outline is its own path: a copy of its edit tool's anchors at the project's size.
// A kind whose style the pen conversion does not take keeps its colour and width.
EditablePath* FreehandOutline(const Element& element, const Tool& tool, PenProperties& record, const Project& project)
{
    const auto* stroke = dynamic_cast<const StrokeEditTool*>(&tool);
    if (!stroke || stroke->anchors.GetPointCount() < 2)
        return nullptr;
    auto* copy = new (std::nothrow) EditablePath(stroke->anchors);
    if (!copy)
        return nullptr;
    const auto width = static_cast<uint32_t>(project.width > 0 ? project.width : 0);
    const auto height = static_cast<uint32_t>(project.height > 0 ? project.height : 0);
    if (copy->referenceWidth == 0 || copy->referenceHeight == 0) {
        copy->referenceWidth = width; // the anchors are canvas units already
        copy->referenceHeight = height;
    } else {
        copy->Rescale(width, height);
    }
    if (!dynamic_cast<const PenStroke*>(&element)) {
        record.SetStrokePaint(stroke->stroke);
        record.width = static_cast<float>(stroke->strokeWidth);
    }
    return copy;
}

} // namespace

void EditorWindow::StartTransform(int command)
{
    const int mode = WarpModeOfCommand(command);
    if (mode == 0 || !m_canvas || !CurrentProjectOrNull())
        return;
    // A drawing tool gives way to the Select tool; the selected element's tool stays current.
    if (const wchar_t* key = CurrentToolKey(); key && *key)
        ChooseTool(kCmdSelectTool);
    Tool* tool = m_canvas->GetActiveTool();
    Layer* layer = m_selection.CurrentLayer();
    if (!tool || !layer || !Project::FindToolElement(layer, tool))
        return;
    if (tool->GetKind() == kImageToolKind) {
        m_canvas->OnCommand(mode);
        // The Image Options panel offers Apply and Cancel while the picture is being warped.
        if (CanvasAreaPanels* panels = m_canvasArea ? m_canvasArea->Panels() : nullptr)
            panels->SyncImagePanel(tool);
        return;
    }
    if (tool->SupportsGlow() && CurrentProjectOrNull()->ToolElementHasGlow(layer, tool)) {
        for (const TransformQuestion& question : kGlowQuestions) {
            if (question.command != command)
                continue;
            const wchar_t* const buttons[] = {L"Yes", L"Cancel"};
            if (AskEditorQuestion(Handle(), question.text, question.title, buttons, 2) != 0)
                return;
        }
    }
    if (ConvertElementToPath(tool))
        StartStrokeWarp(m_canvas.get(), command);
}

void EditorWindow::ConvertSelectionToPaths()
{
    if (!m_canvas || !CurrentProjectOrNull())
        return;
    // A drawing tool gives way to the Select tool; the selected element's tool stays current.
    if (const wchar_t* key = CurrentToolKey(); key && *key)
        ChooseTool(kCmdSelectTool);
    Tool* active = m_canvas->GetActiveTool();
    auto* multi = active && active->GetKind() == kMultiElementToolTypeId ? dynamic_cast<ElementMultiSelectTool*>(active)
                                                                         : nullptr;
    if (!multi) {
        if (active)
            ConvertElementToPath(active);
        return;
    }
    Project* project = CurrentProjectOrNull();
    auto* group = new (std::nothrow) UndoActionGroup(L"Replace Element");
    if (!group)
        return;
    bool failed = false;
    // The multiple selection ends first and hands its members back to the canvas, whose list is
    // renewed once the elements are replaced.
    const std::vector<Tool*> members = multi->GetTools();
    m_canvas->EndCurrentTool();
    for (Tool* member : members) {
        if (!ConvertElementToPath(member, true, group)) {
            failed = true;
            break;
        }
    }
    if (group->head)
        project->history.Record(group, true, false);
    else
        delete group;
    // The members edit elements that are gone: the layer's tools are made anew.
    if (EditorTools* tools = Tools())
        tools->RefreshLayer(m_selection.CurrentLayer());
    RefreshSelectionState();
    RefreshCommandStates();
    if (failed)
        CommitEdit();
}

bool EditorWindow::ConvertElementToPath(Tool* tool, bool ofMultiSelection, UndoActionGroup* group)
{
    Project* project = CurrentProjectOrNull();
    Layer* layer = m_selection.CurrentLayer();
    EditorTools* tools = Tools();
    if (!project || !layer || !tool || !tools || !CheckLayerUnlocked(nullptr))
        return false;
    const Element* element = Project::FindToolElement(layer, tool);
    if (!element)
        return false;
    PenProperties record;
    ::ConvertStyleToPen(*element, record, Handle());
    EditablePath* outline = project->ConvertToolElement(layer, tool, nullptr, nullptr);
    if (!outline)
        outline = FreehandOutline(*element, *tool, record, *project);
    if (!PenRecordWithOutline(record, outline))
        return false; // an element without an outline
    auto* stroke = new (std::nothrow) PenStroke(record);
    if (!stroke)
        return false;
    const bool alone = !ofMultiSelection;
    Tool* made = nullptr;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        made = project->ReplaceElement(stroke, tool, layer, alone, true, group);
    }
    if (layer->IndexOf(stroke) < 0) {
        delete stroke; // nothing was replaced
        return false;
    }
    if (!alone) {
        CommitEdit();
        return true;
    }
    // The old element's tool goes with it; the pen path is selected and its panel shows.
    tools->RefreshLayer(layer);
    RefreshSelectionState();
    if (made)
        tools->Registry().SelectElement(made, false);
    CommitEdit();
    return made != nullptr;
}
