// EditorWindow::OnCommand: every menu item, ribbon button and shortcut arrives here as a command id.
// A command with a usage name is tested first and explained when it cannot run; the rest run at once.
#include "shell/EditorWindow.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "editor/edit/EditCycle.h"
#include "editor/edit/FlattenRequest.h"
#include "editor/galleries/PresetGalleries.h"
#include "editor/layers/LayerElementList.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorTools.h"
#include "shell/controllers/EditorControllers.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/commands/CommandUsageNames.h"
#include "shell/commands/EffectCommands.h"
#include "shell/diagnostics/WebLinks.h"
#include "shell/options/OptionsSheet.h"
#include "shell/recent/RecentFiles.h"
#include "shell/settings/OptionSettings.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/statusbar/ZoomControl.h"
#include "tools/ToolCommands.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <cmath>
#include <cwchar>
#include <new>

namespace {

// The web-link array of the editor (9021 to 9039): the maker's pages by name.
constexpr const wchar_t* kWebLinkPages[] = {
        L"+quorvel/tutorial", L"+quorvel-templates", L"+quorvel-shapes",    L"+quorvel-text",     L"+quorvel-brushes",
        L"+quorvel-layers",   L"+quorvel-effects",   L"+quorvel-selection", L"+quorvel-banners",  L"+quorvel-export",
        L"+quorvel-print",    L"+quorvel-share",     L"+quorvel-images",    L"+quorvel-trace",    L"+quorvel-clipart",
        L"+quorvel-pixelart", L"+quorvel-shortcuts", L"+quorvel-whatsnew",  L"+quorvel-feedback",
};
static_assert(sizeof(kWebLinkPages) / sizeof(kWebLinkPages[0]) == kCmdWebLinkLast - kCmdWebLinkFirst + 1);

// True when a tab of the bar shows a button of the command (hidden buttons do not count).
bool BarShowsCommand(LTabbedToolBar* bar, int id)
{
    if (!bar)
        return false;
    for (int t = 0; t < bar->TabCount(); ++t)
        for (const ToolBarItem& item : bar->Tab(t).items)
            if (item.command == id && !item.hidden)
                return true;
    return false;
}

} // namespace

void EditorWindow::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    // While the start screen shows, the editor behind it takes no command: the screen handles its own
    // command (97) itself.
    if (m_startScreenShown)
        return;
    // A message (a hint, a refusal) belongs to the command that showed it: the next command from a
    // menu, the ribbon or a key takes it away, and shows its own if it has one.
    if (notificationCode == kCommandFromMenuOrRibbon || notificationCode == kCommandFromShortcut) {
        if (InfoBarControl* bar = MessageBar(); bar && bar->IsShown())
            bar->Hide();
        m_lastHint = nullptr;
    }
    if (!PassesCommandTest(id, notificationCode))
        return;
    RunCommand(id, notificationCode);
}

bool EditorWindow::PassesCommandTest(int id, int source)
{
    // The pen and the pixel brush are tested on buttons of the Drawing tab, which is completed first (it
    // may never have been shown), and on states that must be current.
    if (id == kCmdPenTool || id == kCmdDrawingToolsPen || id == kCmdPixelBrush || id == kCmdDrawingToolsPixelBrush) {
        CompleteRibbonTab(kCmdDrawingTab);
        RefreshCommandStates();
    }
    int tested = id;
    if (id == kCmdPixelBrush && GetFeatureFlag(L"Bu0f"))
        tested = kCmdPixelBrushOptions;
    const CommandUsage* usage = FindCommandUsage(tested);
    if (!usage)
        return true;
    int testOn = usage->testOn ? usage->testOn : tested;
    // With "Yy6k" Save and Save As share the Save button; with "Gkfa" Undo and Redo test whichever of
    // their buttons the bar has. That switch also takes both buttons off the bar: with neither there, the
    // command runs, and the history step itself finds whether there is a step to take.
    if ((id == kCmdSave || id == kCmdSaveAs) && GetFeatureFlag(L"Yy6k"))
        testOn = kCmdSave;
    if ((id == kCmdUndo || id == kCmdRedo) && GetFeatureFlag(L"Gkfa")) {
        const int other = id == kCmdUndo ? kCmdRedo : kCmdUndo;
        if (!BarShowsCommand(m_toolBar.get(), testOn)) {
            if (!BarShowsCommand(m_toolBar.get(), other))
                return true;
            testOn = other;
        }
    }
    // Text has one button on the bar, 2056 or the ribbon's 2252 (by the switches): the menu entry, the
    // drop-down entry and the key test whichever the bar shows, and the open project without either.
    if (id == kCmdText || id == kCmdHomeText) {
        if (!BarShowsCommand(m_toolBar.get(), testOn))
            testOn = testOn == kCmdText ? kCmdHomeText : kCmdText;
        if (!BarShowsCommand(m_toolBar.get(), testOn) && m_current)
            return true;
    }
    bool passes = false;
    switch (usage->test) {
    case CommandTest::Button:
        passes = IsCommandEnabled(testOn);
        break;
    case CommandTest::OpenDocumentFromMenu:
        passes = source == kCommandFromShortcut ? IsCommandEnabled(testOn) : m_current != nullptr;
        break;
    case CommandTest::OpenDocument:
        passes = m_current != nullptr;
        break;
    }
    if (passes)
        return true;
    const wchar_t* usageName = usage->usageName;
    if (IsEffectCommand(id) && TryEffectPanel(id, usageName))
        return false;
    // The clipart command speaks of the image options while its switch puts it under Add Image.
    if (id == kCmdInsertClipart && GetFeatureFlag(L"Tzxb") && !IsCommandEnabled(kCmdInsertImage))
        usageName = L"Insert Image options";
    ExplainUnavailableCommand(usage->explainAs ? usage->explainAs : tested, usageName, usage->tool);
    return false;
}

void EditorWindow::RunCommand(int id, int source)
{
    (void)source;
    for (const std::unique_ptr<EditorController>& controller : m_controllers)
        if (controller->Run(id))
            return;
    // The commands no table has, by tests of their own, in this order.
    static const CommandFallback fallbacks[] = {
            CommandBarController::RunGallery,       ViewController::RunViewToggle,
            ToolController::RunToolCommand,         CommandBarController::RunWebLink,
            DocumentController::RunDocumentCommand, DocumentController::RunPresetCommand,
            CommandBarController::RunStub,
    };
    for (CommandFallback fallback : fallbacks)
        if (fallback(*this, id))
            return;
}

void EditorWindow::ChooseTool(int command)
{
    // No tool is chosen while the editor is busy; a deferred command (64) lowers the flag first.
    if (m_commandBusy)
        return;
    const int tool = ToolController::ToolOfCommand(command);
    // Another tool ends hand mode first, and the strokes of an open burst are taken in.
    EndHandMode();
    FlushStrokeBurst();
    if (EditorTools* tools = Tools())
        tools->Registry().SelectToolByKey(ToolKeyFromCommand(tool));
    if (ToolController::IsStrokeToolCommand(tool))
        m_lastStrokeCommand = tool;
    if ((tool >= kCmdRectangular && tool <= kCmdMagicWand) || tool == kCmdSelectionBrush)
        m_lastAreaSelectCommand = tool;
    // The wand and the fill tool work on a fresh flattened picture of the project.
    if ((tool == kCmdMagicWand || tool == kCmdFill) && m_cycle && !m_cycle->GetFlattenRequest()) {
        m_cycle->SetFlattenRequest(std::unique_ptr<FlattenRequest>(new (std::nothrow) FlattenRequest(1)));
        CommitEdit();
    }
    UpdateToolButtons(tool);
    ShowToolTip(tool);
}

void EditorWindow::SelectTool(int command)
{
    const int tool = ToolController::ToolOfCommand(command);
    if (tool != kCmdSelectTool && !PassesCommandTest(command, kCommandFromMenuOrRibbon))
        return;
    ChooseTool(command);
}

void EditorWindow::ShowHint(const wchar_t* text)
{
    // A hint formatted into the caller's buffer outlives it here.
    if (text && text != m_hintText) {
        wcsncpy(m_hintText, text, 259);
        m_hintText[259] = 0;
        text = m_hintText;
    }
    m_lastHint = text;
    ShowFrameMessage(text, 0);
}

void EditorWindow::OpenWebLink(int id)
{
    OpenMakerPage(kWebLinkPages[id - kCmdWebLinkFirst]);
}
