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
constexpr int kCmdDisplayInfoPanel = 2178;
constexpr int kCmdPenTool = 2071;
constexpr int kCmdPenNibPlain = 2228;
constexpr int kCmdPenNibCalligraphy1 = 2229;
constexpr int kCmdPenNibCalligraphy2 = 2230;

// Buttons whose command is a menu under the button.
constexpr int kDropDownButtons[] = {2042, 2089, 2117, 2134, 2149, 2163, 2213, 2227, 2251,
                                    2261, 2264, 2267, 2271, 2272, 2277, 2278, 2288, 2290};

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
        {2214, 2067}, {2217, 2068}, {2219, 2069}, {2216, 2070}, {2215, 2071}, {2218, 2072}, {2221, 2160}, {2231, 2160},
        {2220, 2161}, {2267, 2161}, {2224, 2057}, {2225, 2057}, {2248, 2057}, {2249, 2057}, {2103, 2057},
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
    return (id >= 2067 && id <= 2072) || id == 2160 || id == 2161;
}

// The web-link array of the editor (9021 to 9039): the maker's pages by name.
constexpr const wchar_t* kWebLinkPages[] = {
        L"+quorvel-tutorials", L"+quorvel-templates", L"+quorvel-shapes",    L"+quorvel-text",     L"+quorvel-brushes",
        L"+quorvel-layers",    L"+quorvel-effects",   L"+quorvel-selection", L"+quorvel-banners",  L"+quorvel-export",
        L"+quorvel-print",     L"+quorvel-share",     L"+quorvel-images",    L"+quorvel-trace",    L"+quorvel-clipart",
        L"+quorvel-pixelart",  L"+quorvel-shortcuts", L"+quorvel-whatsnew",  L"+quorvel-feedback",
};
constexpr int kFirstWebLink = 9021;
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
    if (id == 2071 || id == 2215 || id == 2161 || id == 2220) {
        CompleteRibbonTab(7103);
        RefreshCommandStates();
    }
    int tested = id;
    if (id == 2161 && GetFeatureFlag(L"Bu0f"))
        tested = 2267;
    const CommandUsage* usage = FindCommandUsage(tested);
    if (!usage)
        return true;
    int testOn = usage->testOn ? usage->testOn : tested;
    // With "Yy6k" Save and Save As share the Save button; with "Gkfa" Undo and Redo test whichever of
    // their buttons the bar has.
    if ((id == 2002 || id == 2003) && GetFeatureFlag(L"Yy6k"))
        testOn = 2002;
    if ((id == 2036 || id == 2037) && GetFeatureFlag(L"Gkfa")) {
        int tab = 0, item = 0;
        if (m_toolBar && !m_toolBar->FindItemById(tab, testOn, item))
            testOn = id == 2036 ? 2037 : 2036;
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
    if (id == 2020 && GetFeatureFlag(L"Tzxb") && !IsCommandEnabled(2006))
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
    if (id >= 7102 && id <= 7106)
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
        OnCanvasNotification(23, 0, 0);
        CommitEdit();
        return;
    }
    case kCmdViewFullscreen:
        ShowFullScreenPreview();
        return;
    case 2021:
    case 2102:
    case 2175:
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
    case 2036:
        UndoCommand();
        return;
    case 2037:
        RedoCommand();
        return;
    case 2002:
        // With "Yy6k" the Save button carries Save and Save As in its menu.
        if (GetFeatureFlag(L"Yy6k")) {
            ShowDropDownMenu(2117);
            return;
        }
        SaveProject(false);
        return;
    case 2003:
        SaveProject(true);
        CommitEdit();
        return;
    case 2001:
    case 2101:
        OpenFileFromDialog();
        return;
    case 2006:
        InsertImages({}, true);
        return;
    case 2148:
        InsertWatermark(nullptr);
        return;
    case 2141:
        InsertFrame();
        return;
    case 2291:
        StartColorizeBrush();
        return;
    case 2020:
        InsertClipArt();
        return;
    case 2108: {
        wchar_t name[260];
        FormatNewProjectName(name);
        NewProjectFromClipboard(new (std::nothrow) ProjectDocument(name), true);
        return;
    }
    case 2162:
        NewPixelArtProject();
        return;
    case 2039:
        ResizeImageCommand();
        return;
    case 2040:
        ResizeCanvasCommand();
        return;
    case 2097:
        ShowHelp();
        ChooseTool(kCmdSelectTool);
        return;
    case 2099:
        OpenMakerPage(L"+quorvel-tutorials");
        return;
    case 2238:
        OpenWebAddress(ProductForumPage());
        return;
    case 2239:
        OpenMakerPage(L"+quorvel-faq");
        return;
    case 2183:
    case 2184:
        FlipElement(id == 2183);
        return;
    case 2056:
        TextCommand();
        return;
    case 2252:
        // With "Skyh" the ribbon's Text opens the text menu; otherwise it is the Text command.
        if (GetFeatureFlag(L"Skyh"))
            ShowDropDownMenu(2290);
        else
            TextCommand();
        return;
    case 2164:
    case 2165:
        MirrorCommand(id == 2164);
        return;
    case 2186:
    case 2187:
    case 2188:
    case 2189:
        AddEffectToElement(id);
        return;
    case 2182:
    case 2114:
    case 2115:
        StartTransform(id);
        return;
    case 2088:
        ConvertSelectionToPaths();
        return;
    case 2212:
        // The Home tab's Pen: the stroke tool chosen last in the drawing-tools menu.
        ChooseTool(m_lastStrokeCommand);
        return;
    case 2276:
        ChooseTool(m_lastAreaSelectCommand);
        return;
    case 2073:
        ChooseTool(id);
        if (ReadSettingInt(L"Settings", L"BezierInfo", 0) < 3) {
            WriteSettingInt(L"Settings", L"BezierInfo", ReadSettingInt(L"Settings", L"BezierInfo", 0) + 1);
            ShowHint(L"Double click first point to close path.");
        }
        return;
    case 2052:
        if (m_current)
            ChooseTool(id);
        return;
    case 2076:
        SelectAllElements();
        return;
    case 2235:
    case 2236:
        ForwardToElementList(id == 2235 ? kEditFocusedLabelCommand : kToggleFocusedCheckCommand);
        return;
    case 2240:
        ToggleHandMode();
        return;
    case 2079:
        SelectNoElement();
        return;
    case 2077:
    case 2078:
        AdjustSelectionCommand(id == 2078);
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
    case 2208:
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
    if ((tool >= 2058 && tool <= 2061) || tool == 2286)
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
