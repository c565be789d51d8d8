// A wizard page that shows the progress of work run while it is on screen, and is itself the work's
// task context: its stop checks pump the thread's messages through the page, its status lines and
// progress bar are items of the page's own template.
#pragma once

#include "foundation/threads/LMessagePumpTaskContext.h"
#include "ui/dialogs/LPropertyPage.h"

class ProgressWizardPage : public LWizardPage, public LMessagePumpTaskContext {
public:
    using LMessagePumpTaskContext::Wait;
    using LMessagePumpTaskContext::WaitAny;
    // The work, called once from the page's message loop after StartWork.
    using WorkCallback = void (*)(ProgressWizardPage& page, void* data);

    // Item ids of the bar and of the status lines (the third may be 0 for none).
    ProgressWizardPage(int barId, int status0Id, int status1Id, int status2Id);

    // Clears the stop request and starts the work from a zero-interval timer (id 100) on the page.
    virtual void StartWork(WorkCallback work, void* data);
    // Requests the stop.
    virtual void StopWork();

    bool OnCancel() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // LTaskContext.
    void ReportError(const wchar_t* text) override;
    // Lines 0 and 1, and 2 when the page has a third line; other lines change nothing.
    void SetStatusText(const wchar_t* text, int level) override;
    void SetProgress(double fraction) override;
    void BeginMarquee() override;
    void EndMarquee() override;

    static constexpr UINT_PTR kWorkTimer = 100;

protected:
    bool IsWindowAlive() override;
    bool PreTranslateMessage(MSG& message) override;
    void AfterMessage() override;

private:
    int m_barId;
    int m_statusIds[3];
    WorkCallback m_work = nullptr;
    void* m_workData = nullptr;
};
