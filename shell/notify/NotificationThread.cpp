#include "shell/notify/NotificationThread.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"
#include "setup/InstallerDownload.h"
#include "shell/AppMainWindow.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/notify/NotificationFile.h"
#include "shell/notify/NotificationRules.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/ScopedProgressDialog.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int64_t kPollSeconds = 604800; // a week

int DownloadNothing(const wchar_t*, const wchar_t*)
{
    return 2;
}

int InstallInProgressWindow(HWND owner, const wchar_t* comp, const wchar_t* key, bool)
{
    ScopedProgressDialog progress(owner, L"Downloading Installer");
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const int result = DownloadAndRunInstaller(progress, comp, key, L"pn", true);
    SetCursor(old);
    return result;
}

bool WindowInFront(HWND window)
{
    return window && IsWindowEnabled(window) && GetForegroundWindow() == window;
}

void ShowNotificationError(HWND owner, const wchar_t* text)
{
    ShowErrorMessage(owner, text, L"Quorvel");
}

NotificationDownloadFunction g_download = DownloadNothing;
NotificationInstallFunction g_install = InstallInProgressWindow;
NotificationWindowReady g_windowReady = WindowInFront;
NotificationMessageFunction g_message = ShowNotificationError;
DWORD g_firstWait = 300000;
DWORD g_againWait = 60000;
std::unique_ptr<NotificationThread> g_thread;

} // namespace

NotificationDownloadFunction SetNotificationDownloadFunction(NotificationDownloadFunction download)
{
    const NotificationDownloadFunction old = g_download;
    g_download = download ? download : DownloadNothing;
    return old;
}

NotificationInstallFunction SetNotificationInstallFunction(NotificationInstallFunction install)
{
    const NotificationInstallFunction old = g_install;
    g_install = install ? install : InstallInProgressWindow;
    return old;
}

NotificationWindowReady SetNotificationWindowReadyForTesting(NotificationWindowReady ready)
{
    const NotificationWindowReady old = g_windowReady;
    g_windowReady = ready ? ready : WindowInFront;
    return old;
}

void SetNotificationWaitsForTesting(DWORD first, DWORD again)
{
    g_firstWait = first;
    g_againWait = again;
}

NotificationMessageFunction SetNotificationMessageForTesting(NotificationMessageFunction show)
{
    const NotificationMessageFunction old = g_message;
    g_message = show ? show : ShowNotificationError;
    return old;
}

void GetNotificationFilePath(wchar_t* out)
{
    wchar_t folder[MAX_PATH] = {};
    GetUserDataFolder(folder);
    _snwprintf(out, MAX_PATH, L"%s\\notifications-en.txt", folder);
    out[MAX_PATH - 1] = 0;
}

void GetNotificationFileAddress(wchar_t* out, int capacity)
{
    _snwprintf(out, capacity, L"https://%s/components/notifications/quorvel.txt", MakerSiteHost(MakerSite::Versions));
    out[capacity - 1] = 0;
}

bool FetchNotificationsFile()
{
    wchar_t path[MAX_PATH];
    GetNotificationFilePath(path);
    const int64_t polled = ReadSettingInt(L"PushNotifications", L"Polled", 0);
    const int64_t now = NotificationNow();
    if (polled >= 1 && now - polled < kPollSeconds)
        return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    wchar_t address[300];
    GetNotificationFileAddress(address, 300);
    wchar_t temporary[MAX_PATH];
    MakeTempFilePath(temporary);
    const int result = g_download(address, temporary);
    // A failed download is tried again a week later: the attempt counts, only cancelling does not.
    if (result != 1)
        WriteSettingInt(L"PushNotifications", L"Polled", static_cast<int>(now));
    bool ready = false;
    if (result == 0)
        ready = MoveFileExW(temporary, path, MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) != FALSE;
    DeleteFileW(temporary);
    return ready;
}

NotificationThread::NotificationThread(AppMainWindow* frame) : LThread("LPNC"), m_frame(frame)
{}

NotificationThread::~NotificationThread()
{
    Stop();
}

void NotificationThread::Run()
{
    if (Sleep(g_firstWait) == 1)
        return;
    if (!FetchNotificationsFile())
        return;
    wchar_t path[MAX_PATH];
    GetNotificationFilePath(path);
    NotificationEntry* list = nullptr;
    ReadNotificationFile(path, list);
    while (!IsStopRequested()) {
        const NotificationEntry* chosen = nullptr;
        for (const NotificationEntry* entry = list; entry && !chosen; entry = entry->next)
            if (ShouldShowNotification(*entry))
                chosen = entry;
        HWND window = m_frame ? m_frame->Handle() : nullptr;
        if (chosen && window && g_windowReady(window)) {
            if (CopyNotificationEntry(m_current, *chosen))
                PostMessageW(window, WM_COMMAND, kCmdShowNotification, 0);
            break;
        }
        if (Sleep(g_againWait) == 1)
            break;
    }
    FreeNotificationList(list);
}

void NotificationThread::TakeEntry(const NotificationEntry& entry)
{
    CopyNotificationEntry(m_current, entry);
}

void NotificationThread::ShowCurrent()
{
    InfoBarControl* bar = m_frame ? m_frame->MessageBar() : nullptr;
    if (!m_current.id[0] || !bar || !bar->Handle())
        return;
    const NotificationButton& first = m_current.buttons[0];
    const NotificationButton& second = m_current.buttons[1];
    if (first.action == 0)
        bar->Show(m_current.body, nullptr, 0, nullptr, 0, kCmdCloseNotification);
    else
        bar->Show(m_current.body, first.label, kCmdNotificationButton1, second.action != 0 ? second.label : nullptr,
                  second.action != 0 ? kCmdNotificationButton2 : 0, kCmdCloseNotification);
    m_frame->LayoutFrame();
}

void NotificationThread::RunButton(int index)
{
    if (!m_current.IsValid())
        return;
    const NotificationButton& button = m_current.buttons[index];
    HWND owner = m_frame ? m_frame->Handle() : nullptr;
    switch (button.action) {
    case 1:
        // Only pages of the maker's own sites over HTTPS open; anything else in the file is ignored.
        if (IsMakerHttpsAddress(button.data.Text())) {
            OpenWebAddress(button.data.Text());
            MarkNotificationViewed(m_current);
        }
        break;
    case 2:
        if (g_install(owner, button.comp, button.key, button.flag != 0) == 0)
            MarkNotificationViewed(m_current);
        else
            g_message(owner, L"The installer could not be downloaded. Please check your internet connection and "
                             L"firewall settings and try again later.");
        break;
    case 3:
        RemindNotificationLater(m_current);
        break;
    default:
        break;
    }
    m_current.Init();
}

bool NotificationThread::OnCommand(int id)
{
    switch (id) {
    case kCmdShowNotification:
        ShowCurrent();
        return true;
    case kCmdNotificationButton1:
    case kCmdNotificationButton2:
        RunButton(id - kCmdNotificationButton1);
        if (InfoBarControl* bar = m_frame ? m_frame->MessageBar() : nullptr)
            bar->Hide();
        return true;
    case kCmdCloseNotification:
        if (m_current.id[0])
            MarkNotificationViewed(m_current);
        m_current.Init();
        if (InfoBarControl* bar = m_frame ? m_frame->MessageBar() : nullptr)
            bar->Hide();
        return true;
    default:
        return false;
    }
}

void StartNotificationThread(AppMainWindow& frame)
{
    if (g_thread || ReadSettingInt(L"Settings", L"Runs", 0) <= 1)
        return;
    g_thread.reset(new (std::nothrow) NotificationThread(&frame));
    if (g_thread)
        g_thread->Start(-2);
}

void StopNotificationThread(AppMainWindow&)
{
    g_thread.reset();
}

bool HandleNotificationCommand(int id)
{
    return g_thread && g_thread->OnCommand(id);
}

NotificationThread* CurrentNotificationThread()
{
    return g_thread.get();
}
