#include "shell/commands/ToolOwnSteps.h"

#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "document/pathtools/BezierTool.h"
#include "elements/pixelart/PixelBrushTool.h"

namespace {

void ReadListSteps(const UndoList& list, ToolOwnSteps& out)
{
    out.canUndo = list.undoneCount < list.GetCount();
    out.canRedo = list.undoneCount > 0;
    if (const UndoAction* action = out.canUndo ? list.GetAt(list.undoneCount) : nullptr)
        action->GetName(out.undoName);
    if (const UndoAction* action = out.canRedo ? list.GetAt(list.undoneCount - 1) : nullptr)
        action->GetName(out.redoName);
}

} // namespace

ToolOwnSteps ReadToolOwnSteps(const Tool* tool, OwnStepKinds kinds)
{
    ToolOwnSteps steps;
    if (!tool)
        return steps;
    const int32_t kind = tool->GetKind();
    const bool pathKind = kind == kBezierToolKind || kind == kPolylineToolKind ||
                          (kind == kCurvedTextToolKind && kinds == OwnStepKinds::PathPixelAndCurvedText);
    if (pathKind) {
        // A curved-text tool not built on the path widget has no steps of its own.
        if (const auto* path = dynamic_cast<const BezierTool*>(tool)) {
            steps.keepsSteps = true;
            ReadListSteps(path->undoList, steps);
        }
    } else if (kind == static_cast<int32_t>(ElementTypeId::PixelArtBrush)) {
        if (const auto* pixels = dynamic_cast<const PixelBrushTool*>(tool)) {
            steps.keepsSteps = true;
            ReadListSteps(pixels->GetToolUndoList(), steps);
        }
    }
    return steps;
}
