// The selected elements' commands.
#include "shell/controllers/EditorControllers.h"

#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/layers/LayerElementList.h"
#include "shell/EditorWindow.h"

const CommandRow* ElementController::Rows(size_t& count) const
{
    static const CommandRow rows[] = {
            // The toolbar takes the current tool, stays open for it and is placed beside it again.
            {kCmdOpenObjectToolbar, kCmdOpenObjectToolbar, nullptr,
             [](EditorWindow& editor, int) {
                 if (!editor.m_canvasArea || editor.m_canvasArea->FloatingToolsCommand())
                     editor.PlaceObjectToolbar();
             }},
            {kCmdFillWithColor, kCmdFillWithPattern, nullptr,
             [](EditorWindow& editor, int id) { editor.FillSelectedElement(id); }},
            {kCmdFlipHorizontal, kCmdFlipVertical, nullptr,
             [](EditorWindow& editor, int id) { editor.FlipElement(id == kCmdFlipHorizontal); }},
            {kCmdDropShadow, kCmdOuterGlow, nullptr,
             [](EditorWindow& editor, int id) { editor.AddEffectToElement(id); }},
            {kCmdDistort, kCmdDistort, nullptr, [](EditorWindow& editor, int id) { editor.StartTransform(id); }},
            {kCmdSkewElement, kCmdPerspectiveDistortion, nullptr,
             [](EditorWindow& editor, int id) { editor.StartTransform(id); }},
            {kCmdElementToPath, kCmdElementToPath, nullptr,
             [](EditorWindow& editor, int) { editor.ConvertSelectionToPaths(); }},
            {kCmdSelectAll, kCmdSelectAll, nullptr, [](EditorWindow& editor, int) { editor.SelectAllElements(); }},
            {kCmdSelectNone, kCmdSelectNone, nullptr, [](EditorWindow& editor, int) { editor.SelectNoElement(); }},
            {kCmdContractSelection, kCmdExpandSelection, nullptr,
             [](EditorWindow& editor, int id) { editor.AdjustSelectionCommand(id == kCmdExpandSelection); }},
            {kCmdRename, kCmdHideShow, nullptr,
             [](EditorWindow& editor, int id) {
                 editor.ForwardToElementList(id == kCmdRename ? kEditFocusedLabelCommand : kToggleFocusedCheckCommand);
             }},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}
