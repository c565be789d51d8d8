// The suite launcher: panes filled by category, task runs with their usage records, the usage fields
// of the report, program pages, and the dialog's search and tabs.
#include "shell/launcher/SuiteLauncher.h"
#include "shell/launcher/SuiteUsage.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/ComponentInstall.h"
#include "shell/diagnostics/WebPages.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_suitePages;
void RecordSuitePage(const wchar_t* address)
{
    g_suitePages.push_back(address);
}

int g_suiteInstallResult = 2;
std::vector<std::wstring> g_suiteEvents;
int FakeSuiteInstall(HWND, const SuiteProgram& program)
{
    g_suiteEvents.push_back(std::wstring(L"install ") + program.key);
    return g_suiteInstallResult;
}
bool FakeSuiteRun(const SuiteProgram& program)
{
    g_suiteEvents.push_back(std::wstring(L"run ") + program.key);
    return true;
}
void FakeSuiteError(HWND, const wchar_t* text)
{
    g_suiteEvents.push_back(std::wstring(L"error ") + text);
}
void FakeMailAddress(wchar_t* out, int capacity)
{
    wcsncpy(out, L"someone@example.org", static_cast<size_t>(capacity));
}

class SuiteLauncherTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        m_opener = SetWebPageOpener(RecordSuitePage);
        SuiteLaunchFunctions fakes;
        fakes.install = FakeSuiteInstall;
        fakes.run = FakeSuiteRun;
        fakes.error = FakeSuiteError;
        fakes.mailAddress = FakeMailAddress;
        m_launch = SetSuiteLaunchFunctions(&fakes);
        g_suitePages.clear();
        g_suiteEvents.clear();
        g_suiteInstallResult = 2;
    }
    void TearDown() override
    {
        SetSuiteTasksForTesting({});
        SetSuiteLaunchFunctions(&m_launch);
        SetWebPageOpener(m_opener);
        SettingsTestRoot::TearDown();
    }
    std::wstring LinkText(const wchar_t* number, const wchar_t* name)
    {
        wchar_t text[260] = {};
        ReadSettingString((std::wstring(L"SuiteUsage\\Links\\") + number).c_str(), name, L"", text);
        return text;
    }

    WebPageOpener m_opener = nullptr;
    SuiteLaunchFunctions m_launch;
};

} // namespace

TEST_F(SuiteLauncherTest, PanesByCategoryWithOwnRowsOnlyStandalone)
{
    SetSuiteTasksForTesting({{L"Graphics", L"Quorvel", L"Draw a logo"},
                             {L"Graphics", L"Lumora Photo Editor", L"Retouch a photo"},
                             {L"Pairs", L"Cadenza Audio Editor", L"Record sound"},
                             {L"graphics", L"Lumora Photo Editor", L"Crop a photo"},
                             {L"Pairs", L"Ledgerly Invoices", L"Send an invoice"}});
    const std::vector<const wchar_t*> categories = SuiteCategories();
    ASSERT_EQ(2u, categories.size());
    EXPECT_STREQ(L"Graphics", categories[0]);
    EXPECT_STREQ(L"Pairs", categories[1]);

    SuitePanes panes;
    for (int run = 0; run < 5; ++run) {
        panes.Fill(L"Pairs", false);
        ASSERT_EQ(2u, panes.featured.size());
        std::set<std::wstring> featured = {panes.featured[0].tasks[0]->text, panes.featured[1].tasks[0]->text};
        EXPECT_EQ((std::set<std::wstring>{L"Record sound", L"Send an invoice"}), featured);
        EXPECT_EQ(2u, panes.programs.size());
    }

    panes.Fill(L"Graphics", false); // from the Help menu: this program's rows are not listed
    ASSERT_EQ(1u, panes.programs.size());
    EXPECT_STREQ(L"Lumora Photo Editor", panes.programs[0].program->key);
    EXPECT_EQ(2u, panes.programs[0].tasks.size());
    EXPECT_EQ(3u, panes.featured.size());
    panes.Fill(L"Graphics", true); // "-suite": listed too
    ASSERT_EQ(2u, panes.programs.size());
    EXPECT_STREQ(L"Quorvel", panes.programs[0].program->key);
}

TEST_F(SuiteLauncherTest, RunningTasksCountsThemOnceEach)
{
    SuitePanes panes;
    panes.Fill(L"Video", false);
    ASSERT_EQ(1u, panes.programs.size());
    const SuiteProgramEntry& tessella = panes.programs[0];
    RunSuiteTask(nullptr, tessella, L"Video", L"Make a slideshow");
    RunSuiteTask(nullptr, tessella, L"Video", L"Make a slideshow");
    EXPECT_EQ(L"Tessella Video Editor", LinkText(L"1", L"lk"));
    EXPECT_EQ(L"Video", LinkText(L"1", L"lt"));
    EXPECT_EQ(L"Make a slideshow", LinkText(L"1", L"lf"));
    EXPECT_EQ(2, ReadSettingInt(L"SuiteUsage\\Links\\1", L"lc", 0));
    EXPECT_EQ(2, ReadSettingInt(L"SuiteUsage", L"ai", 0));
    EXPECT_EQ(0, ReadSettingInt(L"SuiteUsage", L"ar", 0));
    ASSERT_EQ(4u, g_suiteEvents.size()); // a failed installation says so and runs nothing
    EXPECT_EQ(L"install Tessella Video Editor", g_suiteEvents[0]);
    EXPECT_EQ(0u, g_suiteEvents[1].find(L"error Quorvel Graphic Design Software cannot launch the program"));

    g_suiteEvents.clear();
    g_suiteInstallResult = 1; // cancelled: nothing more
    RunSuiteTask(nullptr, tessella, L"Video", L"");
    EXPECT_EQ((std::vector<std::wstring>{L"install Tessella Video Editor"}), g_suiteEvents);
    EXPECT_EQ(L"", LinkText(L"2", L"lf"));
    EXPECT_EQ(1, ReadSettingInt(L"SuiteUsage\\Links\\2", L"lc", 0));
    g_suiteEvents.clear();
    g_suiteInstallResult = 0;
    RunSuiteTask(nullptr, tessella, L"Video", L"Add titles to a video");
    EXPECT_EQ((std::vector<std::wstring>{L"install Tessella Video Editor", L"run Tessella Video Editor"}),
              g_suiteEvents);
    EXPECT_EQ(1, ReadSettingInt(L"SuiteUsage\\Links\\3", L"lc", 0));
}

TEST_F(SuiteLauncherTest, UsageFieldsOfTheReport)
{
    char fields[kSuiteUsageFieldsCapacity];
    EXPECT_EQ(static_cast<int>(strlen("dt=Gr&oi=0&oe=0&os=0&ai=0&ar=0")), AppendSuiteUsageFields(fields));
    EXPECT_STREQ("dt=Gr&oi=0&oe=0&os=0&ai=0&ar=0", fields);

    WriteSettingInt(L"SuiteUsage", L"oi", 3);
    WriteSettingInt(L"SuiteUsage", L"oe", 1);
    AddSuiteOpenSeconds(42);
    RecordSuiteTaskUse(L"Cadenza Audio Editor", L"Audio", L"Remove noise from a recording", true);
    RecordSuiteTaskUse(L"Cadenza Audio Editor", L"Audio", L"Remove noise from a recording", true);
    const int length = AppendSuiteUsageFields(fields);
    EXPECT_EQ(static_cast<int>(strlen(fields)), length);
    EXPECT_STREQ("lk=Cadenza Audio Editor&lt=Au&lf=Removenoisef&lc=2&dt=Gr&oi=3&oe=1&os=42&ai=0&ar=2", fields);

    // Long and non-ASCII texts stay within the buffer, written as UTF-8.
    DeleteSettingsSection(L"SuiteUsage\\Links");
    RecordSuiteTaskUse(std::wstring(250, L'\u00E9').c_str(), L"\u00C9t\u00E9", std::wstring(250, L'x').c_str(), false);
    const int longLength = AppendSuiteUsageFields(fields);
    EXPECT_LT(longLength, kSuiteUsageFieldsCapacity);
    EXPECT_EQ(0, strncmp(fields, "lk=\xC3\xA9\xC3\xA9", 7));
    EXPECT_NE(nullptr, strstr(fields, "&lt=%C3%89t&lf=xxxxxxxxxxxx&lc=1&dt=Gr&"));
}

TEST_F(SuiteLauncherTest, ProgramPagesAndSearch)
{
    OpenProgramPage(*FindSuiteProgram(L"Lumora Photo Editor"));
    OpenProgramPage(*FindSuiteProgram(L"Cadenza Audio Editor"));
    EXPECT_FALSE(OpenSuiteSearch(L""));
    EXPECT_TRUE(OpenSuiteSearch(L"photo & video"));
    WriteSettingBool(L"Settings", L"UsageStatsConsent", true);
    EXPECT_TRUE(OpenSuiteSearch(L"audio"));
    ASSERT_EQ(4u, g_suitePages.size());
    EXPECT_EQ(L"https://www.qibsoftware.com/lumora/index.html?ref=qibsuite", g_suitePages[0]);
    EXPECT_EQ(L"https://www.quorvel.com/cadenza/index.html?ref=qibsuite", g_suitePages[1]);
    // The mail address joins a search only with consent.
    EXPECT_EQ(L"https://www.qibsoftware.com/cgi-bin/search.exe?q=photo%20%26%20video&site=www.qibsoftware.com",
              g_suitePages[2]);
    EXPECT_EQ(L"https://www.qibsoftware.com/cgi-bin/search.exe?q=audio&site=www.qibsoftware.com&email=someone%40"
              L"example.org",
              g_suitePages[3]);
}

namespace {

int g_dialogStep = 0;
bool g_balloonAfterEmpty = false;
int g_tabCount = 0;
std::wstring g_title;
void CALLBACK DriveSuiteDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    SuiteLauncherDialog* dialog = CurrentSuiteLauncher();
    if (!dialog || !dialog->Handle())
        return;
    HWND window = dialog->Handle();
    switch (g_dialogStep++) {
    case 0:
        SendMessageW(window, WM_COMMAND, 114, 0);
        break;
    case 1: {
        g_balloonAfterEmpty = dialog->BalloonWindow() != nullptr;
        SetDlgItemTextW(window, 113, L"brush");
        SendMessageW(window, WM_COMMAND, 114, 0);
        g_tabCount = static_cast<int>(SendDlgItemMessageW(window, 107, TCM_GETITEMCOUNT, 0, 0));
        wchar_t title[100] = {};
        GetWindowTextW(window, title, 100);
        g_title = title;
        // Choose the second tab as the user does.
        SendDlgItemMessageW(window, 107, TCM_SETCURSEL, 1, 0);
        NMHDR change = {GetDlgItem(window, 107), 107, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(window, WM_NOTIFY, 107, reinterpret_cast<LPARAM>(&change));
        break;
    }
    default:
        KillTimer(nullptr, timer);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        break;
    }
}

} // namespace

TEST_F(SuiteLauncherTest, DialogSearchesAndRemembersItsTab)
{
    g_dialogStep = 0;
    g_balloonAfterEmpty = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveSuiteDialog);
    SuiteLauncherDialog dialog(L"Graphics");
    dialog.Show(nullptr);
    KillTimer(nullptr, timer);
    EXPECT_GE(g_dialogStep, 3);
    EXPECT_EQ(L"Qib Software Suite", g_title);
    EXPECT_TRUE(g_balloonAfterEmpty);
    ASSERT_EQ(1u, g_suitePages.size()); // only the search with keywords
    EXPECT_NE(std::wstring::npos, g_suitePages[0].find(L"search.exe?q=brush&"));
    EXPECT_EQ(static_cast<int>(SuiteCategories().size()), g_tabCount);
    wchar_t remembered[260] = {};
    ReadSettingString(L"Settings", L"SelectedTab", L"", remembered);
    EXPECT_STREQ(SuiteCategories()[1], remembered);
}

namespace {

TEST(SuiteProgramStart, MainSiteProgramsAreNotLookedForUnderTheOlderRoot)
{
    wchar_t root[kPathChars];
    ASSERT_TRUE(CreateUniqueTempFolder(root));
    SetComponentRootsForTesting(root, root);
    // Lumora lies on the main site: an executable under the older maker root does not count.
    const std::wstring folder = std::wstring(root) + L"\\Qib Ferro Audio\\Lumora";
    ASSERT_TRUE(CreateFolderTree(folder.c_str()));
    wchar_t system[kPathChars];
    GetSystemDirectoryW(system, kPathChars);
    ASSERT_TRUE(
            CopyFileW((std::wstring(system) + L"\\hostname.exe").c_str(), (folder + L"\\Lumora.exe").c_str(), FALSE));
    const SuiteProgram* lumora = FindSuiteProgram(L"Lumora Photo Editor");
    ASSERT_NE(nullptr, lumora);
    EXPECT_FALSE(RunInstalledSuiteProgram(*lumora));
    SetComponentRootsForTesting(nullptr, nullptr);
    DeleteFolderRecursive(root);
}

} // namespace

namespace {

// What the scrolling test saw in the open dialog.
struct ListScrollSeen {
    bool overflows = false;
    bool barFollows = false;
    int firstEntryAtTop = -1;
    int scrolledBy = 0;
    int scrollRoom = 0;
    int entryAtTopAfter = -1;
    int buttonsWithPictures = 0;
};
ListScrollSeen g_scrollSeen;

void CALLBACK DriveListScroll(HWND, UINT, UINT_PTR timer, DWORD)
{
    SuiteLauncherDialog* dialog = CurrentSuiteLauncher();
    if (!dialog || !dialog->Handle())
        return;
    KillTimer(nullptr, timer);
    HWND window = dialog->Handle();
    SuitePaneWindow& list = dialog->ProgramList();
    g_scrollSeen.overflows = list.ContentHeight() > list.PageHeight() && list.PageHeight() > 0;
    SCROLLINFO bar = {sizeof(bar), SIF_RANGE | SIF_PAGE};
    g_scrollSeen.barFollows = GetScrollInfo(list.Handle(), SB_VERT, &bar) && bar.nMax == list.ContentHeight() &&
                              static_cast<int>(bar.nPage) == list.PageHeight();
    g_scrollSeen.firstEntryAtTop = list.EntryAt(20, 20, nullptr);
    // Two notches of the wheel turned towards the user, over the dialog.
    g_scrollSeen.scrollRoom = list.ContentHeight() - list.PageHeight();
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    g_scrollSeen.scrolledBy = list.ScrollY();
    g_scrollSeen.entryAtTopAfter = list.EntryAt(20, 20, nullptr);
    for (int id : {114, 121, 124, 128})
        if (dialog->CommandPicture(id) &&
            (GetWindowLongW(GetDlgItem(window, id), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW)
            ++g_scrollSeen.buttonsWithPictures;
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

TEST_F(SuiteLauncherTest, ProgramListScrollsWhenItsProgramsDoNotFit)
{
    // Twelve tasks for each of five programs: far more rows than the list shows.
    std::vector<std::wstring> texts;
    for (int i = 0; i < 60; ++i)
        texts.push_back(L"Task " + std::to_wstring(i));
    const wchar_t* programs[] = {L"Lumora Photo Editor", L"Tessella Video Editor", L"Cadenza Audio Editor",
                                 L"Ledgerly Invoices", L"Parcelio File Archiver"};
    std::vector<SuiteTask> tasks;
    for (int i = 0; i < 60; ++i)
        tasks.push_back({L"Graphics", programs[i / 12], texts[static_cast<size_t>(i)].c_str()});
    SetSuiteTasksForTesting(tasks);
    g_scrollSeen = ListScrollSeen();
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveListScroll);
    SuiteLauncherDialog dialog(L"Graphics");
    dialog.Show(nullptr);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_scrollSeen.overflows);
    EXPECT_TRUE(g_scrollSeen.barFollows);
    EXPECT_EQ(0, g_scrollSeen.firstEntryAtTop);
    EXPECT_EQ(std::min(2 * WHEEL_DELTA, g_scrollSeen.scrollRoom), g_scrollSeen.scrolledBy);
    // The row under the same point is now one further down the list.
    EXPECT_GT(g_scrollSeen.entryAtTopAfter, 0);
    EXPECT_EQ(4, g_scrollSeen.buttonsWithPictures);
}
