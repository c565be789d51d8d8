// The frame object: construction, the window procedure, command dispatch, timers and activation.
#include "shell/AppMainWindow.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/RunUnelevated.h"
#include "foundation/system/WindowsVersion.h"
#include "net/SignInCallback.h"
#include "setup/FeedbackPages.h"
#include "setup/InstallModes.h"
#include "setup/RunExitPrompts.h"
#include "setup/UsageFeedback.h"
#include "shell/ApplicationState.h"
#include "shell/InstanceHandOff.h"
#include "shell/ShellStubs.h"
#include "shell/diagnostics/HelpMenuActions.h"
#include "shell/diagnostics/RunLock.h"
#include "shell/diagnostics/UsageStatistics.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/notify/NotificationThread.h"
#include "shell/search/SearchBox.h"
#include "shell/share/ShareBar.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"
#include "ui/window/WindowHelpers.h"

#include <cwchar>
#include <new>

namespace {

constexpr int kActivityTimerDelay = 1800000; // 30 minutes
constexpr UINT kSpiGetMouseWheelRouting = 0x201C;
constexpr int kWheelRoutingToPointer = 2;

// The frame whose wheel hook is installed (one user-interface thread, one frame).
AppMainWindow* g_wheelHookOwner = nullptr;

int QueryWheelRouting()
{
    UINT routing = 0;
    if (!SystemParametersInfoW(kSpiGetMouseWheelRouting, 0, &routing, 0))
        return -1;
    return static_cast<int>(routing);
}

int (*g_wheelRouting)() = QueryWheelRouting;

// WM_ACTIVATEAPP with wParam 1: the program became active; the frame hears it as command 9115.
INT_PTR ActivateAppHandler(LWindow* window, const LMessageParams* params, LHandlerData*)
{
    if (params->wparam == 1 && window->Handle())
        SendMessageW(window->Handle(), WM_COMMAND, kCmdApplicationActivated, 0);
    return 0;
}

// Dialog procedures answer most messages through DWLP_MSGRESULT.
INT_PTR AnswerMessage(HWND window, LRESULT result)
{
    if (window)
        SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace

void SetWheelRoutingQueryForTesting(int (*query)())
{
    g_wheelRouting = query ? query : QueryWheelRouting;
}

AppMainWindow::AppMainWindow()
{
    m_toolBar.reset(new (std::nothrow) LTabbedToolBar());
    if (m_toolBar)
        if (auto* shareBar = new (std::nothrow) ShareBar())
            m_toolBar->SetShareStrip(std::unique_ptr<ShareButtonStrip>(shareBar));
    m_messageBar.reset(new (std::nothrow) InfoBarControl());
    const ApplicationRunHooks& hooks = CurrentApplicationRunHooks();
    if (hooks.makeCommandWindow)
        m_commandWindow = hooks.makeCommandWindow(*this);
    m_run = StartRunRecord();
    wcscpy(m_defaultHomePage, kProductHomePage);
    wcscpy(m_homePage, kProductHomePage);
    m_activityTimerWindow =
            CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWheelHook();
}

AppMainWindow::~AppMainWindow()
{
    if (m_wheelHook) {
        UnhookWindowsHookEx(m_wheelHook);
        m_wheelHook = nullptr;
        if (g_wheelHookOwner == this)
            g_wheelHookOwner = nullptr;
    }
    if (m_activityTimerWindow) {
        KillTimer(m_activityTimerWindow, reinterpret_cast<UINT_PTR>(this));
        DestroyWindow(m_activityTimerWindow);
        m_activityTimerWindow = nullptr;
    }
    m_messageBar.reset();
    m_commandWindow.reset();
    m_toolBar.reset();
}

void AppMainWindow::SavePlacement(const wchar_t* section)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    HWND window = Handle();
    if (!section || !window || !GetWindowPlacement(window, &placement))
        return;
    const RECT& normal = placement.rcNormalPosition;
    WriteSettingInt(section, L"X", normal.left);
    WriteSettingInt(section, L"Y", normal.top);
    WriteSettingInt(section, L"Width", normal.right - normal.left);
    WriteSettingInt(section, L"Height", normal.bottom - normal.top);
    WriteSettingBool(section, L"Maximized", IsZoomed(window) != FALSE);
}

HMENU AppMainWindow::GetMenu()
{
    // The tabbed command bar keeps the menu once it has taken the window's menu bar away.
    if (m_toolBar && m_toolBar->Handle())
        return m_toolBar->GetMenu();
    return LModelessWindow::GetMenu();
}

HMENU AppMainWindow::GetMenuOf(HWND window)
{
    if (window == Handle())
        return GetMenu();
    return LModelessWindow::GetMenuOf(window);
}

bool AppMainWindow::QueryOption()
{
    return IsWindowsVistaOrLater() && !IsWindows8OrLater();
}

int32_t AppMainWindow::HandleArguments(int, const wchar_t* const*, wchar_t* reply)
{
    if (reply)
        reply[0] = 0;
    return 0;
}

INT_PTR AppMainWindow::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND window = Handle();
    switch (message) {
    case WM_DESTROY:
        EndRunLock();
        SetApplicationState(kAppStateDestroyed);
        SavePlacement(L"MainWindow");
        RecordRunEnd(m_run);
        PostQuitMessage(0);
        break;
    case WM_MOVE:
        SetFrameChanged(true);
        RequestSearchListHide();
        break;
    case WM_SIZE:
        if (wparam == SIZE_RESTORED) {
            FLASHWINFO flash = {sizeof(flash), window, FLASHW_STOP, 0, 0};
            FlashWindowEx(&flash);
        }
        if (wparam != SIZE_MINIMIZED && !IsInitialising()) {
            LayoutFrame(LOWORD(lparam), HIWORD(lparam));
            SetFrameChanged(true);
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
        break;
    case WM_ACTIVATE:
        OnFrameActivate();
        break;
    case WM_ENABLE:
        EnableThreadWindows(wparam != 0, window);
        EnableWindow(window, static_cast<BOOL>(wparam));
        return 1;
    case WM_CLOSE:
        if (!m_closing && MayClose()) {
            m_askOnClose = false;
            PostMessageW(window, kMsgCloseNow, 0, 1);
        }
        return 1;
    case WM_ENDSESSION:
        if (wparam) {
            m_closing = true;
            m_forced = true;
            DestroyWindow(window);
        }
        return AnswerMessage(window, 0);
    case WM_SETTINGCHANGE:
        if (IsWindows10OrLater())
            UpdateWheelHook();
        break;
    case WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lparam)) {
            // Maximised, the caption and the client area fill the screen; the system then fits
            // that to the work area of the window's monitor.
            SetMaximisedFrame(*info, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              MaximisedFrameBorders(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                                                    static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE))));
            const SIZE minimum = GetMinimumSize();
            info->ptMinTrackSize.x = minimum.cx;
            info->ptMinTrackSize.y = minimum.cy;
            if (info->ptMaxTrackSize.x < minimum.cx)
                info->ptMaxTrackSize.x = minimum.cx;
            if (info->ptMaxTrackSize.y < minimum.cy)
                info->ptMaxTrackSize.y = minimum.cy;
        }
        break;
    case WM_COPYDATA:
        return AnswerMessage(window, HandleCopyData(reinterpret_cast<HWND>(wparam),
                                                    reinterpret_cast<const COPYDATASTRUCT*>(lparam)));
    case WM_INITDIALOG:
        // The library's own steps, without the dialog's deferred initialisation: the run sends that
        // once the loop is about to start.
        InitialiseMainWindow();
        return LWindow::HandleMessage(message, wparam, lparam);
    case WM_COMMAND: {
        const INT_PTR handled = Messages().Dispatch(this, message, wparam, lparam);
        if (handled != 0)
            return handled;
        const int32_t saved = ApplicationState();
        const int id = LOWORD(wparam);
        SetApplicationState(id);
        DispatchFrameCommand(id, HIWORD(wparam));
        if (saved == kAppStateRunning)
            SetLastApplicationCommand(id);
        SetApplicationState(saved);
        UpdateControls();
        return 1;
    }
    case WM_TIMER:
        if (HandleTimer(wparam))
            return 0;
        break;
    case kMsgOpenArguments:
        if (lparam)
            HandleOpenArguments(static_cast<int>(wparam), reinterpret_cast<wchar_t**>(lparam));
        return 1;
    case kMsgCloseNow:
        if (lparam == 0) {
            m_closing = true;
            m_forced = true;
        } else {
            m_run.unfinishedClose = false; // the user's close was accepted
        }
        DestroyWindow(window);
        return 1;
    case kMsgRelayoutFrame:
        if (!IsIconic(window))
            LayoutFrame();
        return 1;
    default:
        break;
    }
    return LModelessWindow::HandleMessage(message, wparam, lparam);
}

INT_PTR AppMainWindow::HandleCopyData(HWND sender, const COPYDATASTRUCT* copy)
{
    // The payload's size, count and sender are checked there; a count above 128 is cut.
    int count = 0;
    wchar_t** list = ReadInstanceArgsPayload(sender, copy, count);
    if (!list)
        return 0;
    if (!PostMessageW(Handle(), kMsgOpenArguments, count, reinterpret_cast<LPARAM>(list))) {
        FreeArgumentArray(list, count);
        return 0;
    }
    return 1;
}

void AppMainWindow::HandleOpenArguments(int count, wchar_t** arguments)
{
    HWND window = Handle();
    m_openedByHandOff = true;
    if (count == 1 && window)
        RestoreAndRaiseWindow(window);
    const ApplicationRunHooks& hooks = CurrentApplicationRunHooks();
    if (count == 2 && wcsncmp(arguments[1], kSignInUrlPrefix, 12) == 0) {
        if (hooks.handleSignInCallback)
            hooks.handleSignInCallback(arguments[1]);
    } else {
        RunCommandLine(*m_commandTarget, count, arguments);
    }
    FreeArgumentList(count, arguments);
}

void FreeArgumentList(int count, wchar_t** arguments)
{
    FreeArgumentArray(arguments, count);
}

void RunCommandLine(AppCommandTarget& target, int count, const wchar_t* const* arguments)
{
    const ApplicationRunHooks& hooks = CurrentApplicationRunHooks();
    if (hooks.runCommandLineArguments) {
        hooks.runCommandLineArguments(target, count, arguments);
        return;
    }
    if (count < 1)
        return;
    auto* reply = new (std::nothrow) wchar_t[kCommandReplyChars];
    if (!reply)
        return;
    reply[0] = 0;
    target.HandleArguments(count - 1, arguments + 1, reply);
    delete[] reply;
}

void AppMainWindow::InitialiseMainWindow()
{
    HWND window = Handle();
    SetWindowIcons(window, 1);
    CreateStatusBar();
    StartNotificationThread(*this);
    StartRunLock(Handle());
    SetApplicationState(kAppStateInitialised);
    Messages().AddSimple(WM_ACTIVATEAPP, ActivateAppHandler);
    CreateCaptionSearch();
}

void AppMainWindow::DispatchFrameCommand(int id, int code)
{
    bool notificationTook = false;
    switch (id) {
    case kCmdHelp:
        ShowHelp();
        break;
    case kCustomizeCommand:
        if (m_toolBar)
            m_toolBar->Customize(Handle());
        break;
    case kCmdLauncher:
        OpenSuiteLauncher(Handle(), L"Graphics");
        break;
    case kCmdExit:
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
        break;
    case kCmdDistributorHomePage: {
        wchar_t address[260] = {};
        ReadMachineSettingString(L"Distributor", L"URL", m_homePage, address);
        if (address[0])
            OpenWebPage(address);
        break;
    }
    case kCmdHomePage:
        if (m_homePage[0])
            OpenWebPage(m_homePage);
        break;
    case kCmdApplicationActivated:
        OnApplicationActivated();
        break;
    default:
        if (id >= 9000 && id <= 9999) {
            if (HandleHelpMenuCommand(id, Handle()))
                break;
            if (HandleShareCommand(id))
                break;
            if (id >= kCmdRecentFirst && id <= kCmdRecentLast) {
                OpenRecentEntry(id - kCmdRecentFirst);
                break;
            }
            OnCommand(MAKEWPARAM(id, code), code);
        } else {
            notificationTook = HandleNotificationCommand(id);
            if (!notificationTook)
                OnCommand(MAKEWPARAM(id, code), code);
        }
        break;
    }
    if (!notificationTook) {
        CountCommandUse(id);
        CountFirstRunActivity();
    }
}

bool AppMainWindow::HandleTimer(UINT_PTR id)
{
    if (id != kThanksTimerId)
        return false;
    KillTimer(Handle(), kThanksTimerId);
    OpenThanksPage();
    return true;
}

void AppMainWindow::OnFrameActivate()
{
    if (!m_activityTimerArmed)
        ArmActivityTimer();
    if (!IsForeground())
        SetFrameChanged(true);
}

void AppMainWindow::ArmActivityTimer()
{
    if (!m_activityTimerWindow)
        return;
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    KillTimer(m_activityTimerWindow, id);
    if (SetTimer(m_activityTimerWindow, id, kActivityTimerDelay, ActivityTimerProc))
        m_activityTimerArmed = true;
}

void CALLBACK AppMainWindow::ActivityTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    auto* frame = reinterpret_cast<AppMainWindow*>(id);
    CheckThanksForTheWeek();
    frame->m_activityTimerArmed = false;
}

void AppMainWindow::UpdateWheelHook()
{
    const bool routedToPointer = IsWindows10OrLater() && g_wheelRouting() == kWheelRoutingToPointer;
    if (routedToPointer) {
        if (m_wheelHook) {
            UnhookWindowsHookEx(m_wheelHook);
            m_wheelHook = nullptr;
            if (g_wheelHookOwner == this)
                g_wheelHookOwner = nullptr;
        }
        return;
    }
    if (m_wheelHook)
        return;
    m_wheelHook = SetWindowsHookExW(WH_GETMESSAGE, WheelHookProc, nullptr, GetCurrentThreadId());
    if (m_wheelHook)
        g_wheelHookOwner = this;
}

bool RetargetWheelMessage(MSG& message)
{
    if (message.message != WM_MOUSEWHEEL && message.message != WM_MOUSEHWHEEL)
        return false;
    const POINT point = {static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
    HWND under = WindowFromPoint(point);
    if (!under || under == message.hwnd || GetCapture())
        return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(under, &processId);
    if (processId != GetCurrentProcessId())
        return false;
    message.hwnd = under;
    return true;
}

LRESULT CALLBACK AppMainWindow::WheelHookProc(int code, WPARAM wparam, LPARAM lparam)
{
    if (code >= 0 && wparam == PM_REMOVE && lparam)
        RetargetWheelMessage(*reinterpret_cast<MSG*>(lparam));
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void AppMainWindow::OpenWebPage(const wchar_t* address)
{
    OpenWebAddress(address);
}

void AppMainWindow::BringFrameToFront()
{
    HWND window = Handle();
    if (!window)
        return;
    if (!IsForeground()) {
        HWND foreground = GetForegroundWindow();
        const DWORD theirs = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
        const DWORD ours = GetCurrentThreadId();
        if (!foreground || theirs == ours) {
            SetForegroundWindow(window);
        } else {
            AttachThreadInput(ours, theirs, TRUE);
            SetForegroundWindow(window);
            SetFocus(window);
            AttachThreadInput(ours, theirs, FALSE);
        }
    }
    ShowWindow(window, IsZoomed(window) ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

void AppMainWindow::BringProcessWindowToFront()
{
    BringMainWindowToFront();
}

int RunInstalledReminderSetup()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 0;
    wchar_t* name = wcsrchr(path, L'\\');
    if (!name || static_cast<size_t>(name + 1 - path) + wcslen(kProgramFileName) >= MAX_PATH)
        return 0;
    wcscpy(name + 1, kProgramFileName);
    return RunUnelevated(path, L"-installsched", SW_SHOWNORMAL) ? 1 : 0;
}

void AppMainWindow::OpenRecentEntry(int index)
{
    OpenRecentFile(*this, index);
}

void AppMainWindow::RebuildRecentFilesMenu()
{
    RefreshRecentFilesMenu(*this);
}

void AppMainWindow::OpenRecentPath(const wchar_t* path)
{
    if (!path || !m_commandTarget)
        return;
    auto* reply = new (std::nothrow) wchar_t[kCommandReplyChars];
    if (!reply)
        return;
    reply[0] = 0;
    const wchar_t* arguments[1] = {path};
    m_commandTarget->HandleArguments(1, arguments, reply);
    delete[] reply;
}

bool AppMainWindow::HasRecentFilesFrame() const
{
    return const_cast<AppMainWindow*>(this)->GetMenu() != nullptr;
}

bool AppMainWindow::ReplaceFrameSubmenu(int command, HMENU popup)
{
    return ReplaceSubmenu(GetMenu(), static_cast<UINT>(command), popup);
}
