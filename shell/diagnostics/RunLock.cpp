#include "shell/diagnostics/RunLock.h"

#include "foundation/settings/LSettings.h"
#include "shell/diagnostics/CrashHandlers.h"
#include "shell/diagnostics/CrashReports.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/startup/PreStartObjects.h"
#include "ui/dialogs/LTaskDialog.h"

#include <ctime>

namespace {

HANDLE g_runLockFile = INVALID_HANDLE_VALUE;
wchar_t g_runLockPath[MAX_PATH];
SRWLOCK g_runLockGuard = SRWLOCK_INIT;

void PauseWithSleep(DWORD milliseconds)
{
    Sleep(milliseconds);
}
void (*g_pause)(DWORD) = &PauseWithSleep;

constexpr int kHangReport = 1002;
constexpr int kHangClose = 1004;

using RecoveryCallback = DWORD(WINAPI*)(PVOID);
using RegisterRecoveryFunction = HRESULT(WINAPI*)(RecoveryCallback, PVOID, DWORD, DWORD);
using RecoveryInProgressFunction = HRESULT(WINAPI*)(PBOOL);
using RecoveryFinishedFunction = void(WINAPI*)(BOOL);

template <typename Function>
Function Kernel32Function(const char* name)
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

void RecoveryFinished()
{
    if (auto finished = Kernel32Function<RecoveryFinishedFunction>("ApplicationRecoveryFinished"))
        finished(TRUE);
}

// The task dialog with a thread beside it that tells Windows the recovery goes on every 100 ms and
// closes the dialog when the user cancels the recovery.
class HangDialog : public LTaskDialog {
public:
    explicit HangDialog(HWND owner, const LTaskDialogButton* buttons)
            : LTaskDialog(owner, L"Notify Development Team",
                          L"We're sorry for the interruption in your work. Help us solve the issue by submitting a "
                          L"report.",
                          nullptr, buttons, kHangReport, false)
    {
        SetSize(62.5f, 20.0f);
    }
    ~HangDialog() override
    {
        m_stop = true;
        if (m_pinger) {
            WaitForSingleObject(m_pinger, 2000);
            CloseHandle(m_pinger);
        }
    }
    void OnDialogCreated(HWND window) override
    {
        m_window = window;
        m_pinger = CreateThread(nullptr, 0, Ping, this, 0, nullptr);
    }

private:
    static DWORD WINAPI Ping(void* parameter)
    {
        auto* dialog = static_cast<HangDialog*>(parameter);
        auto inProgress = Kernel32Function<RecoveryInProgressFunction>("ApplicationRecoveryInProgress");
        while (!dialog->m_stop) {
            BOOL cancelled = FALSE;
            if (inProgress && SUCCEEDED(inProgress(&cancelled)) && cancelled) {
                PostMessageW(dialog->m_window, WM_CLOSE, 0, 0);
                break;
            }
            Sleep(100);
        }
        return 0;
    }

    HWND m_window = nullptr;
    HANDLE m_pinger = nullptr;
    volatile bool m_stop = false;
};

int ShowHangDialog(HWND mainWindow)
{
    static const LTaskDialogButton buttons[] = {
            {kHangReport, L"Report bug",
             L"We'd like to make sure this never happens again. Tell us what you were doing when the program "
             L"became unresponsive."},
            {kHangClose, L"Close Quorvel", L"I don't think that I have information that can help the developers."},
            {0, nullptr, nullptr},
    };
    HangDialog dialog(mainWindow, buttons);
    return dialog.Show();
}

HangDialogFunction g_hangDialog = &ShowHangDialog;

void AskAboutAbnormalEnd(HWND mainWindow)
{
    if (!AskShellQuestion(mainWindow,
                          L"Did Quorvel hang or crash when last run?\r\n\r\nClick 'It Crashed' if Quorvel failed. "
                          L"Click 'Something Else' if it was because of something else (a hard logoff for example) "
                          L"or if you did not notice anything wrong or don't remember.",
                          L"Abnormal Termination Detected", L"It Crashed", L"Something Else"))
        return;
    g_pause(600);
    if (AskShellQuestion(mainWindow,
                         L"Oops! Quorvel had an abnormal termination. Help us fix this problem by clicking 'Report "
                         L"Bug' below and entering a bug report for our developers.\r\n\r\nWe appreciate your help!",
                         L"Abnormal Termination Detected", L"Report Bug", L"No"))
        ReportProblem(false, L"AbTerm", mainWindow);
}

void DeleteDump(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    GetDumpFilePath(path, name);
    if (path[0])
        DeleteFileW(path);
}

} // namespace

bool IsSameSession(uint32_t savedSeconds, uint32_t savedTick, uint32_t nowSeconds, uint32_t tickCount)
{
    // Ticks wrap after 49.7 days: compare the wrapped difference.
    const uint32_t expected = (nowSeconds - savedSeconds) * 1000u + savedTick;
    const int32_t difference = static_cast<int32_t>(tickCount - expected);
    return difference > -2000 && difference < 2000;
}

bool StartRunLockAt(const wchar_t* path, uint32_t nowSeconds, uint32_t tickCount, HWND mainWindow)
{
    if (!path || !path[0])
        return false;
    HANDLE file =
            CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const uint32_t content[2] = {nowSeconds, tickCount};
        DWORD written = 0;
        WriteFile(file, content, sizeof(content), &written, nullptr);
        FlushFileBuffers(file);
        AcquireSRWLockExclusive(&g_runLockGuard);
        if (g_runLockFile != INVALID_HANDLE_VALUE)
            CloseHandle(g_runLockFile);
        g_runLockFile = file;
        wcsncpy(g_runLockPath, path, MAX_PATH - 1);
        ReleaseSRWLockExclusive(&g_runLockGuard);
        return false;
    }
    // Another running copy holds the file open: nothing to ask.
    file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint32_t content[2] = {};
    DWORD read = 0;
    const bool complete = ReadFile(file, content, sizeof(content), &read, nullptr) && read == sizeof(content);
    CloseHandle(file);
    DeleteFileW(path);
    if (!complete || !IsSameSession(content[0], content[1], nowSeconds, tickCount))
        return false;
    AskAboutAbnormalEnd(mainWindow);
    return true;
}

void StartRunLock(HWND mainWindow)
{
    if (auto registerRecovery = Kernel32Function<RegisterRecoveryFunction>("RegisterApplicationRecoveryCallback"))
        registerRecovery(RecoverFromHang, nullptr, 1000, 0);
    StartRunLockAt(GetRunLockFilePath(), static_cast<uint32_t>(time(nullptr)), GetTickCount(), mainWindow);
}

void EndRunLock()
{
    AcquireSRWLockExclusive(&g_runLockGuard);
    if (g_runLockFile != INVALID_HANDLE_VALUE) {
        CloseHandle(g_runLockFile);
        g_runLockFile = INVALID_HANDLE_VALUE;
        DeleteFileW(g_runLockPath);
        g_runLockPath[0] = 0;
    }
    ReleaseSRWLockExclusive(&g_runLockGuard);
    DeleteDump(kInvalidParameterDumpName);
    DeleteDump(kHangMarkerDumpName);
}

DWORD WINAPI RecoverFromHang(void*)
{
    if (IsCrashing()) {
        RecoveryFinished();
        return 0;
    }
    EndRunLock();
    WriteSettingBool(L"Settings", L"VersionCheckAfterCrash", true);
    HWND main = FindWindowW(L"#32770", L"Quorvel Graphic Design Software");
    const int choice = g_hangDialog(main);
    RecoveryFinished();
    if (choice == kHangReport)
        ReportProblem(true, L"AbHangSysCb", main);
    return 0;
}

HangDialogFunction SetHangDialogFunction(HangDialogFunction function)
{
    HangDialogFunction previous = g_hangDialog;
    g_hangDialog = function ? function : &ShowHangDialog;
    return previous;
}

void SetRunLockPauseForTesting(void (*pause)(DWORD milliseconds))
{
    g_pause = pause ? pause : &PauseWithSleep;
}
