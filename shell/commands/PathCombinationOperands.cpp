// The availability test of Combine, Subtract and Intersect: two selected path-capable elements whose
// closed outlines cross, or of which one lies inside the other, become the editor's two operands.
#include "shell/EditorWindow.h"
#include "shell/commands/PathCombinationOperands.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathCrossing.h"
#include "document/paths/PathPoint.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "elements/freehand/StrokeEditTool.h"

#include <cwchar>
#include <new>

namespace {

bool IsFilledShapeType(ElementTypeId type)
{
    const auto id = static_cast<int32_t>(type);
    return (id >= 2 && id <= 6) || type == ElementTypeId::SimplePath;
}

// The outline of one operand at the canvas size: the anchors of the tool's editable path, else the
// element's own outline; closed (a copy of the first anchor appended when the last differs).
std::unique_ptr<EditablePath> MakeOperand(const Project& project, const Layer* layer, const Tool* tool)
{
    const Element* element = Project::FindToolElement(layer, tool);
    if (!element)
        return nullptr;
    std::unique_ptr<EditablePath> path;
    if (const auto* stroke = dynamic_cast<const StrokeEditTool*>(tool)) {
        path.reset(new (std::nothrow) EditablePath(static_cast<uint32_t>(project.width > 0 ? project.width : 0),
                                                   static_cast<uint32_t>(project.height > 0 ? project.height : 0)));
        if (!path)
            return nullptr;
        for (const PathPoint* anchor = stroke->anchors.First(); anchor; anchor = anchor->Next()) {
            PathPoint* copy = PathPoint::NewCopy(*anchor);
            if (!copy)
                return nullptr;
            path->AddPoint(copy, false, false);
        }
    } else if (IsFilledShapeType(element->GetTypeId())) {
        path.reset(project.ConvertToolElement(layer, tool, nullptr, nullptr));
    }
    if (!path || !path->First())
        return nullptr;
    const PathPoint* first = path->First();
    const PathPoint* last = path->Last();
    if (first->position.x != last->position.x || first->position.y != last->position.y) {
        PathPoint* closing = PathPoint::NewCopy(*first);
        if (!closing)
            return nullptr;
        path->AddPoint(closing, false, false);
    }
    return path;
}

} // namespace

bool CombinationOperandsMeet(const EditablePath& first, const EditablePath& second, bool& containedOnly)
{
    containedOnly = false;
    CrossingList crossings;
    FindPathCrossings(first, crossings, second, nullptr, true);
    if (crossings.head)
        return true;
    // Without a crossing the pair still combines when one outline holds the other.
    containedOnly = first.IsInside(second, false) || second.IsInside(first, false);
    return containedOnly;
}

bool EditorWindow::PreparePathCombination(bool& containedOnly)
{
    containedOnly = false;
    m_combineFirst.reset();
    m_combineSecond.reset();
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = project ? m_selection.CurrentLayer() : nullptr;
    if (!layer || !layer->visible || layer->locked || !m_canvas)
        return false;
    const Tool* active = m_canvas->GetActiveTool();
    if (!active || std::wcscmp(active->GetName(), L"elementmultiselect") != 0)
        return false;
    const auto* multi = dynamic_cast<const ElementMultiSelectTool*>(active);
    if (!multi || multi->GetTools().size() != 2)
        return false;
    std::unique_ptr<EditablePath> first = MakeOperand(*project, layer, multi->GetTools()[0]);
    std::unique_ptr<EditablePath> second = first ? MakeOperand(*project, layer, multi->GetTools()[1]) : nullptr;
    if (!first || !second)
        return false;
    if (!CombinationOperandsMeet(*first, *second, containedOnly))
        return false;
    m_combineFirst = std::move(first);
    m_combineSecond = std::move(second);
    return true;
}
