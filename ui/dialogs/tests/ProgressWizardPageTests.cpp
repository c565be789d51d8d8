#include "ui/dialogs/ProgressWizardPage.h"

#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <prsht.h>

namespace {

constexpr int kBar = 120;
constexpr int kLine0 = 121;
constexpr int kLine1 = 122;

uitest::DialogTemplate PageTemplate()
{
    uitest::DialogTemplate t(8, L"Installing");
    t.Add({kBar, PROGRESS_CLASSW, 0, L"", 7, 40, 200, 10});
    t.Add({kLine0, L"Static", 0, L"", 7, 7, 200, 10});
    t.Add({kLine1, L"Static", 0, L"", 7, 20, 200, 10});
    return t;
}

struct WorkRecord {
    int runs = 0;
    bool stoppedBeforeCancel = true;
    bool stoppedAfterCancel = false;
    LWaitResult sleep = LWaitDone;
};

TEST(ProgressWizardPageTest, WorkRunsOnceFromTheTimerAndSeesCancel)
{
    uitest::InitControls();
    ProgressWizardPage page(kBar, kLine0, kLine1, 0);
    uitest::DialogTemplate t = PageTemplate();
    HWND window = uitest::CreateDemo(page, t);
    ASSERT_NE(window, nullptr);
    WorkRecord record;
    page.StartWork(
            [](ProgressWizardPage& p, void* data) {
                auto* r = static_cast<WorkRecord*>(data);
                ++r->runs;
                r->stoppedBeforeCancel = p.IsStopRequested();
                p.SetStatusText(L"Copying", 0);
                p.SetStatusText(L"file.dat", 1);
                p.SetStatusText(L"nowhere", 2); // the page has no third line
                p.SetProgress(0.995);
                // The sheet's Cancel asks the page through PSN_QUERYCANCEL.
                static NMHDR query;
                query = {GetParent(p.Handle()), 0, static_cast<UINT>(PSN_QUERYCANCEL)};
                PostMessageW(p.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&query));
                r->sleep = p.Sleep(10000);
                r->stoppedAfterCancel = p.IsStopRequested();
            },
            &record);
    const DWORD start = GetTickCount();
    for (int i = 0; i < 20 && record.runs == 0; ++i) {
        uitest::Pump();
        ::Sleep(10);
    }
    uitest::Pump();
    EXPECT_EQ(record.runs, 1);
    EXPECT_FALSE(record.stoppedBeforeCancel);
    EXPECT_EQ(record.sleep, LWaitStopped);
    EXPECT_TRUE(record.stoppedAfterCancel);
    EXPECT_LT(GetTickCount() - start, 5000u);
    if (IsWindow(window)) {
        wchar_t text[32];
        GetDlgItemTextW(window, kLine0, text, 32);
        EXPECT_STREQ(text, L"Copying");
        GetDlgItemTextW(window, kLine1, text, 32);
        EXPECT_STREQ(text, L"file.dat");
        EXPECT_EQ(SendDlgItemMessageW(window, kBar, PBM_GETPOS, 0, 0), 99);
        DestroyWindow(window);
    }
}

} // namespace
