// The drawing tools' commands.
#include "shell/controllers/EditorControllers.h"

#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorWindow.h"
#include "tools/ToolCommands.h"

namespace {

// The drop-down entries and alternative buttons that choose the tool of another command.
struct ToolAlias {
    int command;
    int tool;
};

constexpr ToolAlias kToolAliases[] = {
        {kCmdDrawingToolsPencil, kCmdPencil},
        {kCmdDrawingToolsBrush, kCmdBrush},
        {kCmdDrawingToolsSpray, kCmdSprayPaint},
        {kCmdDrawingToolsMarker, kCmdMarker},
        {kCmdDrawingToolsPen, kCmdPenTool},
        {kCmdDrawingToolsCrayon, kCmdCrayon},
        {kCmdDrawingToolsCustomBrush, kCmdCustomBrushTool},
        {kCmdCustomBrushChecked, kCmdCustomBrushTool},
        {kCmdDrawingToolsPixelBrush, kCmdPixelBrush},
        {kCmdPixelBrushOptions, kCmdPixelBrush},
        {kCmdDrawingSelect, kCmdSelectTool},
        {kCmdSelectTabSelect, kCmdSelectTool},
        {kCmdBannerSelect, kCmdSelectTool},
        {kCmdEffectsSelect, kCmdSelectTool},
        {kCmdSelectAlias, kCmdSelectTool},
};

} // namespace

int ToolController::ToolOfCommand(int id)
{
    for (const ToolAlias& alias : kToolAliases)
        if (alias.command == id)
            return alias.tool;
    return id;
}

bool ToolController::IsStrokeToolCommand(int id)
{
    return (id >= kCmdPencil && id <= kCmdCrayon) || id == kCmdCustomBrushTool || id == kCmdPixelBrush;
}

const CommandRow* ToolController::Rows(size_t& count) const
{
    static const CommandRow rows[] = {
            {kCmdText, kCmdText, nullptr, [](EditorWindow& editor, int) { editor.TextCommand(); }},
            {kCmdHomeText, kCmdHomeText, nullptr,
             [](EditorWindow& editor, int) {
                 // With "Skyh" the ribbon's Text opens the text menu; otherwise it is the Text command.
                 if (GetFeatureFlag(L"Skyh"))
                     editor.ShowDropDownMenu(kCmdTextOptions);
                 else
                     editor.TextCommand();
             }},
            {kCmdMirrorHorizontal, kCmdMirrorVertical, nullptr,
             [](EditorWindow& editor, int id) { editor.MirrorCommand(id == kCmdMirrorHorizontal); }},
            // The Home tab's Pen: the stroke tool chosen last in the drawing-tools menu.
            {kCmdHomePen, kCmdHomePen, nullptr,
             [](EditorWindow& editor, int) { editor.ChooseTool(editor.m_lastStrokeCommand); }},
            {kCmdSelectArea, kCmdSelectArea, nullptr,
             [](EditorWindow& editor, int) { editor.ChooseTool(editor.m_lastAreaSelectCommand); }},
            {kCmdBezierCurve, kCmdBezierCurve, nullptr,
             [](EditorWindow& editor, int id) {
                 editor.ChooseTool(id);
                 if (ReadSettingInt(L"Settings", L"BezierInfo", 0) < 3) {
                     WriteSettingInt(L"Settings", L"BezierInfo", ReadSettingInt(L"Settings", L"BezierInfo", 0) + 1);
                     editor.ShowHint(L"Double click first point to close path.");
                 }
             }},
            {kCmdEraser, kCmdEraser, [](EditorWindow& editor) { return editor.m_current != nullptr; },
             [](EditorWindow& editor, int id) { editor.ChooseTool(id); }},
            // The pen with the plain or a calligraphy nib: the pen becomes the tool and its panel takes the
            // nib of the same name (value 2 is the panel's "Calligraphy 1", value 1 its "Calligraphy 2").
            {kCmdPenNibPlain, kCmdPenNibCalligraphy2, nullptr,
             [](EditorWindow& editor, int id) {
                 editor.ChooseTool(kCmdPenTool);
                 if (editor.m_canvasArea)
                     editor.m_canvasArea->SendPanelCommand(id == kCmdPenNibPlain          ? 0
                                                           : id == kCmdPenNibCalligraphy1 ? 2
                                                                                          : 1);
             }},
            {kCmdCurvedText, kCmdCurvedText, nullptr,
             [](EditorWindow& editor, int id) {
                 if (GetFeatureFlag(L"Skyh")) {
                     editor.ShowDropDownMenu(id);
                     return;
                 }
                 editor.ChooseTool(id);
             }},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

bool ToolController::RunToolCommand(EditorWindow& editor, int id)
{
    if (!IsToolCommand(ToolOfCommand(id)))
        return false;
    editor.ChooseTool(id);
    return true;
}
