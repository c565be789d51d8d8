#include "ui/dialogs/ProgressWizardPage.h"

#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/ProgressTaskDialog.h"

#include <commctrl.h>

ProgressWizardPage::ProgressWizardPage(int barId, int status0Id, int status1Id, int status2Id)
        : m_barId(barId), m_statusIds{status0Id, status1Id, status2Id}
{}

void ProgressWizardPage::StartWork(WorkCallback work, void* data)
{
    m_work = work;
    m_workData = data;
    ClearStopRequest();
    if (m_window)
        SetTimer(m_window, kWorkTimer, 0, nullptr);
}

void ProgressWizardPage::StopWork()
{
    RequestStop();
}

bool ProgressWizardPage::OnCancel()
{
    RequestStop();
    return true;
}

INT_PTR ProgressWizardPage::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == kWorkTimer) {
        // One run per start: the zero-interval timer would fire again while the work pumps messages.
        KillTimer(m_window, kWorkTimer);
        if (WorkCallback work = m_work) {
            m_work = nullptr;
            work(*this, m_workData);
        }
        return 1;
    }
    return LWizardPage::HandleMessage(message, wparam, lparam);
}

bool ProgressWizardPage::IsWindowAlive()
{
    return m_window && IsWindow(m_window);
}

bool ProgressWizardPage::PreTranslateMessage(MSG& message)
{
    return m_window && IsDialogMessageW(m_window, &message);
}

void ProgressWizardPage::AfterMessage()
{
    DeleteDeferredObjects();
}

void ProgressWizardPage::ReportError(const wchar_t* text)
{
    if (HWND bar = Item(m_barId))
        SendMessageW(bar, PBM_SETSTATE, PBST_ERROR, 0);
    ShowErrorMessage(m_window, text ? text : L"", L"Error");
}

void ProgressWizardPage::SetStatusText(const wchar_t* text, int level)
{
    if (level < 0 || level > 2 || !m_statusIds[level])
        return;
    SetItemText(m_statusIds[level], text);
}

void ProgressWizardPage::SetProgress(double fraction)
{
    if (HWND bar = Item(m_barId))
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(fraction * 100.0)), 0);
}

void ProgressWizardPage::BeginMarquee()
{
    SetProgressBarMarquee(Item(m_barId), true);
}

void ProgressWizardPage::EndMarquee()
{
    SetProgressBarMarquee(Item(m_barId), false);
}
