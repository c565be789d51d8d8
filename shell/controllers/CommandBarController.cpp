// The command bar's commands: its drop-down buttons and tabs, the Help tab, the galleries, the web
// links and the commands this build does not have.
#include "shell/controllers/EditorControllers.h"

#include "editor/galleries/PresetGalleries.h"
#include "shell/EditorWindow.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/commands/CommandUsageNames.h"
#include "shell/diagnostics/WebLinks.h"
#include "shell/diagnostics/WebPages.h"

namespace {

// A button whose command is a menu under the button: a drop-down with nothing to offer (the Effects
// menu without a supported effect) explains itself.
void ShowButtonMenu(EditorWindow& editor, int id)
{
    if (editor.ShowDropDownMenu(id))
        return;
    if (const CommandUsage* usage = FindCommandUsage(id))
        editor.ExplainUnavailableCommand(usage->explainAs ? usage->explainAs : id, usage->usageName, usage->tool);
}

} // namespace

const CommandRow* CommandBarController::Rows(size_t& count) const
{
    static const CommandRow rows[] = {
            {kCmdFlip, kCmdFlip, nullptr, ShowButtonMenu},
            {kCmdChangePathType, kCmdChangePathType, nullptr, ShowButtonMenu},
            {kCmdSaveOptions, kCmdSaveOptions, nullptr, ShowButtonMenu},
            {kCmdNewOptions, kCmdNewOptions, nullptr, ShowButtonMenu},
            {kCmdWatermarkOptions, kCmdWatermarkOptions, nullptr, ShowButtonMenu},
            {kCmdMirror, kCmdMirror, nullptr, ShowButtonMenu},
            {kCmdDrawingTools, kCmdDrawingTools, nullptr, ShowButtonMenu},
            {kCmdDrawingPen, kCmdDrawingPen, nullptr, ShowButtonMenu},
            {kCmdDrawPath, kCmdDrawPath, nullptr, ShowButtonMenu},
            {kCmdAddImageOptions, kCmdAddImageOptions, nullptr, ShowButtonMenu},
            {kCmdCreatePath, kCmdCreatePath, nullptr, ShowButtonMenu},
            {kCmdPixelBrushOptions, kCmdPixelBrushOptions, nullptr, ShowButtonMenu},
            {kCmdModify, kCmdModify, nullptr, ShowButtonMenu},
            {kCmdResize, kCmdResize, nullptr, ShowButtonMenu},
            {kCmdAreaSelectionTools, kCmdAreaSelectionTools, nullptr, ShowButtonMenu},
            {kCmdEffects, kCmdEffects, nullptr, ShowButtonMenu},
            {kCmdRectangleOptions, kCmdRectangleOptions, nullptr, ShowButtonMenu},
            {kCmdTextOptions, kCmdTextOptions, nullptr, ShowButtonMenu},
            // Tab commands: the frame completed the tab before the command came here.
            {kCmdSelectTab, kCmdEffectsTab, nullptr, [](EditorWindow&, int) {}},
            {kCmdHelpButton, kCmdHelpButton, nullptr,
             [](EditorWindow& editor, int) {
                 editor.ShowHelp();
                 editor.ChooseTool(kCmdSelectTool);
             }},
            {kCmdTutorial, kCmdTutorial, nullptr, [](EditorWindow&, int) { OpenMakerPage(L"+quorvel-tutorials"); }},
            {kCmdForum, kCmdForum, nullptr, [](EditorWindow&, int) { OpenWebAddress(ProductForumPage()); }},
            {kCmdFaq, kCmdFaq, nullptr, [](EditorWindow&, int) { OpenMakerPage(L"+quorvel-faq"); }},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

bool CommandBarController::RunGallery(EditorWindow& editor, int id)
{
    if (!FindPresetGallery(id))
        return false;
    editor.OpenGallery(id);
    return true;
}

bool CommandBarController::RunWebLink(EditorWindow& editor, int id)
{
    if (id < kCmdWebLinkFirst || id > kCmdWebLinkLast)
        return false;
    editor.OpenWebLink(id);
    return true;
}

bool CommandBarController::RunStub(EditorWindow& editor, int id)
{
    if (IsStubCommand(id))
        editor.ShowHint(kCommandNotBuiltText);
    return true;
}
