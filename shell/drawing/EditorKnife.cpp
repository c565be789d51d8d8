// EditorWindow: the knife. A path drawn across selected shapes cuts each into closed pieces that
// replace it as pen strokes with its style, all in one undo step "Split elements with knife".
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/paths/KnifeSplit.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/EditCycle.h"
#include "elements/freehand/PenStroke.h"
#include "shell/EditorTools.h"
#include "shell/documents/EditorPrompts.h"
#include "tools/DragCreation.h"
#include "tools/creation/ConvertStyleToPen.h"
#include "trace/TracedRegion.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// The knife cuts outlines of at most this many anchors.
constexpr uint32_t kMaxKnifeOutlineAnchors = 200;
// A knife path of more anchors is reduced first.
constexpr uint32_t kKnifeSimplifyAbove = 5;
constexpr float kKnifeTolerance = 2.5f;

// The "only shapes" warning is given once per run.
bool g_shapeWarningGiven = false;

void FreeKnifePieces(EditablePath* head)
{
    while (head) {
        EditablePath* next = head->next;
        delete head;
        head = next;
    }
}

// The knife path reduced to the points that carry its course; the path itself when that fails.
void SimplifyKnifePath(EditablePath& path)
{
    if (path.GetPointCount() <= kKnifeSimplifyAbove)
        return;
    TracedRegion source(0, 0);
    for (const PathPoint* point = path.First(); point; point = static_cast<const PathPoint*>(point->next))
        if (!source.AddPoint(point->position.x, point->position.y))
            return;
    TracedRegion reduced(0, 0);
    if (!source.Simplify(reduced, kKnifeTolerance, 0.0) || reduced.GetPointCount() < 2)
        return;
    path.ClearPoints();
    for (uint32_t i = 0; i < reduced.GetPointCount(); ++i)
        path.AddPoint(PathPoint::NewAt(reduced.PointAt(i)->position), false, false);
}

bool IsKnifeOutlineKind(ElementTypeId type)
{
    return type == ElementTypeId::PenStroke || type == ElementTypeId::Star || type == ElementTypeId::Bubble;
}

// A copy of a pen-kind element's own anchors at the project's size; null without a path.
EditablePath* OwnOutline(const Element& element, const Project& project)
{
    const auto* pen = dynamic_cast<const PenStroke*>(&element);
    if (!pen)
        return nullptr;
    const PenProperties record = pen->GetProperties();
    if (!record.smoothed)
        return nullptr;
    auto* copy = new (std::nothrow) EditablePath(*record.smoothed);
    if (copy)
        copy->Rescale(static_cast<uint32_t>(project.width), static_cast<uint32_t>(project.height));
    return copy;
}

// A pen stroke qualifies for the knife when its path can enclose something: three anchors or more.
bool IsCuttablePen(const Element& element)
{
    const auto* pen = dynamic_cast<const PenStroke*>(&element);
    if (!pen)
        return false;
    const PenProperties record = pen->GetProperties();
    return record.smoothed && record.smoothed->GetPointCount() >= 3;
}

} // namespace

void ResetKnifeWarningForTesting()
{
    g_shapeWarningGiven = false;
}

void EditorWindow::ConvertStyleToPen(Tool* source, PenProperties& pen)
{
    Layer* layer = m_selection.CurrentLayer();
    if (const Element* element = source ? Project::FindToolElement(layer, source) : nullptr)
        ::ConvertStyleToPen(*element, pen, Handle());
}

void EditorWindow::CutWithKnife(EditablePath& path)
{
    SimplifyKnifePath(path);
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    if (!project || !layer || !m_canvas)
        return;
    auto* group = new (std::nothrow) UndoActionGroup(L"Split elements with knife");
    if (!group)
        return;
    bool notAcross = false;
    bool notShape = false;
    bool cut = false;
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        const std::vector<const Element*>& chosen = m_canvas->ElementsLetGo();
        Tool* following = nullptr;
        for (Tool* tool = m_canvas->ElementTools(); tool; tool = following) {
            following = tool->next;
            // The canvas lists a tool for every element of the layer: the knife takes those selected
            // when it was chosen (choosing it let the selection go).
            Element* element = Project::FindToolElement(layer, tool);
            if (!element || std::find(chosen.begin(), chosen.end(), element) == chosen.end())
                continue;
            const ElementTypeId type = element->GetTypeId();
            const bool cuttable = tool->IsCuttableShape() || type == ElementTypeId::Star ||
                                  type == ElementTypeId::Bubble ||
                                  (type == ElementTypeId::PenStroke && IsCuttablePen(*element));
            if (!cuttable) {
                if (!g_shapeWarningGiven && tool->IntersectsPath(path))
                    notShape = true;
                continue;
            }
            std::unique_ptr<EditablePath> outline(IsKnifeOutlineKind(type)
                                                          ? OwnOutline(*element, *project)
                                                          : project->ConvertToolElement(layer, tool, nullptr, nullptr));
            if (!outline)
                continue;
            if (outline->GetPointCount() > kMaxKnifeOutlineAnchors)
                continue;
            EditablePath* pieces = nullptr;
            if (!KnifeSplitPath(*outline, path, pieces) || !pieces) {
                FreeKnifePieces(pieces);
                if (!cut)
                    notAcross = true;
                continue;
            }
            PenProperties style;
            ::ConvertStyleToPen(*element, style, Handle());
            while (pieces) {
                EditablePath* piece = pieces;
                pieces = pieces->next;
                piece->next = nullptr;
                PenProperties record(style);
                if (!PenRecordWithOutline(record, piece))
                    continue;
                auto* stroke = new (std::nothrow) PenStroke(record);
                if (!stroke)
                    continue;
                stroke->visible = true;
                project->InsertElementBefore(stroke, element, layer, group);
                stroke->cacheHandle.Invalidate();
            }
            project->DeleteElement(tool, group);
            cut = true;
        }
    }
    if (project->history.IndexOf(group) == project->history.GetCount())
        delete group;
    if (EditorTools* tools = Tools())
        tools->RefreshLayer(layer);
    RefreshSelectionState();
    if (notShape) {
        g_shapeWarningGiven = true;
        if (EditorTools* tools = Tools())
            tools->ShowMessage(L"Knife tool can only be used in cutting shapes.");
    }
    if (notAcross)
        TellEditorMessage(Handle(), L"Knife path should be drawn across the shape.", L"Knife Tool Path", false);
}
