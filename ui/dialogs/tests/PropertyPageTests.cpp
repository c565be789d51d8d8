#include "testsupport/DialogFixture.h"
#include "ui/dialogs/LPropertyPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using uitest::Pump;

namespace {

class TestWizardPage : public LWizardPage {
public:
    bool okAnswer = true;
    int okCount = 0;
    int activeCount = 0;
    std::function<void(TestWizardPage&)> onActive;

    bool OnOK() override
    {
        ++okCount;
        return okAnswer;
    }
    void OnSetActive() override
    {
        ++activeCount;
        if (onActive)
            PostMessageW(Handle(), WM_APP + 50, 0, 0); // runs after the sheet's buttons are set
    }
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_APP + 50 && onActive) {
            onActive(*this);
            return 1;
        }
        return LWizardPage::HandleMessage(message, wparam, lparam);
    }
};

std::vector<MSG> g_sheetMessages;

INT_PTR CALLBACK FakeSheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_USER && message < WM_APP)
        g_sheetMessages.push_back({window, message, wparam, lparam});
    return message == WM_INITDIALOG;
}

// A page created from its PROPSHEETPAGE as the child of a plain dialog that stands in for the sheet
// and records the sheet messages it receives.
template <typename Page>
struct PageOnFakeSheet {
    LDialogTemplate sheetTemplate;
    HWND sheet = nullptr;
    Page page;
    HWND handle = nullptr;

    PageOnFakeSheet()
    {
        g_sheetMessages.clear();
        sheetTemplate.BuildInCharacters(WS_POPUP | WS_CAPTION, 0, 100.0f, 30.0f, L"Sheet", false);
        sheet = sheetTemplate.CreateModeless(nullptr, FakeSheetProc, 0);
        page.InitInMemory(L"Title", L"Subtitle");
        handle = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), page.Page().pResource, sheet,
                                            LPropertyPage::PageDialogProc, reinterpret_cast<LPARAM>(&page.Page()));
        Pump();
        g_sheetMessages.clear();
    }
    ~PageOnFakeSheet()
    {
        DestroyWindow(sheet);
        Pump();
    }
    LONG_PTR MessageResult() const { return GetWindowLongPtrW(handle, DWLP_MSGRESULT); }
};

// The page's own answer (SendMessage would answer the message result instead).
INT_PTR Notify(LWindow& page, HWND from, UINT code)
{
    NMHDR header = {from, 0, code};
    return page.HandleMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

} // namespace

TEST(WizardPages, InMemoryPageRecordAndBinding)
{
    PageOnFakeSheet<TestWizardPage> f;
    const PROPSHEETPAGEW& record = f.page.Page();
    EXPECT_EQ(record.dwSize, sizeof(PROPSHEETPAGEW));
    EXPECT_EQ(record.dwFlags, static_cast<DWORD>(PSP_DLGINDIRECT | PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE));
    EXPECT_EQ(record.lParam, reinterpret_cast<LPARAM>(&f.page));
    EXPECT_EQ(f.page.WizardButtons(), static_cast<uint32_t>(PSWIZB_BACK | PSWIZB_NEXT));
    EXPECT_FALSE(f.page.HasHelp());
    ASSERT_NE(f.handle, nullptr);
    EXPECT_EQ(f.page.Handle(), f.handle);
    EXPECT_EQ(LWindow::FromHandle(f.handle), &f.page);
    const DLGTEMPLATE* t = record.pResource;
    EXPECT_EQ(t->style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CAPTION | DS_3DLOOK | DS_SETFONT));
    EXPECT_EQ(t->dwExtendedStyle, static_cast<DWORD>(WS_EX_CONTROLPARENT));
    EXPECT_EQ(t->cx, 380);
    EXPECT_EQ(t->cy, 208);
    // Wizard pages keep the system colours: the dark look's records are gone after initialisation.
    EXPECT_FALSE(f.page.IsSkinned());
    EXPECT_TRUE(f.page.Messages().IsEmpty());
}

TEST(WizardPages, NotificationsAnswerThroughTheMessageResult)
{
    PageOnFakeSheet<TestWizardPage> f;
    struct Case {
        UINT code;
        bool ok;
        LONG_PTR expected;
    };
    const Case cases[] = {
            {static_cast<UINT>(PSN_WIZNEXT), true, 0},
            {static_cast<UINT>(PSN_WIZNEXT), false, -1}, // the page stays
            {static_cast<UINT>(PSN_WIZFINISH), true, 0},
            {static_cast<UINT>(PSN_WIZFINISH), false, -1},
    };
    for (const Case& c : cases) {
        f.page.okAnswer = c.ok;
        EXPECT_EQ(Notify(f.page, f.sheet, c.code), 1);
        EXPECT_EQ(f.MessageResult(), c.expected) << c.code << " " << c.ok;
    }
    EXPECT_EQ(f.page.okCount, 4);

    // From another window the notification is not the sheet's.
    HWND stranger = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    Notify(f.page, stranger, static_cast<UINT>(PSN_WIZNEXT));
    EXPECT_EQ(f.page.okCount, 4);
    DestroyWindow(stranger);

    // Activation posts the page's buttons to the sheet and calls the page.
    f.page.SetWizardButtons(PSWIZB_FINISH);
    EXPECT_EQ(Notify(f.page, f.sheet, static_cast<UINT>(PSN_SETACTIVE)), 1);
    EXPECT_EQ(f.MessageResult(), 0);
    EXPECT_EQ(f.page.activeCount, 1);
    Pump();
    ASSERT_EQ(g_sheetMessages.size(), 1u);
    EXPECT_EQ(g_sheetMessages[0].message, static_cast<UINT>(PSM_SETWIZBUTTONS));
    EXPECT_EQ(g_sheetMessages[0].lParam, PSWIZB_FINISH);

    // Without help WM_HELP is swallowed.
    HELPINFO help = {sizeof(help)};
    EXPECT_EQ(f.page.HandleMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), 1);
}

TEST(WizardPages, ButtonHelpersAreMaskedByThePageButtonsAndEndPressesCancel)
{
    PageOnFakeSheet<TestWizardPage> f;
    f.page.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    f.page.SetWizardNextEnabled(true);
    f.page.SetWizardNextEnabled(false);
    f.page.SetWizardButtonsEnabled(false);
    f.page.SetWizardFinishOnly();
    f.page.PressNext();
    f.page.End(1);
    Pump();
    const std::vector<std::pair<UINT, LPARAM>> expected = {
            {PSM_SETWIZBUTTONS, PSWIZB_BACK | PSWIZB_FINISH},
            {PSM_SETWIZBUTTONS, PSWIZB_BACK},
            {PSM_SETWIZBUTTONS, PSWIZB_FINISH},
            {WM_USER + 132, 0}, // Back disabled
            {PSM_SETWIZBUTTONS, PSWIZB_FINISH},
            {PSM_PRESSBUTTON, 0},
            {PSM_PRESSBUTTON, 0},
    };
    ASSERT_EQ(g_sheetMessages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_sheetMessages[i].message, expected[i].first) << i;
        EXPECT_EQ(g_sheetMessages[i].lParam, expected[i].second) << i;
    }
    EXPECT_EQ(g_sheetMessages[5].wParam, static_cast<WPARAM>(PSBTN_NEXT));
    EXPECT_EQ(g_sheetMessages[6].wParam, static_cast<WPARAM>(PSBTN_CANCEL));
}

namespace {

class TestPropertyPage : public LPropertyPage {
public:
    bool okAnswer = true;
    bool cancelAnswer = true;
    int killCount = 0;
    bool OnOK() override { return okAnswer; }
    bool OnCancel() override { return cancelAnswer; }
    void OnKillActive() override { ++killCount; }
    void InitInMemory(const wchar_t*, const wchar_t*)
    {
        m_template.BuildInCharacters(WS_CHILD | WS_VISIBLE, 0, 40.0f, 10.0f, nullptr, false);
        InitBase();
        m_page.pResource = static_cast<const DLGTEMPLATE*>(GlobalLock(m_template.Handle()));
    }
    ~TestPropertyPage() override { GlobalUnlock(m_template.Handle()); }

private:
    LDialogTemplate m_template;
};

} // namespace

TEST(PropertyPages, ApplyCancelAndTheSheetsButtons)
{
    PageOnFakeSheet<TestPropertyPage> f;
    struct Case {
        UINT code;
        bool answer;
        LONG_PTR expected;
    };
    const Case cases[] = {
            {static_cast<UINT>(PSN_APPLY), true, PSNRET_NOERROR},
            {static_cast<UINT>(PSN_APPLY), false, PSNRET_INVALID_NOCHANGEPAGE},
            {static_cast<UINT>(PSN_QUERYCANCEL), true, FALSE},
            {static_cast<UINT>(PSN_QUERYCANCEL), false, TRUE}, // the sheet stays open
    };
    for (const Case& c : cases) {
        f.page.okAnswer = f.page.cancelAnswer = c.answer;
        EXPECT_EQ(Notify(f.page, f.sheet, c.code), 1);
        EXPECT_EQ(f.MessageResult(), c.expected) << c.code << " " << c.answer;
    }
    Notify(f.page, f.sheet, static_cast<UINT>(PSN_KILLACTIVE));
    EXPECT_EQ(f.page.killCount, 1);

    // OK and Cancel commands belong to the sheet: the page neither ends nor asks.
    f.page.okAnswer = false;
    EXPECT_EQ(f.page.HandleMessage(WM_COMMAND, IDOK, 0), 1);
    EXPECT_EQ(f.page.HandleMessage(WM_COMMAND, IDCANCEL, 0), 1);
    EXPECT_TRUE(IsWindow(f.handle));

    // Notifications the page does not answer reach its handler records once.
    static int recordCalls;
    recordCalls = 0;
    f.page.Messages().AddSimple(WM_NOTIFY, [](LWindow*, const LMessageParams*, LHandlerData*) -> INT_PTR {
        ++recordCalls;
        return 0;
    });
    Notify(f.page, f.handle, NM_CLICK);
    EXPECT_EQ(recordCalls, 1);

    // Disabling the page disables the sheet.
    EnableWindow(f.handle, FALSE);
    EXPECT_FALSE(IsWindowEnabled(f.sheet));
    EnableWindow(f.handle, TRUE);
    EXPECT_TRUE(IsWindowEnabled(f.sheet));
}

TEST(Wizards, RunsSinglePageWithFinishOnlyAndKeepsAPageWhileOkRefuses)
{
    TestWizardPage page;
    LWizardPageRecords records;
    ASSERT_TRUE(AddWizardPage(records, page, L"Header", L"Subtitle"));
    ASSERT_EQ(records.count, 1);
    bool nextVisible = true;
    bool finishVisible = false;
    int presses = 0;
    page.okAnswer = false;
    page.onActive = [&](TestWizardPage& p) {
        HWND sheet = GetParent(p.Handle());
        nextVisible = IsWindowVisible(GetDlgItem(sheet, 0x3024)) && IsWindowEnabled(GetDlgItem(sheet, 0x3024));
        finishVisible = IsWindowVisible(GetDlgItem(sheet, 0x3025)) && IsWindowEnabled(GetDlgItem(sheet, 0x3025));
        p.PressFinish(); // refused: the page stays
        PostMessageW(p.Handle(), WM_APP + 50, 0, 0);
    };
    // The second round finds the page still there, lets OK through and finishes.
    auto first = page.onActive;
    page.onActive = [&](TestWizardPage& p) {
        if (++presses == 1) {
            first(p);
        } else {
            EXPECT_EQ(p.okCount, 1);
            EXPECT_TRUE(IsWindow(GetParent(p.Handle()))); // the refused finish kept the sheet
            p.okAnswer = true;
            p.PressFinish();
        }
    };
    EXPECT_TRUE(RunWizard(nullptr, records.pages, records.count, nullptr));
    EXPECT_EQ(page.WizardButtons(), static_cast<uint32_t>(PSWIZB_FINISH));
    EXPECT_FALSE(nextVisible);
    EXPECT_TRUE(finishVisible);
    EXPECT_EQ(page.okCount, 2);
}

TEST(Wizards, FirstPageShowsNextAndTheLastFinishWithBack)
{
    TestWizardPage one, two;
    LWizardPageRecords records;
    ASSERT_TRUE(AddWizardPage(records, one, L"One", L""));
    ASSERT_TRUE(AddWizardPageFromTemplate(records, two, L"Two", L"", 200, 100));
    one.onActive = [](TestWizardPage& p) { p.PressNext(); };
    bool backEnabled = false;
    two.onActive = [&](TestWizardPage& p) {
        backEnabled = IsWindowEnabled(GetDlgItem(GetParent(p.Handle()), 0x3023)) != FALSE;
        p.End(1); // presses Cancel
    };
    EXPECT_FALSE(RunWizard(nullptr, records.pages, records.count, L"Caption"));
    EXPECT_EQ(one.WizardButtons(), static_cast<uint32_t>(PSWIZB_NEXT));
    EXPECT_EQ(two.WizardButtons(), static_cast<uint32_t>(PSWIZB_FINISH | PSWIZB_BACK));
    EXPECT_EQ(one.okCount, 1);
    EXPECT_EQ(two.activeCount, 1);
    EXPECT_TRUE(backEnabled);
}
