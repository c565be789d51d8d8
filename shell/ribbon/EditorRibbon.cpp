// The editor's command bar: creation with the installation's switched items, the menus' check marks
// and the first showing of each tab.
#include "shell/EditorWindow.h"

#include "editor/canvas/CanvasView.h"
#include "foundation/settings/LSettings.h"
#include "shell/commands/CommandTables.h"
#include "shell/diagnostics/VideoTutorialsMenu.h"
#include "shell/search/CommandBarSearchEntries.h"
#include "shell/settings/OptionSettings.h"
#include "shell/statusbar/ZoomControl.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/skin/LFrameCaptionHandler.h"

#include <cwchar>

namespace {

void CheckMenuEntry(HMENU menu, UINT command, bool checked)
{
    if (menu)
        CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The quick-access strip of the caption: picture resource, command and tip.
struct QuickAccessButton {
    int picture;
    int command;
    const wchar_t* tip;
};
constexpr QuickAccessButton kQuickAccess[] = {
        {363, kCmdUndo, L"Undo"},
        {364, kCmdRedo, L"Redo"},
        {365, kCmdSave, L"Save"},
        {367, kCmdNewProject, L"New Project"},
};

} // namespace

bool EditorWindow::CreateRibbon()
{
    HMENU menu = GetMenu();
    AddVideoTutorialsMenu(menu);
    const bool gridLines = IsGridLinesOn();
    CheckMenuEntry(menu, kCmdEnableRulers, IsRulerDisplayOn());
    CheckMenuEntry(menu, kCmdDisplayGridLines, gridLines);
    CheckMenuEntry(menu, kCmdEnableSnappingToOtherElements, IsOtherElementSnappingOn());
    CheckMenuEntry(menu, kCmdEnableSnappingToGridLines, IsMoveResizeSnappingOn());
    if (menu)
        EnableMenuItem(menu, kCmdEnableSnappingToGridLines, MF_BYCOMMAND | (gridLines ? MF_ENABLED : MF_GRAYED));
    CheckMenuEntry(menu, kCmdEnableRotationSnapping, IsRotationSnappingOn());
    CheckMenuEntry(menu, kCmdDisplayInfoPanel, IsInfoPanelEnabled());

    const LShortcut* shortcuts = GetShortcutTable();
    CompleteRibbonDeclarations(shortcuts, kShortcutTableRows);
    // The status bar's zoom buttons name their keys.
    wchar_t tip[260];
    m_statusBar.Zoom().SetTooltip(kZoomOutId,
                                  HintWithShortcut(L"Zoom Out", kCmdZoomOut, shortcuts, kShortcutTableRows, tip));
    m_statusBar.Zoom().SetTooltip(kZoomInId,
                                  HintWithShortcut(L"Zoom In", kCmdZoomIn, shortcuts, kShortcutTableRows, tip));
    m_lastStrokeCommand = kInitialStrokeCommand;
    if (!m_toolBar)
        return false;
    if (!m_toolBar->Create(this, this, RibbonTabs())) {
        m_toolBar.reset();
        return false;
    }
    m_toolBar->SetShortcutKeys(shortcuts, kShortcutTableRows);
    ApplyRibbonSwitches(*m_toolBar, shortcuts, kShortcutTableRows);
    // The bar's buttons join the feature search beside the menu's commands.
    static CommandBarSearchServices searchServices;
    m_toolBar->SetServices(&searchServices);
    m_toolBar->AddSearchEntries(nullptr);
    if (!m_lastStrokeCommand)
        m_lastStrokeCommand = kCmdDrawingToolsPencil;
    // The default unit follows the measurement system of the user's locale until the user picks one.
    if (ReadSettingInt(L"Options", L"UnitDefault", -1) == -1) {
        wchar_t measure[4] = {};
        if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 4) > 0)
            WriteSettingInt(L"Options", L"UnitDefault", measure[0] == L'0' ? 1 : 0);
    }
    // Undo, Redo, Save and New sit in the caption as well; their commands are tested like the bar's.
    if (LFrameCaptionHandler* caption = EnsureFrameCaption())
        if (!caption->Buttons())
            for (const QuickAccessButton& button : kQuickAccess)
                caption->AddButton(button.picture, button.command, button.tip);
    m_toolBar->Invalidate();
    return true;
}

void EditorWindow::CompleteRibbonTab(int tabCommand)
{
    if (!m_toolBar)
        return;
    ::CompleteRibbonTab(*m_toolBar, tabCommand, m_ribbonTabs, GetMenu(), GetShortcutTable(), kShortcutTableRows);
    if (tabCommand == kCmdSelectTab)
        RefreshHandButton();
}

void EditorWindow::RefreshHandButton()
{
    if (!m_toolBar || !m_ribbonTabs.hand || m_toolBar->CurrentTab() != kSelectTab)
        return;
    const bool canScroll = m_canvas && !m_canvas->IsScrollFree();
    if (m_current && !canScroll && wcscmp(CurrentToolKey(), L"pan") == 0) {
        // Nothing left to drag into view: hand mode ends.
        SelectTool(kCmdSelectTool);
        return;
    }
    m_toolBar->SetCommandDisabled(kCmdHandTool, !(m_current && canScroll));
}
