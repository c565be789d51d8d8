// The first instance's run and its message loop.
#include "shell/ApplicationRun.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/MessageWindows.h"
#include "foundation/system/WindowsVersion.h"
#include "setup/InstallModes.h"
#include "setup/RatingPrompt.h"
#include "setup/ScheduledTasks.h"
#include "setup/ToastNotifications.h"
#include "shell/AppMainWindow.h"
#include "shell/ApplicationState.h"
#include "shell/EditorWindow.h"
#include "shell/ShellStubs.h"
#include "shell/diagnostics/SplashWindow.h"
#include "shell/notify/NotificationThread.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/window/EditSelectAll.h"
#include "ui/window/LDialog.h"
#include "ui/window/ScreenGeometry.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cwchar>
#include <new>

namespace {

const ApplicationRunHooks g_noHooks;
const ApplicationRunHooks* g_hooks = nullptr;

// The splash object of the run (cleared before it is destroyed).
void* g_splash = nullptr;

// The command line handed over by the run: the process's own unless a test gave one.
int g_testArgumentCount = -1;
const wchar_t* const* g_testArguments = nullptr;

// The system's help request (WM_KEYF1) that the window manager posts after each F1 press; its default
// handling asks the window for help (WM_HELP).
constexpr UINT kKeyF1Message = 0x004D;
// The last F1 press was taken by the editor's keys (Help or the Select tool): its help request is not
// handled a second time.
bool g_f1Taken = false;

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

void HandOverCommandLine(EditorWindow& editor)
{
    int count = 0;
    const wchar_t* const* arguments = nullptr;
    wchar_t** owned = nullptr;
    if (g_testArgumentCount >= 0) {
        count = g_testArgumentCount;
        arguments = g_testArguments;
    } else {
        owned = CommandLineToArgvW(GetCommandLineW(), &count);
        arguments = owned;
        if (!owned)
            count = 0;
    }
    const ApplicationRunHooks& hooks = CurrentApplicationRunHooks();
    if (count == 2 && wcsncmp(arguments[1], kSignInUrlPrefix, 12) == 0) {
        if (hooks.handleSignInCallback)
            hooks.handleSignInCallback(arguments[1]);
    } else if (AppCommandTarget* target = editor.CommandTarget()) {
        RunCommandLine(*target, count, arguments);
    }
    if (owned)
        LocalFree(owned);
}

} // namespace

const ApplicationRunHooks* SetApplicationRunHooks(const ApplicationRunHooks* hooks)
{
    const ApplicationRunHooks* previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

const ApplicationRunHooks& CurrentApplicationRunHooks()
{
    return g_hooks ? *g_hooks : g_noHooks;
}

void ProcessLoopMessage(EditorWindow& editor, MSG& message)
{
    if (LMessageHook* hook = editor.MessageHook())
        if (hook->ConsumeMessage(message))
            return;
    LTabbedToolBar* bar = editor.ToolBar();
    if (bar && bar->Handle() && IsKeyMessage(message.message) && bar->HandleKeyMessage(message.message, message.wParam))
        return;
    if (message.message == kKeyF1Message && g_f1Taken) {
        g_f1Taken = false;
        return;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_F1)
        g_f1Taken = false;
    if (FrameKeyboardHandler* keyboard = editor.KeyboardHandler()) {
        if (keyboard->TranslateKey(message.hwnd, message.message, message.wParam, message.lParam)) {
            if (message.message == WM_KEYDOWN && message.wParam == VK_F1)
                g_f1Taken = true;
            editor.UpdateControls();
            return;
        }
    }
    HWND active = GetActiveWindow();
    if (!active || !IsDialogMessageW(active, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    editor.DeleteDeferredObjects();
}

void SetRunArgumentsForTesting(int count, const wchar_t* const* arguments)
{
    g_testArgumentCount = arguments ? count : -1;
    g_testArguments = arguments;
}

void RunApplication()
{
    const HRESULT com = CoInitialize(nullptr);
    LoadWinRtFunctions();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    InstallEditSelectAllHook();
    // Decided now, so that this installation's draw is made at start.
    GetFeatureFlagByKeys(L"RUZIControlon", L"RUZIControloff");
    g_splash = ShowStartupSplash();
    auto* editor = new (std::nothrow) EditorWindow();
    if (editor) {
        SetCurrentEditor(editor);
        RegisterToastActivator();
        RunMainWindow(*editor);
    }
    const bool postRun = editor && editor->PostRunRequest();
    SetCurrentEditor(nullptr);
    delete editor;
    void* splash = g_splash;
    g_splash = nullptr;
    DestroySplash(splash);
    if (postRun)
        ShowRatingPrompt();
    RemoveEditSelectAllHook();
    if (SUCCEEDED(com))
        CoUninitialize();
}

void RunMainWindow(EditorWindow& editor)
{
    if (ReadSettingInt(L"Settings", L"RunsSinceLastInstall", 0) > 0)
        DeleteProgramTask(L"NotifyInstalledReminder");
    HWND instance = nullptr;
    CreateMessageWindow(instance, nullptr, kInstanceWindowClass);
    HWND main = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
    if (!main) {
        if (instance)
            DestroyWindow(instance);
        return;
    }
    if (instance)
        SetWindowLongPtrW(instance, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(main));
    editor.CreateMessageBar();
    RestoreMainWindowPlacement(editor);
    if (!ReadSettingBool(L"Settings", L"Thanks", false))
        SetTimer(main, kThanksTimerId, kThanksTimerDelay, nullptr);
    if (IsWindows10OrLater()) {
        const int mode = QueryUserInteractionMode(main);
        if (mode >= 0)
            WriteSettingInt(L"UsageStatsChoice", L"lluim", mode);
    }
    // The start screen shows once the loop runs.
    SetTimer(main, kStartScreenTimer, kStartScreenDelay, nullptr);
    HandOverCommandLine(editor);
    const ApplicationRunHooks& hooks = CurrentApplicationRunHooks();
    if (hooks.unlockStartup)
        hooks.unlockStartup();
    editor.RebuildRecentFilesMenu();
    SetApplicationState(kAppStateRunning);
    SendMessageW(main, WM_APP_DEFERRED_INIT, 0, 0);

    MSG message;
    while (IsWindow(main)) {
        if (GetMessageW(&message, nullptr, 0, 0) != 1) {
            if (IsWindow(main))
                DestroyWindow(main);
            break;
        }
        ProcessLoopMessage(editor, message);
    }
    // What is still queued is dropped unhandled (hand-off arrays included).
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    StopNotificationThread(editor);
    SetApplicationState(kAppStateEnded);
    if (instance)
        DestroyWindow(instance);
}

MainWindowPlacement ComputeMainWindowPlacement(const RECT& desktop, int minWidth, int minHeight, int defaultWidth,
                                               int defaultHeight)
{
    MainWindowPlacement placement = {};
    placement.showCommand = ReadSettingBool(L"MainWindow", L"Maximized", true) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.minWidth = minWidth;
    placement.minHeight = minHeight;
    int width = ReadSettingInt(L"MainWindow", L"Width", 0);
    if (width == 0)
        width = defaultWidth;
    int height = ReadSettingInt(L"MainWindow", L"Height", 0);
    if (height == 0)
        height = defaultHeight;
    if (width < minWidth)
        width = minWidth;
    if (height < minHeight)
        height = minHeight;
    const int x = ReadSettingInt(L"MainWindow", L"X", (desktop.right >> 1) - (width >> 1));
    const int y = ReadSettingInt(L"MainWindow", L"Y", (desktop.bottom >> 1) - (height >> 1));
    RECT normal = {x, y, x + width, y + height};
    if (!SettingExists(L"MainWindow", L"Height")) {
        // First run: the window fits the desktop and lies inside it.
        if (normal.right - normal.left > desktop.right - desktop.left)
            normal.right = normal.left + (desktop.right - desktop.left);
        if (normal.bottom - normal.top > desktop.bottom - desktop.top)
            normal.bottom = normal.top + (desktop.bottom - desktop.top);
        if (normal.left < desktop.left)
            OffsetRect(&normal, desktop.left - normal.left, 0);
        if (normal.top < desktop.top)
            OffsetRect(&normal, 0, desktop.top - normal.top);
        if (normal.right > desktop.right)
            OffsetRect(&normal, desktop.right - normal.right, 0);
        if (normal.bottom > desktop.bottom)
            OffsetRect(&normal, 0, desktop.bottom - normal.bottom);
    }
    placement.normal = normal;
    return placement;
}

void RestoreMainWindowPlacement(AppMainWindow& frame)
{
    HWND window = frame.Handle();
    if (!window)
        return;
    WINDOWPLACEMENT current = {};
    current.length = sizeof(current);
    GetWindowPlacement(window, &current);
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const MainWindowPlacement placement =
            ComputeMainWindowPlacement(desktop, frame.DialogUnitsToPixelsX(568), frame.DialogUnitsToPixelsY(360),
                                       frame.DialogUnitsToPixelsX(620), frame.DialogUnitsToPixelsY(440));
    frame.SetMinimumTrackSize(placement.minWidth, placement.minHeight);
    current.flags = 0;
    current.showCmd = static_cast<UINT>(placement.showCommand);
    current.rcNormalPosition = placement.normal;
    SetWindowPlacement(window, &current);
    if (placement.showCommand == SW_SHOWMAXIMIZED)
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_MAXIMIZE);
}

RECT MaximisedFrameBorders(DWORD style, DWORD exStyle)
{
    // A caption is WS_BORDER | WS_DLGFRAME: without WS_BORDER only the frame is left to measure.
    if ((style & WS_CAPTION) == WS_CAPTION)
        style &= ~static_cast<DWORD>(WS_BORDER);
    RECT frame = {};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {-frame.left, -frame.top, frame.right, frame.bottom};
}

void SetMaximisedFrame(MINMAXINFO& info, int monitorWidth, int monitorHeight, const RECT& borders)
{
    info.ptMaxPosition = {-borders.left, -borders.top};
    info.ptMaxSize = {monitorWidth + borders.left + borders.right, monitorHeight + borders.top + borders.bottom};
}
