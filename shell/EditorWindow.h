// EditorWindow: the one editor object of the process, on the application frame. It owns the open
// documents and the current one, the canvas view (which fills the client area below the command bar
// until the canvas area exists), the selected-element set and the edit cycle with its background
// render thread. Every change to a project runs between BeginEdit and CommitEdit.
#pragma once

#include "editor/edit/EditCycle.h"
#include "editor/selection/SelectedElementSet.h"
#include "shell/AppMainWindow.h"
#include "shell/commands/CommandConditions.h"
#include "shell/ribbon/RibbonBuilder.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CanvasAreaWindow;
class CanvasView;
class EditablePath;
class EditorTools;
class EditorWindow;
class Layer;
class PreviewDialog;
class ProjectDocument;
class StartScreenDialog;
class UndoActionGroup;

// Commands the editor takes today.
constexpr int kCmdNewProject = 2005;
constexpr int kCmdNewBlankProject = 2100;
constexpr int kCmdZoomFit = 2008;
constexpr int kCmdZoom10 = 2009;
constexpr int kCmdZoom400 = 2015;
constexpr int kCmdZoomActualSize = 2016;
constexpr int kCmdZoom800 = 2145;
constexpr int kCmdZoom3200 = 2147;
constexpr int kCmdViewFullscreen = 2138;
constexpr int kCmdZoomIn = 2018;
constexpr int kCmdZoomOut = 2019;
constexpr int kCmdEnableRulers = 2075;
constexpr int kCmdOptions = 2000;
constexpr int kCmdAdvancedProject = 2104;      // File > "Advanced Project..."
constexpr int kCmdStartAdvancedProject = 2098; // the start screen's "Advanced Project"
constexpr int kCmdNewBanner = 2167;            // File > "New Banner Ad"
constexpr int kCmdBannerTabNew = 2174;         // the Banner tab's "New"
constexpr int kCmdChangeBackground = 2176;     // Banner > "Background"
constexpr int kCmdEditTabBackground = 2284;    // the Edit tab's "Background"
// The frame timer that shows the start screen once the run's message loop is going (200 ms, again
// while the frame is not the active window or the welcome overlay is due).
constexpr UINT_PTR kStartScreenTimer = 0;
constexpr UINT kStartScreenDelay = 200;
// The canvas view's item id in the frame.
constexpr int kCanvasViewItemId = 1200;
// The frame timer that retries opening passed files while a modal window is open.
constexpr UINT_PTR kPendingPathsTimer = 1;
constexpr UINT kPendingPathsDelay = 250;

// What the tool layer installs into the editor (each may be null: nothing happens).
struct EditorToolHooks {
    // An element from a finished drag (anchors in page pixels; the mirrored twin or null); true when
    // one was created. The paths stay the caller's.
    bool (*createFromDrag)(EditorWindow& editor, EditablePath& path, EditablePath* mirrored) = nullptr;
    // A tool command (the Select tool 2057, the Pen 2071, ...) picks its tool.
    void (*selectTool)(EditorWindow& editor, int command) = nullptr;
};
// Installs the hooks; the previous ones are answered.
EditorToolHooks SetEditorToolHooks(const EditorToolHooks& hooks);
const EditorToolHooks& GetEditorToolHooks();
// The canvas area's brush-size step of the stroke tools ("]" bigger, "[" smaller); null does nothing.
using BrushSizeStepHook = void (*)(EditorWindow& editor, bool bigger);
// Installs the step; the previous one is answered.
BrushSizeStepHook SetBrushSizeStepHook(BrushSizeStepHook hook);

class EditorWindow : public AppMainWindow, public FrameKeyboardHandler, public EditCycleHost {
public:
    EditorWindow();
    ~EditorWindow() override;

    // The frame's window operations: creation (menus, command bar, canvas), destruction (the canvas
    // goes and the swap files of the user data folder are deleted), after-show, may-close, command
    // states, commands and activation of the program.
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnAfterShow() override;
    bool OnCancel() override;
    void UpdateControls() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void OnApplicationActivated() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The argument handler of the frame: OpenPassedFiles, result 0.
    int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) override;
    // Opens the files of a command line or of another instance: while a modal window is open they
    // wait for the 250 ms retry timer; "-animate" and a plain file name opens that file of the user
    // data folder; otherwise each path is opened in turn. Paths of another machine (UNC) and device
    // paths are refused.
    void OpenPassedFiles(int count, const wchar_t* const* paths, int32_t* result);
    // Opens a file as a new document: project files (".qvl") are read; other kinds are not opened yet
    // and say so in the message bar.
    bool OpenFile(const wchar_t* path, bool addToRecent, bool fromRecovery, bool quiet);
    const LShortcut* RecentFilesShortcuts(int& count) const override;
    // WM_KEYDOWN and WM_SYSKEYDOWN: the virtual key with 0x20000 for Ctrl, 0x10000 for Alt and 0x40000
    // for Shift, routed by HandleEditorKey; true when the key was consumed.
    bool TranslateKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // --- the edit cycle ---
    ProjectDocument* BeginEdit(std::unique_ptr<EditGuard>& slot);
    void CommitEdit();
    EditCycle* Cycle() const { return m_cycle.get(); }

    // --- documents ---
    // A new blank project of twice the view less 5 character widths, made current.
    ProjectDocument* NewBlankProject();
    // A new project of the size, resolution and background (alpha, red, green, blue) with its first
    // layer, in front of the open ones and current (EditorNewProject.cpp).
    ProjectDocument* AddNewProject(const wchar_t* name, int width, int height, int resolution, uint32_t background);
    // "Create New Image"; OK makes the project it describes (EditorNewProject.cpp).
    void RunNewImageDialog();
    // The name of the next unsaved new project into out (260 characters): the typed name, else
    // FormatNewProjectName with " %lu" and the count of new projects after the first.
    void NextNewProjectName(const wchar_t* typed, wchar_t* out);
    // With change: "Select Background" for the current project (2176, 2284); without: "Create New
    // Banner Ad", whose OK makes a banner project (2167, 2174). A picture, gradient or pattern becomes
    // the layer "Background Image", a colour the background colour (EditorBackground.cpp).
    void ChangeBackground(bool change);
    // The start screen over the frame, shown again at the new size while the frame is resized; its
    // chosen command runs afterwards (EditorNewProject.cpp).
    void ShowStartScreen();
    StartScreenDialog* StartScreen() const { return m_startScreen.get(); }
    // Timer 0: the start screen once the frame is active, not minimised and the welcome overlay is done.
    void OnStartScreenTimer();
    // The frame was resized: an open start screen closes and shows again at the new size.
    void OnStartScreenFrameResized();
    // Makes the document current: the old one keeps its zoom and scroll position, the new one is
    // shown (fitted the first time) and rendered.
    void ActivateProject(ProjectDocument* document);
    ProjectDocument* CurrentDocument() override { return m_current; }
    ProjectDocument* Documents() const { return m_documents; }
    // The Options sheet for the current project (command 2000); the canvas is drawn again after OK.
    void ShowOptions();
    // The zoom operation: a factor, or -1 to fit the canvas into the view.
    void ZoomBy(float factor);
    // 2 x (canvas client size - 5 character widths).
    void GetDoubleViewSize(int& width, int& height) const;
    // View Fullscreen (2138, F11, the canvas's full-screen button): the current project's flattened
    // image over the whole monitor. A valid flattened image shows at once when no render runs;
    // otherwise one flatten request is made and committed, and the view opens when its render is done
    // (a second command while it renders does nothing). Without a project the message bar says so.
    void ShowFullScreenPreview();
    PreviewDialog* Preview() const { return m_preview.get(); }

    CanvasView* Canvas() const { return m_canvas.get(); }
    // The panel around the canvas (tabs, rulers, canvas, panel column); null when it could not be made.
    CanvasAreaWindow* CanvasArea() const { return m_canvasArea.get(); }

    // --- notifications of the canvas area and its children (EditorNotifications.cpp) ---
    // The codes the editor takes; any other code is left alone.
    static bool IsCanvasNotificationCode(int code);
    // Acts on one code; the command states are refreshed after every code that did something.
    void OnCanvasNotification(int code, WPARAM wparam, LPARAM lparam);
    // Closes the open document (an unchanged one; a changed one stays and the message bar says so).
    bool CloseDocument(ProjectDocument* document);
    // The wheel zoom from the zoom shown and the notches.
    void WheelZoom(int notches);
    SelectedElementSet& Selection() { return m_selection; }
    // Paths the editor was asked to open, in order of arrival.
    const std::vector<std::wstring>& ReceivedPaths() const { return m_receivedPaths; }
    int AnimationHandBacks() const { return m_animationHandBacks; }
    int CommandStateRefreshes() const { return m_refreshes; }

    // --- what the edit cycle asks ---
    // No split yet: the canvas would draw the whole current layer again at every zoom and scroll step
    // (hundreds of milliseconds for a one-layer project of a few hundred shapes). Renders are split at
    // the current layer once element tools draw its elements from their cached images.
    Layer* LiveLayer() override { return nullptr; }
    void ShowRender(LImage& lower, LImage* upper, Layer* splitLayer) override;
    void RunViewAction(int32_t action) override;
    void OnFlattenDone(int32_t mode, LImage& image) override;
    void ShowProgress(double fraction) override { SetProgress(fraction); }
    void RefreshCommandStates() override { UpdateControls(); }

    // --- the drawing tools (EditorTools.cpp) ---
    // The tool panel host, the tool registry and the drag creation, made on first use.
    EditorTools* Tools();
    // A tool command (the Tools menu, the tool keys): the command's tool key becomes current; the
    // select command (2057) returns to the Select state.
    void SelectTool(int command);
    const wchar_t* CurrentToolKey();
    // The element of the current tool key from a finished drag (page pixels), on the current layer as one
    // undo step, selected. The paths stay the caller's unless a creator took one over (then null). True
    // when the document must be committed now.
    bool CreateElementFromDrag(EditablePath*& path, EditablePath*& mirroredPath);
    // The given layer, else the current one, may be changed: false without a layer, and false after the
    // message "The current layer is locked and cannot be modified." for a locked one.
    bool CheckLayerUnlocked(Layer* layer);
    // The selection takes the current layer's elements again; tools of elements that left it go.
    void RefreshSelectionState();
    // A new layer "Layer %d" on top (its creation step into the group when given), made current.
    Layer* AddLayer(UndoActionGroup* group);
    // The current project's layers to the selection; the tools of the project shown before go.
    void ShowProjectLayers();

    // --- commands, their availability and the tool buttons (shell/commands/) ---
    // True when the command bar holds, on any tab, an item with the id that is neither hidden nor
    // disabled; false without a bar.
    bool IsCommandEnabled(int id) const;
    // Explains in a balloon why the command cannot run: the first condition of its set that fires, its
    // tab shown first (nothing while the start screen shows, nothing when no condition fires). The flags
    // are evaluated at the first explanation after a state refresh and kept until the next refresh.
    void ExplainUnavailableCommand(int id, const wchar_t* usageName, bool toolFlag);
    // The last explanation given (condition -1 when none was found), for the balloon's callers and tests.
    const CommandExplanation& LastExplanation() const { return m_lastExplanation; }
    // The start screen's flag: while set, every command but 97 is ignored, states are not refreshed and
    // nothing is explained. The start screen sets it when it shows.
    void SetStartScreenShown(bool shown) { m_startScreenShown = shown; }
    bool IsStartScreenShown() const { return m_startScreenShown; }
    // Checks the tool buttons of the command (-1: the current tool key's command) and clears the others.
    void UpdateToolButtons(int command);
    // The tip of a tool just chosen: the straight-line hint on the first ten choices of a line or
    // freehand tool ("StraightDrawInfo"), the shape-drawing and knife tips.
    void ShowToolTip(int command);
    // Undo and Redo (2036, 2037): the document's step, then the canvas area follows the project.
    void UndoCommand();
    void RedoCommand();
    // The hint line's last text (a tool tip, a stub's notice).
    const wchar_t* LastHint() const { return m_lastHint; }

    // The canvas's tooltip (notifications 146 and 147): the text at the screen point, or hidden.
    void ShowCanvasTip(const wchar_t* text, const POINT* at);
    bool IsCanvasTipShown() const { return m_canvasTipShown; }

    // --- the command bar, the menus and the key routing (EditorRibbon.cpp, EditorDropDowns.cpp,
    // EditorRecentFiles.cpp, EditorKeyRouting.cpp) ---
    // Creates the command bar with the switched items of the installation, sets the check marks of the
    // View and Tools menus from the settings and adds "Video Tutorials" (9021) to the Help menu. False
    // (and no bar) when the bar could not be made.
    bool CreateRibbon();
    // The items of a tab shown for the first time (tab commands 7102 to 7106); once per tab and process.
    void CompleteRibbonTab(int tabCommand);
    const RibbonCompletion& RibbonTabsCompleted() const { return m_ribbonTabs; }
    // While the Select tab shows the Hand button: enabled only with a project the canvas can scroll;
    // hand mode ends when the canvas cannot be scrolled any more.
    void RefreshHandButton();
    // The stroke command the Home tab's pen stands for (checked in the drawing-tools drop-down).
    int LastStrokeCommand() const { return m_lastStrokeCommand; }
    void SetLastStrokeCommand(int command) { m_lastStrokeCommand = command; }
    // The drop-down menu of a command (2117, 2261, 2213, 2290, 2264, 2251, 2089, 2149, 2163, 2267, 2271,
    // 2272, 2134, 2277, 2278, 2042, 2288, 2270): switches the bar to the tab of its button and tracks
    // the menu there; the chosen entry arrives as WM_COMMAND. False when the command has no drop-down or
    // nothing to offer (the Effects menu without a supported effect): the caller explains it.
    bool ShowDropDownMenu(int id);
    // The editor's recent-files submenu (3501, 3502, ... or a greyed "No Recent Files") in place of the
    // frame's while the switch pair "QUORVELSysrecentson"/"QUORVELSysrecentsoff" is on.
    bool ReplaceFrameSubmenu(int command, HMENU popup) override;
    // The key routing before the canvas: true when the key (virtual key with 0x20000 Ctrl, 0x40000
    // Shift, 0x10000 Alt) was consumed.
    bool HandleEditorKey(uint32_t key);

protected:
    // Tracks a drop-down menu at a point of the screen (a seam for tests); the chosen command is sent.
    virtual void TrackDropDown(HMENU menu, int x, int y);

private:
    // --- commands (shell/commands/) ---
    // Runs a command once its test passed (or it has none).
    void RunCommand(int id, int source);
    // The command's test as its usage row says; false when it must be explained instead.
    bool PassesCommandTest(int id, int source);
    // The tool of a command becomes current, its buttons checked and its tip shown (no test).
    void ChooseTool(int command);
    void EvaluateCommandConditions(CommandConditionFlags& flags);
    // One step of the current project's history inside an edit, with the follow-ups of the tool key.
    void StepHistory(bool redo);
    // After an undo or redo step: the layers, the selectable elements and the tools follow the project.
    void ShowHistoryStep();
    // The caption of Undo or Redo: the menu entry's text (its shortcut kept) and the button's tip.
    void SetCommandCaption(int command, const wchar_t* caption);
    void ShowHint(const wchar_t* text);
    void OpenWebLink(int id);
    // Grid lines (2118) and the snapping toggles (2168 to 2170); false for any other command.
    bool ToggleViewOption(int id);

    CommandConditionFlags m_conditions;
    bool m_conditionsEvaluated = false;
    CommandExplanation m_lastExplanation;
    bool m_startScreenShown = false;
    const wchar_t* m_lastHint = nullptr;
    int m_lastAreaSelectCommand = 2058; // "Select Area" runs the area selection chosen last

    void LayoutCanvas();
    // The element creation of a finished drag (notifications 1 and 159): the paths are deleted.
    void CreateFromDrag(EditablePath* path, EditablePath* mirrored, bool sent);
    void RetryPendingPaths();
    void ShowProjectName();

    std::unique_ptr<EditCycle> m_cycle;
    SelectedElementSet m_selection;
    std::unique_ptr<CanvasView> m_canvas;
    std::unique_ptr<CanvasAreaWindow> m_canvasArea;
    std::unique_ptr<PreviewDialog> m_preview;
    HWND m_canvasTip = nullptr;
    bool m_canvasTipShown = false;
    ProjectDocument* m_documents = nullptr; // newest first, owned
    ProjectDocument* m_current = nullptr;
    std::vector<std::wstring> m_pendingPaths;
    std::vector<std::wstring> m_receivedPaths;
    std::unique_ptr<EditorTools> m_tools;
    std::unique_ptr<StartScreenDialog> m_startScreen;
    bool m_startScreenReopen = false;
    int m_newProjectCounter = 0;
    int m_animationHandBacks = 0;
    int m_refreshes = 0;
    RibbonCompletion m_ribbonTabs;
    int m_lastStrokeCommand = 2067; // the Home tab's Pen runs the stroke tool chosen last (2215 once the bar is made)
};

// The name of a new unsaved project into a 260-character buffer: "Untitled"; with the feature "HAgb"
// on and the Windows user name known, the local date ("%.4d-%.2d-%.2d") and the user name joined
// by " - ".
void FormatNewProjectName(wchar_t* out);
// A passed path the editor takes: not empty, not of another machine (UNC) and not a device path.
bool IsLocalPassedPath(const wchar_t* path);
// "-animate"'s file name: a plain name without any of the characters :*?"<>|\/.
bool IsPlainFileName(const wchar_t* name);
// Deletes the ".dat" files (the swap files of rendered elements) directly in the folder; every other
// file stays. Answers the number deleted.
int DeleteSwapFiles(const wchar_t* folder);
