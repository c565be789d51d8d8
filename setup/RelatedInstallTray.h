// The background process "-installrelated <mask>": a hidden window "Related Install Tray" with an
// icon in the notification area, and the thread "RlIn" that installs the selected related programs
// (setup/RelatedPrograms.h) one after another, reminds the user with balloons once some are installed,
// and then lists them in "Optional Programs and Extras" so they can be started.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/window/LDialog.h"

class LTaskContext;

constexpr const wchar_t* kRelatedTrayClass = L"RelatedInstallTrayWindow";
constexpr const wchar_t* kRelatedTrayTitle = L"Related Install Tray";
constexpr UINT kRelatedTrayIconId = 24;
constexpr UINT kRelatedTrayCallbackMessage = 32871;
// Commands of the icon's menu.
constexpr UINT kRelatedTrayOpenCommand = 1;
constexpr UINT kRelatedTrayExitCommand = 2;
constexpr const wchar_t* kRelatedReminderText =
        L"Your related programs and extras have been installed and are ready to try. Click here.";

// Waits through the task for the open event, first 600,000 ms, then twice as long each time up to
// 4,800,000 ms, then 5,400,000 ms; after each time-out remind(data) shows the reminder. After the
// reminder that follows the last wait the waiting ends. 0 when it ended (opened or reminded for the
// last time), 1 when the task was stopped.
int WaitWithReminders(LTaskContext& task, HANDLE openEvent, void (*remind)(void* data), void* data);

// The process mode for the mask (nothing for 0): marks the mask's rows selected, shows the tray icon,
// runs the installing thread and the window's message loop, and returns once the window has closed.
void RunRelatedInstallTray(uint32_t mask);

// Divides the reminder waits (tests; 1 restores them). Returns the divisor used before.
DWORD SetRelatedReminderDivisorForTesting(DWORD divisor);

// The list of the installed programs: each row's name (bold) and description, a click on a row starts
// that program (RunCompanionProgram with a task that cannot be stopped) under the wait cursor, "Launch
// All" (more than one row) starts them all, "Close" ends the list.
constexpr int kDoneTextItem = 101;
constexpr int kDoneRowNameItem = 200;
constexpr int kDoneRowDescriptionItem = 220;
constexpr int kDoneLaunchAllItem = 301;

class RelatedProgramsDoneDialog : public LDialog {
public:
    // rows: table rows of the installed programs (at most 32).
    RelatedProgramsDoneDialog(const int* rows, int count);
    ~RelatedProgramsDoneDialog() override;
    RelatedProgramsDoneDialog(const RelatedProgramsDoneDialog&) = delete;
    RelatedProgramsDoneDialog& operator=(const RelatedProgramsDoneDialog&) = delete;

    bool Run(HWND owner);
    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void Launch(int k);

    int m_rows[32] = {};
    int m_count = 0;
    HFONT m_nameFont = nullptr;
};
