// The related programs offered as optional extras: the offer page driven by posted clicks, the
// foreground installation with its failure questions, and the start of the background process.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/settings/LSettings.h"
#include "setup/ComponentInstall.h"
#include "setup/InstallModes.h"
#include "setup/InstallerRun.h"
#include "setup/OptionalProgramsWizard.h"
#include "setup/RelatedInstallTray.h"
#include "setup/RelatedPrograms.h"
#include "setup/tests/InstallSession.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/SettingsTestRoot.h"

namespace {

// Product names of this run, so that nothing the machine has installed counts.
std::wstring ProductName(const wchar_t* stem)
{
    return std::wstring(L"QvRelated") + stem + std::to_wstring(GetCurrentProcessId());
}

void MarkInstalled(const std::wstring& product)
{
    WriteRegistryString(HKEY_CURRENT_USER, (L"Software\\Qib Software\\" + product + L"\\Settings").c_str(),
                        L"InstallDate", L"1");
}

void RemoveProduct(const std::wstring& product)
{
    SHDeleteKeyW(HKEY_CURRENT_USER, (L"Software\\Qib Software\\" + product).c_str());
}

// A table of rows named after this run; rows listed in installed are marked installed.
class RelatedTable {
public:
    RelatedTable(std::vector<const wchar_t*> stems, std::vector<int> installed = {})
    {
        for (const wchar_t* stem : stems)
            m_products.push_back(ProductName(stem));
        for (size_t i = 0; i < stems.size(); ++i) {
            m_installers.push_back(std::wstring(L"qvrel") + stems[i] + L"setup");
            m_pages.push_back(std::wstring(i % 2 ? L"+" : L"") + L"page" + stems[i]);
        }
        for (size_t i = 0; i < stems.size(); ++i)
            m_rows.push_back({stems[i], m_installers[i].c_str(), m_products[i].c_str(), L"InstallDate",
                              m_pages[i].c_str(), false, L"A program of the test table."});
        for (int row : installed)
            MarkInstalled(m_products[row]);
        SetRelatedProgramTableForTesting(m_rows.data(), static_cast<int>(m_rows.size()));
    }
    ~RelatedTable()
    {
        SetRelatedProgramTableForTesting(nullptr, 0);
        for (const std::wstring& product : m_products)
            RemoveProduct(product);
    }
    const std::wstring& Product(int row) const { return m_products[row]; }

private:
    std::vector<std::wstring> m_products, m_installers, m_pages;
    std::vector<RelatedProduct> m_rows;
};

// The offer page as a child of a plain window standing in for the wizard frame.
class OfferPage {
public:
    explicit OfferPage(bool inSetup) : page(inSetup)
    {
        uitest::InitControls();
        host = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ok = page.InitPage(kOptionalProgramsTitle, L"Optional useful programs and utilities") &&
             CreateDialogIndirectParamW(GetModuleHandleW(nullptr), page.Page().pResource, host,
                                        LPropertyPage::PageDialogProc,
                                        reinterpret_cast<LPARAM>(&page.Page())) != nullptr;
    }
    ~OfferPage()
    {
        DestroyWindow(host);
        uitest::Pump();
    }
    HWND Window() const { return page.Handle(); }
    bool Ticked(int k) const
    {
        return SendDlgItemMessageW(Window(), kOptionalRowCheckItem + k, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // A click on the page's background inside row k's area, right of its description.
    void ClickRow(int k)
    {
        RECT point = {296, 57 + 37 * k + 4, 0, 0};
        MapDialogRect(Window(), &point);
        PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.left, point.top));
        PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(point.left, point.top));
        uitest::Pump();
    }
    void ClickItem(int id)
    {
        PostMessageW(GetDlgItem(Window(), id), BM_CLICK, 0, 0);
        uitest::Pump();
    }
    // The sheet's notification to the page (Next, Cancel).
    LONG_PTR Notify(int code)
    {
        NMHDR header = {host, 0, static_cast<UINT>(code)};
        SendMessageW(Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        return GetWindowLongPtrW(Window(), DWLP_MSGRESULT);
    }

    OptionalProgramsDialog page;
    HWND host = nullptr;
    bool ok = false;
};

class OptionalProgramsPageTest : public SettingsTestRoot {};

TEST_F(OptionalProgramsPageTest, OneRowHidesSelectAllAndReadsSkip)
{
    struct Case {
        std::vector<const wchar_t*> stems;
        std::vector<int> installed;
        int shown;
        const wchar_t* skip;
    };
    const Case cases[] = {
            {{L"A", L"B"}, {0}, 1, L"Skip"},
            {{L"A", L"B", L"C"}, {}, 3, L"Skip All"},
            {{L"A", L"B", L"C", L"D", L"E", L"F"}, {2}, 4, L"Skip All"}, // at most four rows
    };
    for (const Case& c : cases) {
        RelatedTable table(c.stems, c.installed);
        OfferPage offer(true);
        ASSERT_TRUE(offer.ok);
        EXPECT_EQ(c.shown, offer.page.ShownRows());
        EXPECT_STREQ(c.skip, offer.page.SkipText());
        const LONG style = GetWindowLongW(GetDlgItem(offer.Window(), kOptionalSelectAllItem), GWL_STYLE);
        EXPECT_EQ(c.shown > 1, (style & WS_VISIBLE) != 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(k < c.shown, GetDlgItem(offer.Window(), kOptionalRowCheckItem + k) != nullptr) << k;
        wchar_t text[64];
        GetDlgItemTextW(offer.Window(), kOptionalRowMakerItem, text, 64);
        EXPECT_STREQ(L"by Qib Software", text);
        // Names in bold, a step larger than the page's text.
        LOGFONTW name = {}, page = {};
        GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(offer.Window(), kOptionalRowNameItem, WM_GETFONT, 0, 0)),
                   sizeof(name), &name);
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(offer.Window(), WM_GETFONT, 0, 0)), sizeof(page), &page);
        EXPECT_EQ(FW_BOLD, name.lfWeight);
        EXPECT_GT(abs(name.lfHeight), abs(page.lfHeight));
        // An installed row is never offered; the rows keep table order.
        for (int k = 0; k < c.shown; ++k)
            for (int installed : c.installed)
                EXPECT_NE(installed, offer.page.TableRow(k));
        EXPECT_EQ(c.shown, CountOptionalProgramOffers());
    }
    // Outside setup the secondary button stays the wizard's own.
    RelatedTable table({L"A"});
    OfferPage menu(false);
    ASSERT_TRUE(menu.ok);
    EXPECT_EQ(nullptr, menu.page.SkipText());
}

TEST_F(OptionalProgramsPageTest, NextRecordsTheTickedRowsAndSkipPostpones)
{
    RelatedTable table({L"A", L"B", L"C", L"D"}, {1});
    OfferPage offer(false);
    ASSERT_TRUE(offer.ok);
    ASSERT_EQ(3, offer.page.ShownRows()); // table rows 0, 2, 3
    EXPECT_FALSE(offer.page.AnyTicked());

    offer.ClickRow(1);
    offer.ClickRow(2);
    offer.ClickRow(2); // a second click unticks
    EXPECT_TRUE(offer.Ticked(1));
    EXPECT_FALSE(offer.Ticked(2));
    EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageW(offer.Window(), kOptionalSelectAllItem, BM_GETCHECK, 0, 0));
    EXPECT_EQ(0, offer.Notify(PSN_WIZNEXT));
    EXPECT_EQ(1u << 2, RelatedProgramSelection());
    EXPECT_EQ(-1, ReadRelatedRuns());
    EXPECT_EQ(kRelatedRowShown | kRelatedRowSelected, RelatedProgramState(2));
    EXPECT_EQ(kRelatedRowShown, RelatedProgramState(0));

    // "Select all" ticks every row and is ticked once they all are.
    offer.ClickItem(kOptionalSelectAllItem);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(offer.Ticked(k)) << k;
    offer.Notify(PSN_WIZNEXT);
    EXPECT_EQ(0xDu, RelatedProgramSelection());

    // Skip (the sheet's Cancel, also Escape) clears every row and asks again later.
    EXPECT_EQ(FALSE, offer.Notify(PSN_QUERYCANCEL));
    EXPECT_FALSE(offer.page.AnyTicked());
    EXPECT_EQ(0u, RelatedProgramSelection());
    EXPECT_EQ(0, ReadRelatedRuns());
    EXPECT_EQ(kRelatedRowShown, RelatedProgramState(2));
}

std::vector<std::wstring>* g_events = nullptr;

bool RecordTryAgain(HWND, const wchar_t* text, const wchar_t* title)
{
    g_events->push_back(std::wstring(L"ask|") + title + L"|" + text);
    return true;
}

void RecordWarning(HWND, const wchar_t* text, const wchar_t* title)
{
    g_events->push_back(std::wstring(L"warn|") + title + L"|" + text);
}

void RecordAddress(const wchar_t* address)
{
    g_events->push_back(std::wstring(L"open|") + address);
}

class RelatedInstallTest : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        g_events = &m_events;
        const RelatedInstallPrompts prompts = {RecordTryAgain, RecordWarning};
        m_prompts = SetRelatedInstallPromptsForTesting(&prompts);
        const ComponentInstallPrompts browser = {RecordAddress, nullptr};
        m_browser = SetComponentInstallPromptsForTesting(&browser);
        WriteSettingString(L"Services", L"SecondWebHost", L"second.example");
    }
    void TearDown() override
    {
        SetRelatedInstallPromptsForTesting(&m_prompts);
        SetComponentInstallPromptsForTesting(&m_browser);
        g_events = nullptr;
        InstallSessionTest::TearDown();
    }

    std::vector<std::wstring> m_events;
    RelatedInstallPrompts m_prompts = {};
    ComponentInstallPrompts m_browser = {};
};

TEST_F(RelatedInstallTest, FailuresAskOnceEachAndOpenOnlyOnePage)
{
    // Row A installs; B (page "pageB" on the second site) and D fail on both hosts, twice each.
    RelatedTable table({L"A", L"B", L"C", L"D"});
    Serve("good", L"components\\qvrelAsetup.exe", TestInstallerPath(L"good"));
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_PROGRAM", table.Product(0).c_str());
    RecordingTaskContext task;
    EXPECT_EQ(1, InstallRelatedProgramsInForeground(task, nullptr, 0xB)); // rows 0, 1, 3
    EXPECT_TRUE(IsProductInstalled(table.Product(0).c_str(), true));
    EXPECT_NE(std::string::npos, InstallerLog().find(" -LQUIET -instby rpQuorvel|LQUIET=1"));

    const std::wstring failed = L"Automatic download of the install-on-demand component \"%s\" failed.\r\nThis might "
                                L"be caused by your firewall being set to block automatic connections.";
    auto text = [&](const wchar_t* name) {
        std::wstring t = failed;
        t.replace(t.find(L"%s"), 2, name);
        return t;
    };
    const std::vector<std::wstring> expected = {
            L"ask|Component Download Failure|" + text(L"B"),
            L"warn|Component Download Failure|" + text(L"B") +
                    L"\r\n\r\nThe website will now be opened where you can download it manually.",
            L"open|https://" + Wide(InstallTrustEnvironment::Fake().HostText("second")) + L"/pageB.html",
            L"ask|Component Download Failure|" + text(L"D"), // no second page
    };
    EXPECT_EQ(expected, m_events);
}

TEST_F(RelatedInstallTest, AStopEndsTheList)
{
    RelatedTable table({L"A", L"B"});
    RecordingTaskContext task(0); // stops at the first check
    EXPECT_EQ(0, InstallRelatedProgramsInForeground(task, nullptr, 0x3));
    EXPECT_TRUE(m_events.empty());
}

TEST_F(RelatedInstallTest, TheWizardInstallsTheTickedRowAndFinishes)
{
    RelatedTable table({L"A", L"B"});
    Serve("good", L"components\\qvrelAsetup.exe", TestInstallerPath(L"good"));
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_PROGRAM", table.Product(0).c_str());
    SetRelatedProgramSelection(7); // the wizard starts from nothing selected
    std::wstring title;
    ModalDialogDriver driver([&](HWND sheet, int index) {
        if (index != 0)
            return;
        title = ModalDialogDriver::Text(sheet);
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        // A click in the first row's area, then Next (queued after the page enables it).
        RECT point = {296, 57 + 4, 0, 0};
        MapDialogRect(page, &point);
        SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.left, point.top));
        SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(point.left, point.top));
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    });
    EXPECT_TRUE(RunOptionalProgramsWizard(nullptr));
    EXPECT_EQ(kOptionalProgramsTitle, title);
    EXPECT_EQ(1u, RelatedProgramSelection());
    EXPECT_EQ(-1, ReadRelatedRuns());
    EXPECT_TRUE(IsProductInstalled(table.Product(0).c_str(), true));
    EXPECT_FALSE(IsProductInstalled(table.Product(1).c_str(), false));
    EXPECT_TRUE(m_events.empty());
    SetRelatedProgramSelection(0);
}

TEST_F(RelatedInstallTest, ExitOfferButtonsFollowTheTicksAndRecordTheAnswer)
{
    RelatedTable table({L"A", L"B"});
    struct Case {
        int press; // IDOK after ticking row B, or one of the two buttons with nothing ticked
        int result;
        int runs;
        uint32_t mask;
        size_t events; // B fails: the question, the warning and its page
    };
    const Case cases[] = {
            {IDOK, kExtrasAccepted, -1, 2, 3},
            {kExtrasNoThanksItem, kExtrasDeclined, -1, 0, 0},
            {kExtrasAskLaterItem, kExtrasPostponed, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_events.clear();
        WriteRelatedRuns(5);
        SetRelatedProgramSelection(0);
        for (int row = 0; row < 2; ++row)
            SetRelatedProgramState(row, 0); // the rows a former case selected would show ticked
        std::wstring title;
        bool okBefore = true, laterBefore = false, okAfter = false, laterAfter = true;
        ModalDialogDriver driver([&](HWND dialog, int index) {
            if (index != 0)
                return; // the progress window installs on its own
            title = ModalDialogDriver::Text(dialog);
            okBefore = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
            laterBefore = IsWindowEnabled(GetDlgItem(dialog, kExtrasAskLaterItem)) != FALSE;
            if (c.press == IDOK) {
                RECT point = {296, 57 + 37 + 4, 0, 0};
                MapDialogRect(dialog, &point);
                SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.left, point.top));
                okAfter = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
                laterAfter = IsWindowEnabled(GetDlgItem(dialog, kExtrasNoThanksItem)) != FALSE;
            }
            ModalDialogDriver::PostPress(dialog, c.press);
        });
        EXPECT_EQ(c.result, OfferOptionalExtrasDialog(nullptr));
        EXPECT_EQ(L"Optional Extras for Quorvel", title);
        EXPECT_FALSE(okBefore);
        EXPECT_TRUE(laterBefore);
        if (c.press == IDOK) {
            EXPECT_TRUE(okAfter);
            EXPECT_FALSE(laterAfter);
        }
        EXPECT_EQ(c.runs, ReadRelatedRuns());
        EXPECT_EQ(c.mask, RelatedProgramSelection());
        EXPECT_EQ(c.events, m_events.size());
    }
    SetRelatedProgramSelection(0);
}

std::vector<std::wstring>* g_launched = nullptr;

DWORD RecordLaunch(SHELLEXECUTEINFOW& info)
{
    g_launched->push_back(std::wstring(info.lpVerb) + L"|" + info.lpFile + L"|" + info.lpParameters);
    return 0;
}

class RelatedProcessTest : public SettingsTestRoot {};

TEST_F(RelatedProcessTest, TheMaskReachesTheBackgroundProcessInHexadecimal)
{
    std::vector<std::wstring> launched;
    g_launched = &launched;
    const InstallerLaunchFunction old = SetInstallerLaunchForTesting(RecordLaunch);
    SetRelatedProgramSelection(5);
    EXPECT_FALSE(StartRelatedInstallProcess()); // the program folder is not known
    WriteSettingString(L"Settings", L"InstallerPath", L"C:\\Program Files\\Quorvel");
    SetRelatedProgramSelection(0);
    EXPECT_FALSE(StartRelatedInstallProcess()); // nothing selected
    SetRelatedProgramSelection(0x2A);
    EXPECT_TRUE(StartRelatedInstallProcess());
    SetRelatedProgramSelection(5);
    EXPECT_TRUE(StartRelatedInstallProcess());
    SetInstallerLaunchForTesting(old);
    SetRelatedProgramSelection(0);
    g_launched = nullptr;
    EXPECT_EQ((std::vector<std::wstring>{L"open|C:\\Program Files\\Quorvel\\quorvel.exe|-installrelated 2a",
                                         L"open|C:\\Program Files\\Quorvel\\quorvel.exe|-installrelated 5"}),
              launched);
}

// Waits that time out at once, unless the script says the open event or a stop ends wait n.
class ScriptedWaits : public RecordingTaskContext {
public:
    using RecordingTaskContext::WaitAny;
    int openAt = -1;
    int stopAt = -1;
    std::vector<DWORD> waits;
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override
    {
        const int index = static_cast<int>(waits.size());
        waits.push_back(milliseconds);
        EXPECT_EQ(1u, set.count);
        if (index == openAt)
            return LWaitDone;
        return index == stopAt ? LWaitStopped : LWaitTimedOut;
    }
};

TEST(RelatedReminders, WaitsDoubleThenEndAfterTheLastReminder)
{
    struct Case {
        int openAt;
        int stopAt;
        int result;
        std::vector<DWORD> waits;
        int reminders;
    };
    const Case cases[] = {
            {-1, -1, 0, {600000, 1200000, 2400000, 4800000, 5400000}, 5},
            {2, -1, 0, {600000, 1200000, 2400000}, 2}, // "open" from the menu or a balloon click
            {-1, 1, 1, {600000, 1200000}, 1},
    };
    for (const Case& c : cases) {
        ScriptedWaits task;
        task.openAt = c.openAt;
        task.stopAt = c.stopAt;
        int reminders = 0;
        HANDLE open = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        EXPECT_EQ(c.result, WaitWithReminders(
                                    task, open, [](void* data) { ++*static_cast<int*>(data); }, &reminders));
        CloseHandle(open);
        EXPECT_EQ(c.waits, task.waits);
        EXPECT_EQ(c.reminders, reminders);
    }
}

// The background process's mode on a thread of the test: the tray window, the installation from the TLS
// fake, the reminders (shortened) and the list of installed programs, which the test closes.
class RelatedTrayTest : public InstallSessionTest {
protected:
    void TearDown() override
    {
        SetRelatedReminderDivisorForTesting(1);
        DeleteRegistryTree(HKEY_CURRENT_USER, L"Software\\Qib Software\\Components\\qvrelTsetup");
        InstallSessionTest::TearDown();
    }
    static HWND WaitForWindow(const wchar_t* className, const wchar_t* title)
    {
        HWND window = nullptr;
        for (int i = 0; i < 1200 && !(window = FindWindowW(className, title)); ++i)
            Sleep(50);
        return window;
    }
};

TEST_F(RelatedTrayTest, InstallsRemindsAndListsTheInstalledProgram)
{
    RelatedTable table({L"T", L"U"});
    Serve("good", L"components\\qvrelTsetup.exe", TestInstallerPath(L"good"));
    SetRelatedReminderDivisorForTesting(100000); // 6 ms to 54 ms
    std::thread tray([] { RunRelatedInstallTray(1); });
    EXPECT_NE(nullptr, WaitForWindow(kRelatedTrayClass, kRelatedTrayTitle));
    HWND list = WaitForWindow(nullptr, kOptionalProgramsTitle);
    ASSERT_NE(nullptr, list);
    // The window is found as soon as it exists; its rows and buttons are made after that.
    for (int i = 0; i < 1200 && !(GetDlgItem(list, kDoneRowNameItem) && GetDlgItem(list, IDCANCEL)); ++i)
        Sleep(50);
    wchar_t text[64] = {};
    GetDlgItemTextW(list, kDoneRowNameItem, text, 64);
    EXPECT_STREQ(L"T", text);
    EXPECT_EQ(nullptr, GetDlgItem(list, kDoneRowNameItem + 1)); // row U was not selected
    EXPECT_EQ(nullptr, GetDlgItem(list, kDoneLaunchAllItem));   // one row
    EXPECT_NE(nullptr, GetDlgItem(list, IDCANCEL));
    PostMessageW(list, WM_COMMAND, IDCANCEL, 0);
    tray.join(); // the list closed, then the tray window and the process mode end
    EXPECT_EQ(nullptr, FindWindowW(kRelatedTrayClass, kRelatedTrayTitle));
    EXPECT_NE(std::string::npos, InstallerLog().find(" -LQUIET -instby rpQuorvel|LQUIET=1"));
}

} // namespace
