// The progress window that long work started from the interface runs under. The work (RunTask) runs
// on the user-interface thread inside Run while a small modeless window over the disabled owner shows
// two status lines, a progress bar and Cancel. The dialog is the work's task context: every stop
// check, sleep and wait pumps the thread's messages, so the window repaints and Cancel turns into a
// stop request at once. Progress is mirrored on the taskbar button of the top-level window.
#pragma once

#include "foundation/threads/LMessagePumpTaskContext.h"
#include "graphics/LFont.h"
#include "ui/window/LDialog.h"

class TaskbarProgress;

// Child item ids of the progress window.
constexpr int kProgressIcon = 100;
constexpr int kProgressStatus0 = 101;
constexpr int kProgressStatus1 = 102;
constexpr int kProgressBar = 103;
constexpr int kProgressPercent = 104;
constexpr int kProgressTimeLeft = 105;
constexpr int kProgressSeparator = 106;
constexpr int kProgressFooter = 107;

class ProgressTaskDialog : public LDialog, public LMessagePumpTaskContext {
public:
    using LMessagePumpTaskContext::Wait;
    using LMessagePumpTaskContext::WaitAny;

    // Loads the program's icon 1 at 32 x 32 and initialises COM for the object; stop requested.
    explicit ProgressTaskDialog(const wchar_t* title);
    ~ProgressTaskDialog() override;

    // The download form: title "Download install-on-demand" and the holder's icon, which is taken
    // over (the holder is left empty).
    void InitForDownload(HICON& icon);

    // Begin, the task body, End; false without running the task when the window cannot be made.
    bool Run(HWND owner);
    // Shows the window over the owner (disabled); false when the window exists already or cannot be
    // created (the owner is then left as it was).
    bool Begin(HWND owner);
    // Enables, activates and focuses the owner, then destroys the window. When the window has gone
    // already, the owner that Begin disabled is still enabled again.
    void End(HWND owner);

    // The task body.
    virtual bool RunTask() = 0;

    // LWindow.
    void OnInitDialog() override;
    void OnDestroy() override;
    // Requests the stop and keeps the window open until the task body returns.
    bool OnCancel() override;
    // Destroys the window.
    void Cancel() override;
    void End(INT_PTR result) override;

    // LTaskContext.
    void ReportError(const wchar_t* text) override;
    // Level 0 and 1 set the two status lines; other levels change nothing.
    void SetStatusText(const wchar_t* text, int level) override;
    // The bar shows fraction x 100, truncated; above 98 it is first set one higher so that it shows
    // the value at once instead of animating towards it.
    void SetProgress(double fraction) override;
    void BeginMarquee() override;
    void EndMarquee() override;

    const wchar_t* Title() const { return m_title; }
    HICON Icon() const { return m_icon; }
    // Adds the row for a percentage and a time-remaining text under the bar (before Begin).
    void SetShowPercentRow(bool show) { m_showPercentRow = show; }

protected:
    bool IsWindowAlive() override;
    bool PreTranslateMessage(MSG& message) override;
    void AfterMessage() override;

private:
    void MakeLayout();

    const wchar_t* m_title;
    HICON m_icon = nullptr;
    LFont m_normalFont;
    LFont m_boldFont;
    bool m_showPercentRow = false;
    bool m_comInitialised = false;
    HWND m_topLevel = nullptr;
    HWND m_disabledOwner = nullptr; // the owner Begin disabled, until End enables it
    TaskbarProgress* m_taskbar = nullptr;
};

// Turns the marquee of a progress bar on (PBS_MARQUEE added, 100 ms steps) or off (the style removed).
void SetProgressBarMarquee(HWND bar, bool on);

// The clip-art index loader a higher layer installs: loads the index for the request under the task
// context and answers 0 done, 1 cancelled, 2 failed.
struct ClipartLoadRequest;
using ClipartIndexLoader = int (*)(LTaskContext& context, ClipartLoadRequest* request);
void SetClipartIndexLoader(ClipartIndexLoader loader);

// Loads the clip-art index under a progress window titled "Loading Images..." over the owner; the
// loader's result, or 2 when no loader ran.
int LoadImagesProgressDialog(HWND owner, ClipartLoadRequest* request);
