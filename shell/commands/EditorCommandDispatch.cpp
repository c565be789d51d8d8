// EditorWindow::OnCommand: every menu item, ribbon button and shortcut arrives here as a command id.
// A command with a usage name is tested first and explained when it cannot run; the rest run at once.
#include "shell/EditorWindow.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "editor/galleries/PresetGalleries.h"
#include "editor/layers/LayerElementList.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorTools.h"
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

#include <cmath>
#include <cwchar>
#include <new>

namespace {

constexpr float kMenuZoomFactors[] = {0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f};
constexpr float kMenuHighZoomFactors[] = {8.0f, 16.0f, 32.0f};

// Buttons whose command is a menu under the button.
constexpr int kDropDownButtons[] = {
        kCmdFlip,       kCmdChangePathType,    kCmdSaveOptions, kCmdNewOptions, kCmdWatermarkOptions,
        kCmdMirror,     kCmdDrawingTools,      kCmdDrawingPen,  kCmdDrawPath,   kCmdAddImageOptions,
        kCmdCreatePath, kCmdPixelBrushOptions, kCmdModify,      kCmdResize,     kCmdAreaSelectionTools,
        kCmdEffects,    kCmdRectangleOptions,  kCmdTextOptions};

bool IsDropDownButton(int id)
{
    for (int button : kDropDownButtons)
        if (button == id)
            return true;
    return false;
}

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

int ToolOfCommand(int id)
{
    for (const ToolAlias& alias : kToolAliases)
        if (alias.command == id)
            return alias.tool;
    return id;
}

bool IsStrokeToolCommand(int id)
{
    return (id >= kCmdPencil && id <= kCmdCrayon) || id == kCmdCustomBrushTool || id == kCmdPixelBrush;
}

// The web-link array of the editor (9021 to 9039): the maker's pages by name.
constexpr const wchar_t* kWebLinkPages[] = {
        L"+quorvel-tutorials", L"+quorvel-templates", L"+quorvel-shapes",    L"+quorvel-text",     L"+quorvel-brushes",
        L"+quorvel-layers",    L"+quorvel-effects",   L"+quorvel-selection", L"+quorvel-banners",  L"+quorvel-export",
        L"+quorvel-print",     L"+quorvel-share",     L"+quorvel-images",    L"+quorvel-trace",    L"+quorvel-clipart",
        L"+quorvel-pixelart",  L"+quorvel-shortcuts", L"+quorvel-whatsnew",  L"+quorvel-feedback",
};
constexpr int kFirstWebLink = kCmdVideoTutorials;
constexpr int kLastWebLink = 9039;
static_assert(sizeof(kWebLinkPages) / sizeof(kWebLinkPages[0]) == kLastWebLink - kFirstWebLink + 1);

} // namespace

void EditorWindow::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    // While the start screen shows, the editor behind it takes no command: the screen handles its own
    // command (97) itself.
    if (m_startScreenShown)
        return;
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
    // their buttons the bar has.
    if ((id == kCmdSave || id == kCmdSaveAs) && GetFeatureFlag(L"Yy6k"))
        testOn = kCmdSave;
    if ((id == kCmdUndo || id == kCmdRedo) && GetFeatureFlag(L"Gkfa")) {
        int tab = 0, item = 0;
        if (m_toolBar && !m_toolBar->FindItemById(tab, testOn, item))
            testOn = id == kCmdUndo ? kCmdRedo : kCmdUndo;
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
    if (IsDropDownButton(id)) {
        // A drop-down with nothing to offer (the Effects menu without a supported effect) explains itself.
        if (!ShowDropDownMenu(id)) {
            const CommandUsage* usage = FindCommandUsage(id);
            if (usage)
                ExplainUnavailableCommand(usage->explainAs ? usage->explainAs : id, usage->usageName, usage->tool);
        }
        return;
    }
    // Tab commands: the frame completed the tab before the command came here.
    if (id >= kCmdSelectTab && id <= kCmdEffectsTab)
        return;
    if (id >= kCmdZoom10 && id <= kCmdZoom400) {
        ZoomBy(kMenuZoomFactors[id - kCmdZoom10]);
        return;
    }
    if (id >= kCmdZoom800 && id <= kCmdZoom3200) {
        ZoomBy(kMenuHighZoomFactors[id - kCmdZoom800]);
        return;
    }
    switch (id) {
    case kCmdNewProject:
    case kCmdNewBlankProject:
        NewBlankProject();
        return;
    case kCmdOptions:
        ShowOptions();
        return;
    case kCmdOpenObjectToolbar:
        // The toolbar takes the current tool, stays open for it and is placed beside it again.
        if (!m_canvasArea || m_canvasArea->FloatingToolsCommand())
            PlaceObjectToolbar();
        return;
    case kCmdAdvancedProject:
    case kCmdStartAdvancedProject:
        RunNewImageDialog();
        return;
    case kCmdZoomFit:
        ZoomBy(-1.0f);
        return;
    case kZoomCommandDefault:
        // The status bar's zoom control changed: its percent becomes the canvas zoom.
        if (m_current)
            ZoomBy(static_cast<float>(m_statusBar.Zoom().Position()) / 100.0f);
        return;
    case kCmdZoomIn:
    case kCmdZoomOut: {
        if (!m_canvas || m_canvas->Zoom() <= 0.0f)
            return;
        const int percent = static_cast<int>(std::lround(m_canvas->Zoom() * 100.0f));
        ZoomBy(id == kCmdZoomIn ? ZoomInFromPercent(percent) : ZoomOutFromPercent(percent));
        return;
    }
    case kCmdZoomActualSize: {
        if (!m_current || !m_current->currentProject)
            return;
        HDC screen = GetDC(nullptr);
        const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
        const int resolution = m_current->currentProject->resolution > 0 ? m_current->currentProject->resolution : 72;
        ZoomBy(static_cast<float>(dpi) / resolution);
        return;
    }
    case kCmdEnableRulers: {
        const bool shown = ReadSettingInt(L"Options", L"RulerDisplay", 1) != 0;
        WriteSettingInt(L"Options", L"RulerDisplay", shown ? 0 : 1);
        OnCanvasNotification(kOptionsNotifyUnitChanged, 0, 0);
        CommitEdit();
        return;
    }
    case kCmdViewFullscreen:
        ShowFullScreenPreview();
        return;
    case kCmdOpenTemplateWizard:
    case kCmdStartTemplateWizard:
    case kCmdTemplate:
        RunTemplateWizard();
        return;
    case kCmdNewBanner:
    case kCmdBannerTabNew:
        ChangeBackground(false);
        return;
    case kCmdChangeBackground:
    case kCmdEditTabBackground:
        ChangeBackground(true);
        return;
    case kCmdUndo:
        UndoCommand();
        return;
    case kCmdRedo:
        RedoCommand();
        return;
    case kCmdSave:
        // With "Yy6k" the Save button carries Save and Save As in its menu.
        if (GetFeatureFlag(L"Yy6k")) {
            ShowDropDownMenu(kCmdSaveOptions);
            return;
        }
        SaveProject(false);
        return;
    case kCmdSaveAs:
        SaveProject(true);
        CommitEdit();
        return;
    case kCmdOpen:
    case kCmdStartOpenProject:
        OpenFileFromDialog();
        return;
    case kCmdInsertImage:
        InsertImages({}, true);
        return;
    case kCmdAddWatermark:
        InsertWatermark(nullptr);
        return;
    case kCmdAddFrame:
        InsertFrame();
        return;
    case kCmdColorize:
        StartColorizeBrush();
        return;
    case kCmdInsertClipart:
        InsertClipArt();
        return;
    case kCmdNewProjectFromClipboard: {
        wchar_t name[260];
        FormatNewProjectName(name);
        NewProjectFromClipboard(new (std::nothrow) ProjectDocument(name), true);
        return;
    }
    case kCmdIconProject:
        NewPixelArtProject();
        return;
    case kCmdResizeImage:
        ResizeImageCommand();
        return;
    case kCmdResizeCanvas:
        ResizeCanvasCommand();
        return;
    case kCmdHelpButton:
        ShowHelp();
        ChooseTool(kCmdSelectTool);
        return;
    case kCmdTutorial:
        OpenMakerPage(L"+quorvel-tutorials");
        return;
    case kCmdForum:
        OpenWebAddress(ProductForumPage());
        return;
    case kCmdFaq:
        OpenMakerPage(L"+quorvel-faq");
        return;
    case kCmdFlipHorizontal:
    case kCmdFlipVertical:
        FlipElement(id == kCmdFlipHorizontal);
        return;
    case kCmdText:
        TextCommand();
        return;
    case kCmdHomeText:
        // With "Skyh" the ribbon's Text opens the text menu; otherwise it is the Text command.
        if (GetFeatureFlag(L"Skyh"))
            ShowDropDownMenu(kCmdTextOptions);
        else
            TextCommand();
        return;
    case kCmdMirrorHorizontal:
    case kCmdMirrorVertical:
        MirrorCommand(id == kCmdMirrorHorizontal);
        return;
    case kCmdDropShadow:
    case kCmdBevelEmboss:
    case kCmdInnerGlow:
    case kCmdOuterGlow:
        AddEffectToElement(id);
        return;
    case kCmdDistort:
    case kCmdSkewElement:
    case kCmdPerspectiveDistortion:
        StartTransform(id);
        return;
    case kCmdElementToPath:
        ConvertSelectionToPaths();
        return;
    case kCmdHomePen:
        // The Home tab's Pen: the stroke tool chosen last in the drawing-tools menu.
        ChooseTool(m_lastStrokeCommand);
        return;
    case kCmdSelectArea:
        ChooseTool(m_lastAreaSelectCommand);
        return;
    case kCmdBezierCurve:
        ChooseTool(id);
        if (ReadSettingInt(L"Settings", L"BezierInfo", 0) < 3) {
            WriteSettingInt(L"Settings", L"BezierInfo", ReadSettingInt(L"Settings", L"BezierInfo", 0) + 1);
            ShowHint(L"Double click first point to close path.");
        }
        return;
    case kCmdEraser:
        if (m_current)
            ChooseTool(id);
        return;
    case kCmdSelectAll:
        SelectAllElements();
        return;
    case kCmdRename:
    case kCmdHideShow:
        ForwardToElementList(id == kCmdRename ? kEditFocusedLabelCommand : kToggleFocusedCheckCommand);
        return;
    case kCmdHandTool:
        ToggleHandMode();
        return;
    case kCmdSelectNone:
        SelectNoElement();
        return;
    case kCmdContractSelection:
    case kCmdExpandSelection:
        AdjustSelectionCommand(id == kCmdExpandSelection);
        return;
    case kCmdDisplayInfoPanel: {
        // "Display Info Panel": the Information panel expands or collapses; the menu entry shows which.
        const bool on = !IsInfoPanelEnabled();
        const bool shown = m_canvasArea && m_canvasArea->ShowInfoPanel(on);
        if (HMENU menu = GetMenu())
            CheckMenuItem(menu, kCmdDisplayInfoPanel, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        // Until the panels' library makes the Information panel the choice is only kept; the hint says so.
        if (!shown)
            ShowHint(kCommandNotBuiltText);
        return;
    }
    case kCmdPenNibPlain:
    case kCmdPenNibCalligraphy1:
    case kCmdPenNibCalligraphy2:
        // The pen with the plain or a calligraphy nib: the pen becomes the tool and its panel takes the nib
        // of the same name (value 2 is the panel's "Calligraphy 1", value 1 its "Calligraphy 2").
        ChooseTool(kCmdPenTool);
        if (m_canvasArea)
            m_canvasArea->SendPanelCommand(id == kCmdPenNibPlain ? 0 : id == kCmdPenNibCalligraphy1 ? 2 : 1);
        return;
    case kCmdCurvedText:
        if (GetFeatureFlag(L"Skyh")) {
            ShowDropDownMenu(id);
            return;
        }
        ChooseTool(id);
        return;
    default:
        break;
    }
    if (FindPresetGallery(id)) {
        OpenGallery(id);
        return;
    }
    if (ToggleViewOption(id))
        return;
    const int tool = ToolOfCommand(id);
    if (IsToolCommand(tool)) {
        ChooseTool(id);
        return;
    }
    if (id >= kFirstWebLink && id <= kLastWebLink) {
        OpenWebLink(id);
        return;
    }
    if (RunDocumentCommand(id))
        return;
    if (RunPresetCommand(id))
        return;
    if (IsStubCommand(id))
        ShowHint(kCommandNotBuiltText);
}

void EditorWindow::ChooseTool(int command)
{
    // No tool is chosen while the editor is busy; a deferred command (64) lowers the flag first.
    if (m_commandBusy)
        return;
    const int tool = ToolOfCommand(command);
    // Another tool ends hand mode first, and the strokes of an open burst are taken in.
    EndHandMode();
    FlushStrokeBurst();
    if (EditorTools* tools = Tools())
        tools->Registry().SelectToolByKey(ToolKeyFromCommand(tool));
    if (IsStrokeToolCommand(tool))
        m_lastStrokeCommand = tool;
    if ((tool >= kCmdRectangular && tool <= kCmdMagicWand) || tool == kCmdSelectionBrush)
        m_lastAreaSelectCommand = tool;
    UpdateToolButtons(tool);
    ShowToolTip(tool);
}

void EditorWindow::SelectTool(int command)
{
    const int tool = ToolOfCommand(command);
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
    OpenMakerPage(kWebLinkPages[id - kFirstWebLink]);
}
