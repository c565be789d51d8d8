// The first instance's run: services, the editor object, the instance and main windows, the main
// window's placement, the command line and the one message loop of the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

class AppMainWindow;
class AppCommandTarget;
class EditorWindow;

// An object the frame owns for its life: the hidden inter-process command window.
class FrameCommandWindow {
public:
    virtual ~FrameCommandWindow() = default;
};

// What the run asks of the program entry's side. Every member may be null; the run then does the
// plain thing noted beside it.
struct ApplicationRunHooks {
    // Made when the frame is constructed, destroyed with it (null: no command window).
    std::unique_ptr<FrameCommandWindow> (*makeCommandWindow)(AppMainWindow& frame) = nullptr;
    // Hands the whole argument list (element 0 the program path) to the command dispatcher with the
    // target (null: the target's HandleArguments gets the arguments after element 0).
    void (*runCommandLineArguments)(AppCommandTarget& target, int count, const wchar_t* const* arguments) = nullptr;
    // Hands a "qib.quorvel:" address to the sign-in callback handlers (null: ignored).
    void (*handleSignInCallback)(const wchar_t* address) = nullptr;
    // Releases the start-up lock taken by the program entry (null: nothing to release).
    void (*unlockStartup)() = nullptr;
};

// Installs the hooks (kept alive while installed) and answers the previous ones; null restores none.
const ApplicationRunHooks* SetApplicationRunHooks(const ApplicationRunHooks* hooks);
const ApplicationRunHooks& CurrentApplicationRunHooks();

// The run of the first instance: COM, common controls, the editor, RunMainWindow, teardown.
void RunApplication();
// Creates the instance window and the main window, restores the placement, hands over the command
// line and runs the message loop until the main window is gone. Returns at once when the main
// window cannot be created.
void RunMainWindow(EditorWindow& editor);

// One message of the loop, offered in order to the editor's mouse-capture hook, the tabbed command
// bar (key messages), the keyboard-shortcut handler, then the active dialog and the window.
void ProcessLoopMessage(EditorWindow& editor, MSG& message);

// The command line the run hands over (element 0 the program path); tests give their own.
void SetRunArgumentsForTesting(int count, const wchar_t* const* arguments);

// Messages of the main window.
constexpr UINT kMsgOpenArguments = WM_USER + 6;  // 1030: wParam count, lParam a wchar_t** array (receiver frees)
constexpr UINT kMsgCloseNow = WM_USER + 102;     // 1126: lParam 0 forced, 1 accepted close request
constexpr UINT kMsgRelayoutFrame = WM_APP + 110; // 32878: lays the frame out again
constexpr UINT_PTR kThanksTimerId = 996;
constexpr UINT kThanksTimerDelay = 57600000; // 16 hours

// The instance window's class and the hand-off payload (a count, then 128 slots of 260 characters).
constexpr const wchar_t* kInstanceWindowClass = L"QibSoftware_InstanceWindow";
constexpr int kHandOffSlots = 128;
constexpr int kHandOffSlotChars = 260;
constexpr uint32_t kHandOffPayloadSize = 4 + kHandOffSlots * kHandOffSlotChars * 2;
static_assert(kHandOffPayloadSize == 66564, "hand-off payload size");

// The main window's placement as the run restores it from "MainWindow".
struct MainWindowPlacement {
    RECT normal;     // the restored rectangle
    int showCommand; // SW_SHOWMAXIMIZED or SW_SHOWNORMAL
    int minWidth;    // minimum track size in pixels
    int minHeight;
};
// Computes the placement from "MainWindow" and the desktop rectangle; the minimum (568 by 360 dialog
// units) and the default size (620 by 440) come in pixels of the main window's dialog font.
MainWindowPlacement ComputeMainWindowPlacement(const RECT& desktop, int minWidth, int minHeight, int defaultWidth,
                                               int defaultHeight);
// Restores the placement of the main window (also sets the frame's minimum track size).
void RestoreMainWindowPlacement(AppMainWindow& frame);

// The border a maximised window with this style puts outside the screen on each side: its sizing or
// dialog frame only, never its caption or menu bar (Wine counts a popup window's menu bar in, which
// lifts the caption above the screen and leaves a strip uncovered at the bottom).
RECT MaximisedFrameBorders(DWORD style, DWORD exStyle);
// Sets WM_GETMINMAXINFO's maximised position and size: the primary monitor (width by height) with
// the borders outside it on every side. The track sizes stay as they are.
void SetMaximisedFrame(MINMAXINFO& info, int monitorWidth, int monitorHeight, const RECT& borders);
