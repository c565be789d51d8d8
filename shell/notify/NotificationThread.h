// The notification poller "LPNC": a thread of the main frame that fetches the notification file at
// most once a week, takes the first notification that fits this installation, waits until the main
// window is in front and hands it to the window as command 810. Commands 810 to 813 show it in the
// message bar, run its buttons and close it. Downloads and installers go through installable
// functions whose stand-ins send nothing.
#pragma once

#include "foundation/threads/LThread.h"
#include "shell/commands/CommandIds.h"
#include "ui/mainwindow/NotificationEntry.h"

#include <windows.h>

class AppMainWindow;

class NotificationThread : public LThread {
public:
    explicit NotificationThread(AppMainWindow* frame);
    ~NotificationThread() override;

    void Run() override;
    // Commands 810 to 813; false for any other.
    bool OnCommand(int id);
    // The entry handed to the window (empty id when none).
    const NotificationEntry& Current() const { return m_current; }
    // What the window is told: command 810 as posted by the thread (tests call it directly).
    void TakeEntry(const NotificationEntry& entry);

private:
    void RunButton(int index);
    void ShowCurrent();

    AppMainWindow* m_frame;
    NotificationEntry m_current;
};

// The notification file "notifications-en.txt" in the user's data folder.
void GetNotificationFilePath(wchar_t* out);
// The address of the file on the version server (HTTPS).
void GetNotificationFileAddress(wchar_t* out, int capacity);
// Uses the file when "PushNotifications" "Polled" lies less than 7 days back (true when it exists);
// otherwise downloads it (writing "Polled" unless cancelled) and moves it into place. True when a
// file is ready.
bool FetchNotificationsFile();

// Downloads an address into a file: 0 done, 1 cancelled, 2 failed. The stand-in sends nothing (2).
using NotificationDownloadFunction = int (*)(const wchar_t* address, const wchar_t* path);
NotificationDownloadFunction SetNotificationDownloadFunction(NotificationDownloadFunction download);
// Downloads and runs the installer "comp" of the product "key" (ferro: the product's key may stand
// under the older root too) in the window "Downloading Installer", then starts the installed program:
// 0 done, 1 cancelled, 2 failed. The stand-in downloads nothing (2).
using NotificationInstallFunction = int (*)(HWND owner, const wchar_t* comp, const wchar_t* key, bool ferro);
NotificationInstallFunction SetNotificationInstallFunction(NotificationInstallFunction install);
// Whether the main window may be interrupted now (it exists, is enabled and in front); null restores.
using NotificationWindowReady = bool (*)(HWND window);
NotificationWindowReady SetNotificationWindowReadyForTesting(NotificationWindowReady ready);
// The waits of the thread: before the first fetch (5 minutes) and between walks (1 minute).
void SetNotificationWaitsForTesting(DWORD first, DWORD again);
// The message shown when an installer cannot be had; null restores the message dialog.
using NotificationMessageFunction = void (*)(HWND owner, const wchar_t* text);
NotificationMessageFunction SetNotificationMessageForTesting(NotificationMessageFunction show);

// The frame's notification thread: started when "Settings" "Runs" is above 1, at the lowest priority.
void StartNotificationThread(AppMainWindow& frame);
void StopNotificationThread(AppMainWindow& frame);
bool HandleNotificationCommand(int id);
// The frame's thread, or null.
NotificationThread* CurrentNotificationThread();
