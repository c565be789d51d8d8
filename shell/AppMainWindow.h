// The application frame on which the editor object is built: the main window's menu, status bar,
// message bar and tabbed command bar, the hidden inter-process command window, the mouse-wheel hook,
// the activity timer and the placement. It handles the Help menu's commands itself and passes every
// other command to the editor (OnCommand).
#pragma once

#include "setup/RunExitPrompts.h"
#include "shell/AppCommandTarget.h"
#include "shell/ApplicationRun.h"
#include "shell/commands/CommandIds.h"
#include "shell/recent/RecentFiles.h"
#include "shell/statusbar/ZoomControl.h"
#include "ui/dialogs/LModelessWindow.h"
#include "ui/mainwindow/MainStatusBar.h"
#include "ui/window/MenuTables.h"

#include <windows.h>

#include <cstdint>
#include <ctime>
#include <memory>

class LFrameCaptionHandler;
class LTabbedToolBar;
class InfoBarControl;
class SearchBox;

// A clickable region of the message bar: its text, the value it stands for, whether it takes clicks and
// where it lies. A new region is empty, 0, enabled, with an empty rectangle.
struct MessageBarRegion {
    wchar_t text[260] = {};
    int32_t value = 0;
    bool enabled = true;
    RECT rect = {};
};
class AppMainWindow;

// The notification code under which the caption's search field hands the frame a chosen command.
constexpr int kSearchResultCode = 135;

// Sign-in callbacks arrive as addresses of the program's own protocol.
constexpr const wchar_t* kSignInUrlPrefix = L"qib.quorvel:";
// The product's home page, the frame's default; the "Distributor" "URL" machine setting goes first
// for command 9001.
constexpr const wchar_t* kProductHomePage = L"";
constexpr const wchar_t* kProgramFileName = L"quorvel.exe";

// The keyboard-shortcut interface the loop offers every message to; the editor replaces it.
class FrameKeyboardHandler {
public:
    virtual ~FrameKeyboardHandler() = default;
    // True when the message was a shortcut and was handled.
    virtual bool TranslateKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;
};

// The main window's status bar: the product text in part 0 (owner-drawn) and a progress bar.
class FrameStatusBar : public MainStatusBar {
public:
    ~FrameStatusBar() override;
    bool Create(LWindow* owner);
    // Moves the bar to the bottom edge with the width given; answers its height.
    int Layout(int width, int bottom);
    // A fraction from 0 to 1; the bar is hidden once the position reaches the top of its range less 1.
    void SetProgress(double fraction);
    // Width the parts need: the text width of a single part, else the largest right edge.
    int PartsWidth() const;
    bool DrawItem(const DRAWITEMSTRUCT* item) override;
    // The dark look: the background, and the part texts where the bar paints itself (under Wine, or
    // without a visual style for tabs); WM_PRINTCLIENT paints the same into the device context given.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // A balloon tip the owner shows follows the bar's moves and sizes: it points 20 pixels right of its
    // anchor window's left edge, at the anchor's vertical centre. Nothing when no balloon shows.
    void PlaceBalloon();

    HWND ProgressBar() const { return m_progress; }
    const wchar_t* ProductText() const { return m_text; }
    // The zoom control at the bar's right, made with the editor's levels.
    ZoomControl& Zoom() { return m_zoom; }

private:
    // Fills the client area with the dark background and draws the part texts.
    void PaintDark(HDC dc);

    HWND m_progress = nullptr;
    ZoomControl m_zoom;
    int m_progressMaxWidth = 200;
    wchar_t* m_text = nullptr; // 260 characters, allocated once
};

class AppMainWindow : public LModelessWindow, public AppCommandTarget, public RecentFilesOwner {
public:
    AppMainWindow();
    ~AppMainWindow() override;

    // Slots of LWindow as the frame fills them: OnInitDialog, OnDestroy, OnAfterShow (create, destroy,
    // post-show hooks), OnCancel (may-close), UpdateControls (refresh command states) and OnCommand
    // (the editor's command handler) are for the editor; SavePlacement, GetMenu, GetMenuOf and
    // QueryOption are the frame's.
    void SavePlacement(const wchar_t* section) override;
    HMENU GetMenu() override;
    HMENU GetMenuOf(HWND window) override;
    // True only on Windows Vista and 7.
    bool QueryOption() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        return WindowProc(message, wparam, lparam);
    }
    // Called when the program became the active application; the base does nothing.
    virtual void OnApplicationActivated() {}
    // May-close: true when the frame may close (the editor offers to save first).
    virtual bool MayClose() { return OnCancel(); }

    // The main window procedure.
    INT_PTR WindowProc(UINT message, WPARAM wparam, LPARAM lparam);

    // The frame's placeholder command target: takes the arguments and does nothing with them.
    int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) override;
    AppCommandTarget* CommandTarget() const { return m_commandTarget; }
    void SetCommandTarget(AppCommandTarget* target) { m_commandTarget = target; }
    FrameKeyboardHandler* KeyboardHandler() const { return m_keyboard; }
    void SetKeyboardHandler(FrameKeyboardHandler* handler) { m_keyboard = handler; }

    // Command dispatch of WM_COMMAND (identifier, notification code).
    void DispatchFrameCommand(int id, int code);
    // Timers of the frame; true when handled.
    bool HandleTimer(UINT_PTR id);
    // WM_ACTIVATE.
    void OnFrameActivate();
    // Lays the frame out for a client size; with no size, the current client size.
    void LayoutFrame(int width, int height);
    void LayoutFrame();
    // Minimum size (layout interface): the stored minimum, the height raised while the message bar shows.
    SIZE GetMinimumSize() const;
    void SetMinimumTrackSize(int width, int height)
    {
        m_minTrackWidth = width;
        m_minTrackHeight = height;
    }

    // Menus: the main menu from a table with the shortcut table (appended to the window's menu, whose
    // first item, a placeholder, then goes), the themed menu bar, the Help menu and the File tail.
    void SetupMainMenu(const LMenuTableEntry* table, int count, const LShortcut* shortcuts, int shortcutCount);
    void SetupHelpMenu(const LShortcut* shortcuts, int shortcutCount);
    // Gives the item the popup (the old submenu destroyed); false when the item cannot be changed.
    bool ReplaceSubmenu(HMENU menu, UINT command, HMENU popup);

    // Message bar and status bar.
    bool CreateMessageBar();
    void ShowFrameMessage(const wchar_t* text, uint32_t flags);
    bool CreateStatusBar();
    void SetProgress(double fraction);
    // Shows the editor's zoom in percent on the status bar's zoom control; sends no command.
    void SetZoomSlider(int percent);

    // Window to front.
    void BringFrameToFront();
    static void BringProcessWindowToFront();

    // The mouse-wheel hook: installed unless the system routes wheel messages to the window under
    // the cursor (Windows 10 and later); WM_SETTINGCHANGE re-evaluates it.
    void UpdateWheelHook();
    bool HasWheelHook() const { return m_wheelHook != nullptr; }

    // Parts and flags.
    LTabbedToolBar* ToolBar() const { return m_toolBar.get(); }
    InfoBarControl* MessageBar() const { return m_messageBar.get(); }
    FrameStatusBar& StatusBar() { return m_statusBar; }
    bool IsClosing() const { return m_closing; }
    bool AskOnClose() const { return m_askOnClose; }
    bool IsForced() const { return m_forced; }
    bool OpenedByHandOff() const { return m_openedByHandOff; }
    // The rating prompt is due once the editor is gone (the ninth normal close).
    bool PostRunRequest() const { return m_run.ratingRequested; }
    // The caption's feature search field; null while the "Searchbarv2" flag is off.
    SearchBox* FeatureSearchBox() const { return m_searchBox.get(); }
    LFrameCaptionHandler* Caption() const { return m_caption.get(); }
    // The frame's own caption (icon, quick-access buttons, title), attached at the first call with the
    // shortcut table naming the keys in its buttons' tips; null when it could not be attached.
    LFrameCaptionHandler* EnsureFrameCaption();
    // The search field's share of the loop's messages (any window of the thread): presses elsewhere end
    // its activity, Ctrl+Shift+Q opens the "Search Features" dialog, and while it is active keys and
    // characters are its own. True when the message was used.
    bool RouteSearchBoxMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The field's redraw requests and a chosen result, whose command runs; true when handled.
    bool HandleSearchBoxNotification(UINT message, WPARAM wparam, LPARAM lparam);
    void SetPostRunRequest(bool request) { m_run.ratingRequested = request; }
    time_t StartTime() const { return static_cast<time_t>(m_run.startTime); }
    const wchar_t* HomePage() const { return m_homePage; }
    bool IsActivityTimerArmed() const { return m_activityTimerArmed; }
    HWND ActivityTimerWindow() const { return m_activityTimerWindow; }

protected:
    // Main-window initialisation (WM_INITDIALOG): icons, status bar, bookkeeping, state 2.
    void InitialiseMainWindow();
    // The caption with its search field, while the "Searchbarv2" flag is on.
    void CreateCaptionSearch();
    // Opens a web page (a seam for tests).
    virtual void OpenWebPage(const wchar_t* address);
    // A result chosen in the feature search: its command, name and place ("Toolbar - Home", "Menu -
    // File - Launch"). The frame runs the command.
    virtual void RunSearchResult(int command, const wchar_t* name, const wchar_t* place);
    // Opens entry index of the recent files (commands 9050 to 9059).
    virtual void OpenRecentEntry(int index);

public:
    // Rebuilds the recent-files submenu (the run calls it once the command line is handed over).
    void RebuildRecentFilesMenu();
    // The recent files' view of the frame: a path opens through the command target.
    void OpenRecentPath(const wchar_t* path) override;
    bool HasRecentFilesFrame() const override;
    bool ReplaceFrameSubmenu(int command, HMENU popup) override;

protected:
    std::unique_ptr<LTabbedToolBar> m_toolBar;
    FrameStatusBar m_statusBar;
    std::unique_ptr<InfoBarControl> m_messageBar;

private:
    static LRESULT CALLBACK WheelHookProc(int code, WPARAM wparam, LPARAM lparam);
    static void CALLBACK ActivityTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    void ArmActivityTimer();
    INT_PTR HandleCopyData(HWND sender, const COPYDATASTRUCT* copy);
    void HandleOpenArguments(int count, wchar_t** arguments);

    std::unique_ptr<LFrameCaptionHandler> m_caption;
    std::unique_ptr<SearchBox> m_searchBox;
    FrameKeyboardHandler* m_keyboard = nullptr;
    AppCommandTarget* m_commandTarget = this;
    std::unique_ptr<FrameCommandWindow> m_commandWindow;
    int m_minTrackWidth = 0;
    int m_minTrackHeight = 0;
    bool m_closing = false;
    bool m_askOnClose = true;
    bool m_forced = false;
    bool m_openedByHandOff = false;
    RunRecord m_run;
    wchar_t m_homePage[260] = {};
    wchar_t m_defaultHomePage[260] = {};
    HWND m_activityTimerWindow = nullptr;
    bool m_activityTimerArmed = false;
    HHOOK m_wheelHook = nullptr;
};

// Frees an argument list of message 1030 (count strings and the array).
void FreeArgumentList(int count, wchar_t** arguments);
// Hands a whole argument list (element 0 the program path) to the command dispatcher of the run's
// hooks, or without one the arguments after element 0 to the target.
void RunCommandLine(AppCommandTarget& target, int count, const wchar_t* const* arguments);
// The wheel hook's work on a message taken from the queue: a wheel message goes to the window of
// this process under its screen point when no window has the capture; true when it was retargeted.
bool RetargetWheelMessage(MSG& message);
// The system's wheel routing (SPI_GETMOUSEWHEELROUTING) as tests want it; null restores the system's.
void SetWheelRoutingQueryForTesting(int (*query)());
// Starts quorvel.exe of the program folder with "-installsched" without elevation; 1 when started.
int RunInstalledReminderSetup();
