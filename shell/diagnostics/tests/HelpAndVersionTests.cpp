#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "net/WebTransfers.h"
#include "shell/commands/CommandIds.h"
#include "shell/diagnostics/AboutWindow.h"
#include "shell/diagnostics/Credits.h"
#include "shell/diagnostics/HelpMenuActions.h"
#include "shell/diagnostics/InstallationIdentity.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/UsageStatistics.h"
#include "shell/diagnostics/VersionCheck.h"
#include "shell/diagnostics/WebLinks.h"
#include "shell/diagnostics/WebPages.h"
#include "setup/FeedbackServices.h"
#include "setup/InstallerDownload.h"
#include "shell/launcher/SuiteLauncher.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TempFilePath.h"
#include "ui/dialogs/LTaskDialog.h"
#include "ui/window/HelpTopics.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_openedHelpAndVersion;
std::vector<std::wstring> g_askedHelpAndVersion;
std::vector<std::wstring> g_chosen;
std::string g_reply;
int g_requests = 0;

void RecordOpenHelpAndVersion(const wchar_t* address)
{
    g_openedHelpAndVersion.push_back(address);
}

bool AnswerFirst(const ShellPrompt& prompt)
{
    g_askedHelpAndVersion.push_back(std::wstring(prompt.caption) + L"|" + (prompt.yesText ? prompt.yesText : L""));
    return true;
}

int ChooseNothing(const ShellChoice& choice)
{
    std::wstring ids;
    for (const LTaskDialogButton* button = choice.buttons; button->id > 0; ++button)
        ids += std::to_wstring(button->id) + L" ";
    g_chosen.push_back(std::wstring(choice.title) + L"|" + ids);
    return -1;
}

// The version server, answering from memory.
int FakeServer(LTaskContext&, const wchar_t* url, uint32_t maxBytes, DWORD, LByteString& body, int& status,
               LByteString*)
{
    ++g_requests;
    EXPECT_EQ(0, wcsncmp(url, L"https://", 8));
    EXPECT_EQ(2048u, maxBytes);
    status = 200;
    body.Assign(g_reply.substr(0, maxBytes).c_str());
    return 0;
}

class HelpAndVersionTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_openedHelpAndVersion.clear();
        g_askedHelpAndVersion.clear();
        g_chosen.clear();
        g_requests = 0;
        m_opener = SetWebPageOpener(RecordOpenHelpAndVersion);
        m_feedbackSeams = CurrentUsageFeedbackSeams();
        m_feedbackSeams.openPage = RecordOpenHelpAndVersion;
        m_previousFeedbackSeams = SetUsageFeedbackSeamsForTesting(&m_feedbackSeams);
        m_prompt = SetShellPromptFunction(AnswerFirst);
        m_choice = SetShellChoiceFunction(ChooseNothing);
        m_get = SetHttpGetFunction(FakeServer);
        InstallVersionCheck();
        InstallHelpOpeners();
    }
    void TearDown() override
    {
        SetWebPageOpener(m_opener);
        SetUsageFeedbackSeamsForTesting(m_previousFeedbackSeams);
        SetShellPromptFunction(m_prompt);
        SetShellChoiceFunction(m_choice);
        SetHttpGetFunction(m_get);
        InstallHelpTopicOpener(nullptr);
        SettingsTestRoot::TearDown();
    }

    WebPageOpener m_opener;
    UsageFeedbackSeams m_feedbackSeams = {};
    const UsageFeedbackSeams* m_previousFeedbackSeams = nullptr;
    ShellPromptFunction m_prompt;
    ShellChoiceFunction m_choice;
    HttpGetFunction m_get;
};

} // namespace

TEST(VersionReply, KeysInOrderAndADownloadValueAreNeeded)
{
    const struct {
        const char* reply;
        int result;
        double version;
        const wchar_t* info;
    } cases[] = {
            {"version=12.50&info=https://www.quorvel.com/new.html&download=quorvelsetup.exe", 0, 12.5,
             L"https://www.quorvel.com/new.html"},
            {"version=12.00&info=x&download=y", 0, 12.0, L"x"},
            {"version=12.50&info=x", 2, 0, L""},            // no download
            {"version=12.50&info=x&download=", 2, 0, L""},  // empty download
            {"info=x&version=12.50&download=y", 2, 0, L""}, // out of order
            {"", 2, 0, L""},
    };
    for (const auto& row : cases) {
        VersionCheckRequest request;
        EXPECT_EQ(row.result, ParseVersionReply(row.reply, static_cast<uint32_t>(strlen(row.reply)), request))
                << row.reply;
        if (row.result == 0) {
            EXPECT_EQ(row.version, request.version);
            EXPECT_STREQ(row.info, request.info);
        }
    }
    // Values are cut at 259 bytes; only 2,048 bytes of a reply are read.
    std::string longInfo = "version=13.00&info=" + std::string(400, 'a') + "&download=z";
    VersionCheckRequest request;
    ASSERT_EQ(0, ParseVersionReply(longInfo.c_str(), static_cast<uint32_t>(longInfo.size()), request));
    EXPECT_EQ(259u, wcslen(request.info));
    std::string padded = std::string(2048, ' ') + "version=13.00&info=a&download=z";
    EXPECT_EQ(2, ParseVersionReply(padded.c_str(), static_cast<uint32_t>(padded.size()), request));
}

TEST_F(HelpAndVersionTest, InteractiveCheckOffersViewOrReportsTheCurrentVersion)
{
    g_reply = "version=12.50&info=https://www.quorvel.com/whatsnew.html&download=quorvelsetup.exe";
    CheckForUpdatesInteractive(nullptr);
    ASSERT_EQ(1u, g_askedHelpAndVersion.size());
    EXPECT_EQ(L"Updated Version Available|View", g_askedHelpAndVersion[0]);
    ASSERT_EQ(1u, g_openedHelpAndVersion.size());
    EXPECT_EQ(L"https://www.quorvel.com/whatsnew.html", g_openedHelpAndVersion[0]);

    // An information address elsewhere is not opened; the product's home page is.
    g_askedHelpAndVersion.clear();
    g_openedHelpAndVersion.clear();
    g_reply = "version=12.50&info=http://elsewhere.example/run.exe&download=quorvelsetup.exe";
    CheckForUpdatesInteractive(nullptr);
    ASSERT_EQ(1u, g_openedHelpAndVersion.size());
    EXPECT_EQ(ProductHomePage(), g_openedHelpAndVersion[0]);

    g_askedHelpAndVersion.clear();
    g_openedHelpAndVersion.clear();
    g_reply = "version=12.00&info=x&download=y";
    CheckForUpdatesInteractive(nullptr);
    ASSERT_EQ(1u, g_askedHelpAndVersion.size());
    EXPECT_EQ(L"Version Current|Sign Up", g_askedHelpAndVersion[0]);
    ASSERT_EQ(1u, g_chosen.size());
    EXPECT_EQ(L"Follow Qib Software Releases|5001 5002 ", g_chosen[0]);
    ASSERT_EQ(1u, g_openedHelpAndVersion.size());
    EXPECT_NE(std::wstring::npos, g_openedHelpAndVersion[0].find(L"/software/newsletter.html?software=Quorvel"));

    g_askedHelpAndVersion.clear();
    g_reply = "version=12.50&info=x";
    CheckForUpdatesInteractive(nullptr);
    ASSERT_EQ(1u, g_askedHelpAndVersion.size());
    EXPECT_EQ(L"No Version Information|OK", g_askedHelpAndVersion[0]);
}

TEST_F(HelpAndVersionTest, NewerVersionIsRememberedAndStartupChecksOnlyWhenDue)
{
    g_reply = "version=12.00&info=x&download=y";
    WriteSettingInt(L"Settings", L"NewerVersion", 1250);
    int result = -1;
    EXPECT_EQ(12.5, GetNewerVersion(result));
    EXPECT_EQ(0, g_requests);
    WriteSettingInt(L"Settings", L"NewerVersion", 1200);
    EXPECT_EQ(12.0, GetNewerVersion(result));
    EXPECT_EQ(1, g_requests);
    EXPECT_EQ(1200, ReadSettingInt(L"Settings", L"NewerVersion", 0));

    // No crash flag and a build younger than 18 months: no request.
    const uint32_t built = 1700000000u;
    StartupCheckFacts young = {1000, 2009, built + 86400u * 30, built, 0xFFFFFFFFu};
    EXPECT_TRUE(StartupVersionCheck(false, young));
    EXPECT_EQ(1, g_requests);
    // Older than 18 months: a request, after which the same Windows release asks no more.
    StartupCheckFacts old = {1000, 2009, built + 86400u * 600, built, 0xFFFFFFFFu};
    EXPECT_TRUE(StartupVersionCheck(false, old));
    EXPECT_EQ(2, g_requests);
    EXPECT_EQ(2009, ReadSettingInt(L"Settings", L"OSCheckWinRelease", 0));
    EXPECT_TRUE(StartupVersionCheck(false, old));
    EXPECT_EQ(2, g_requests);
    old.windowsRelease = 2104;
    EXPECT_TRUE(StartupVersionCheck(false, old));
    EXPECT_EQ(3, g_requests);
    // After a crash a young build checks too, once in 28 days.
    WriteSettingBool(L"Settings", L"VersionCheckAfterCrash", true);
    EXPECT_TRUE(StartupVersionCheck(false, young));
    EXPECT_EQ(4, g_requests);
    EXPECT_FALSE(SettingExists(L"Settings", L"VersionCheckAfterCrash"));
    WriteSettingBool(L"Settings", L"VersionCheckAfterCrash", true);
    EXPECT_TRUE(StartupVersionCheck(false, young));
    EXPECT_EQ(4, g_requests);
}

TEST_F(HelpAndVersionTest, HelpTopicsAndF1OpenTheHelpSite)
{
    // F1 is the frame's help operation: the "index" topic.
    LWindow window;
    window.ShowHelp();
    ASSERT_EQ(1u, g_openedHelpAndVersion.size());
    EXPECT_EQ(L"https://help.qibsoftware.com/help/en/quorvel/win/index.html", g_openedHelpAndVersion[0]);
    EXPECT_EQ(1, ReadSettingInt(L"Software", L"HelpOpens", 0));

    // Statistics go into the address only with consent; ten openings give "help=10".
    for (int i = 1; i < 10; ++i)
        OpenHelpTopic(L"resizedlg");
    EXPECT_EQ(std::wstring::npos, g_openedHelpAndVersion.back().find(L"help="));
    SetUsageStatisticsConsent(true);
    LString address;
    BuildHelpUrl(address, L"emaildlg");
    const std::wstring text = address.Text();
    EXPECT_NE(std::wstring::npos, text.find(L"/emaildlg.html?software=Quorvel&appname=Quorvel&version=12.00"));
    EXPECT_NE(std::wstring::npos, text.find(L"&help=10&"));
    EXPECT_NE(std::wstring::npos, text.find(L"&wine=1"));
    EXPECT_NE(std::wstring::npos, text.find(L"&runs=1"));
}

namespace {

std::mutex g_notOpenedLock;
std::vector<std::wstring> g_notOpened;

// Records the message, from whichever thread says it.
bool RecordNotOpened(const ShellPrompt& prompt)
{
    std::lock_guard<std::mutex> hold(g_notOpenedLock);
    g_notOpened.push_back(std::wstring(prompt.caption) + L"|" + prompt.text);
    return true;
}

std::vector<std::wstring> NotOpenedSoFar()
{
    std::lock_guard<std::mutex> hold(g_notOpenedLock);
    return g_notOpened;
}

// Wine's browser starter tries the programs its "Browsers" value lists: one that does not exist is a
// machine without a browser. The value before is put back.
class WineWithoutBrowser {
public:
    WineWithoutBrowser()
    {
        DWORD size = sizeof(m_before);
        m_had = RegGetValueW(HKEY_CURRENT_USER, kKey, L"Browsers", RRF_RT_REG_SZ, nullptr, m_before, &size) ==
                ERROR_SUCCESS;
        const wchar_t missing[] = L"quorvel-no-such-browser";
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers", REG_SZ, missing, sizeof(missing));
    }
    ~WineWithoutBrowser()
    {
        if (m_had)
            RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers", REG_SZ, m_before,
                            DWORD((wcslen(m_before) + 1) * sizeof(wchar_t)));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers");
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Wine\\WineBrowser";
    wchar_t m_before[1024] = {};
    bool m_had = false;
};

} // namespace

TEST_F(HelpAndVersionTest, APageNoProgramOpensIsReportedWithItsAddress)
{
    SetWebPageOpener(nullptr);
    SetShellPromptFunction(RecordNotOpened);
    g_notOpened.clear();
    // No program takes the scheme: the shell refuses at once.
    OpenWebAddress(L"quorvel-no-such-scheme://www.quorvel.com/page.html");
    std::vector<std::wstring> said = NotOpenedSoFar();
    ASSERT_EQ(1u, said.size());
    EXPECT_EQ(0u, said[0].find(L"Web Page Not Opened|The web page could not be opened"));
    EXPECT_NE(std::wstring::npos, said[0].find(L"quorvel-no-such-scheme://www.quorvel.com/page.html"));
    if (!IsRunningOnWine())
        return;
    // The browser starter takes the address and ends with an error: said once it has ended.
    WineWithoutBrowser noBrowser;
    OpenWebAddress(ProductForumPage());
    for (int i = 0; i < 600 && NotOpenedSoFar().size() < 2; ++i)
        Sleep(100);
    said = NotOpenedSoFar();
    ASSERT_EQ(2u, said.size());
    EXPECT_NE(std::wstring::npos, said[1].find(L"\r\n\r\nhttps://www.quorvel.com/forum/"));
}

TEST_F(HelpAndVersionTest, HelpMenuCommandsOpenTheirPages)
{
    const struct {
        int id;
        const wchar_t* prefix;
    } cases[] = {
            {kCmdSupportPage, L"https://www.quorvel.com/support.html"},
            {kCmdSendImprovementSuggestion,
             L"https://www.qibsoftware.com/suggestions/index.html?software=Quorvel&version=12.00"},
            {kCmdSendBugReport, L"https://reports.qibsoftware.com/problem.html?software=Quorvel&version=12.00&iid="},
            {kCmdMakerHomePage, L"https://www.qibsoftware.com/index.html"},
            {kCmdSignUpToNewsletter, L"https://www.qibsoftware.com/software/newsletter.html?software=Quorvel"},
            {kCmdGraphicsSoftwareCatalog, L"https://www.qibsoftware.com/graphics.html"},
            {kCmdCommunityForum, L"https://www.quorvel.com/forum/"},
    };
    for (const auto& row : cases) {
        g_openedHelpAndVersion.clear();
        EXPECT_TRUE(HandleHelpMenuCommand(row.id, nullptr)) << row.id;
        ASSERT_EQ(1u, g_openedHelpAndVersion.size()) << row.id;
        EXPECT_EQ(0u, g_openedHelpAndVersion[0].find(row.prefix)) << g_openedHelpAndVersion[0];
    }
    EXPECT_FALSE(HandleHelpMenuCommand(kCmdRecentFirst, nullptr));

    // The release notice offers going back only while the previous installer exists.
    TempFilePath installer;
    WriteSettingString(L"Software", L"PreviousInstaller", installer.c_str());
    ShowReleaseNotice(nullptr);
    DeleteFileW(installer.c_str());
    ShowReleaseNotice(nullptr);
    ASSERT_EQ(2u, g_chosen.size());
    EXPECT_EQ(L"Quorvel - v 12.00 Beta|5000 5001 5002 ", g_chosen[0]);
    EXPECT_EQ(L"Quorvel - v 12.00 Beta|5000 5001 ", g_chosen[1]);
}

TEST_F(HelpAndVersionTest, SecondFrameWindowTakesItsOwnHelpCommandsOnly)
{
    const struct {
        int id;
        const wchar_t* prefix;
    } cases[] = {
            {kCmdHomePage, L"https://www.quorvel.com/"},
            {kCmdSupportPage, L"https://www.quorvel.com/support.html"},
            {kCmdSendImprovementSuggestion,
             L"https://www.qibsoftware.com/suggestions/index.html?software=Quorvel&version=12.00"},
            {kCmdMakerHomePage, L"https://www.qibsoftware.com/index.html"},
            {kCmdCommunityForum, L"https://www.quorvel.com/forum/"},
    };
    for (const auto& row : cases) {
        g_openedHelpAndVersion.clear();
        EXPECT_TRUE(HandleMainFrameCommand(row.id, nullptr)) << row.id;
        ASSERT_EQ(1u, g_openedHelpAndVersion.size()) << row.id;
        EXPECT_EQ(0u, g_openedHelpAndVersion[0].find(row.prefix)) << g_openedHelpAndVersion[0];
    }
    // Its problem report carries the id as stored, here none, and no "appbits".
    g_openedHelpAndVersion.clear();
    EXPECT_TRUE(HandleMainFrameCommand(kCmdSendBugReport, nullptr));
    ASSERT_EQ(1u, g_openedHelpAndVersion.size());
    EXPECT_EQ(0u, g_openedHelpAndVersion[0].find(L"https://reports.qibsoftware.com/problem.html?software=Quorvel"
                                                 L"&version=12.00&iid=&data="));
    EXPECT_EQ(std::wstring::npos, g_openedHelpAndVersion[0].find(L"&appbits="));
    EXPECT_FALSE(SettingExists(L"Software", L"IID"));

    // The optional programs are taken: both open the wizard, which Cancel closes; commands of the main
    // frame's menu that this frame lacks are not.
    g_openedHelpAndVersion.clear();
    std::vector<std::wstring> wizards;
    {
        ModalDialogDriver driver([&](HWND sheet, int) {
            wizards.push_back(ModalDialogDriver::Text(sheet));
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        EXPECT_TRUE(HandleMainFrameCommand(kCmdOptionalPrograms, nullptr));
        EXPECT_TRUE(HandleHelpMenuCommand(kCmdOptionalPrograms, nullptr));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Optional Programs and Extras", L"Optional Programs and Extras"}), wizards);
    for (int id : {kCmdCheckForUpdatedVersion, kCmdSignUpToNewsletter, kCmdGraphicsSoftwareCatalog, kCmdLikeOnFacebook,
                   kCmdFollowOnTwitter, 9050})
        EXPECT_FALSE(HandleMainFrameCommand(id, nullptr)) << id;
    EXPECT_TRUE(g_openedHelpAndVersion.empty());

    // 801 closes the frame; 98 opens the launcher from inside.
    HWND frame = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(HandleMainFrameCommand(kCmdExit, frame));
    MSG message = {};
    EXPECT_TRUE(PeekMessageW(&message, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    const SuiteLauncherShowFunction oldLauncher =
            SetSuiteLauncherShowForTesting([](HWND parent, const wchar_t* category) {
                EXPECT_NE(nullptr, parent);
                EXPECT_STREQ(L"Graphics", category);
            });
    EXPECT_TRUE(HandleMainFrameCommand(98, frame));
    SetSuiteLauncherShowForTesting(oldLauncher);
    EXPECT_EQ(1, ReadSettingInt(L"SuiteUsage", L"oi", 0));
    DestroyWindow(frame);
}

namespace {

// Records the tabs once the window shows and closes it.
class InspectedAbout : public LAbout {
public:
    void OnAfterShow() override
    {
        HWND tabs = GetDlgItem(Handle(), kAboutTabs);
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            tabNames.push_back(text);
        }
        wchar_t caption[64] = {};
        GetWindowTextW(Handle(), caption, 64);
        title = caption;
        pictureShown = (GetWindowLongPtrW(GetDlgItem(Handle(), kAboutPicture), GWL_STYLE) & WS_VISIBLE) != 0;
        ShowTab(1);
        wchar_t start[32] = {};
        GetDlgItemTextW(Handle(), kAboutText, start, 32);
        termsStart = start;
        End(IDOK);
    }
    std::vector<std::wstring> tabNames;
    std::wstring title;
    std::wstring termsStart;
    bool pictureShown = false;
};

} // namespace

TEST(AboutWindow, ShowsAboutAndLicenceTermsOnly)
{
    RegisterRuntimeCredits();
    InspectedAbout about;
    about.RunModalTemplate(nullptr, L"LAbout");
    EXPECT_EQ(L"About Quorvel", about.title);
    ASSERT_EQ(2u, about.tabNames.size());
    EXPECT_EQ(L"About", about.tabNames[0]);
    EXPECT_EQ(L"License Terms", about.tabNames[1]);
    EXPECT_TRUE(about.pictureShown);
    EXPECT_EQ(L"Quorvel Graphic Design Software", about.termsStart.substr(0, 31));
    // The six notices follow the licence, newest first.
    const std::wstring terms = about.TermsText().Text();
    EXPECT_NE(std::wstring::npos, terms.find(L"\r\n\r\n===================\r\n\r\nTIFF: libtiff"));
    EXPECT_LT(terms.find(L"TIFF: libtiff"), terms.find(L"ZIP compression"));
}

TEST(Credits, JoinSeparatesNonEmptyTexts)
{
    CreditEntry third = {nullptr, L"C", L""};
    CreditEntry second = {&third, L"", L"credit"};
    CreditEntry first = {&second, L"A", nullptr};
    LString terms;
    LString credits;
    terms.Assign(L"");
    credits.Assign(L"");
    JoinCredits(&first, terms, credits);
    EXPECT_STREQ(L"A\r\n\r\n===================\r\n\r\nC", terms.Text());
    EXPECT_STREQ(L"credit", credits.Text());
}

namespace {
bool ZeroAdapter(uint8_t address[6])
{
    memset(address, 0, 6);
    return false;
}
} // namespace

TEST_F(HelpAndVersionTest, InstallationIdIsElevenBase64CharactersWithoutPlusOrSlash)
{
    // Bytes that encode to "+" and "/" in standard Base64.
    const uint8_t address[6] = {0xFB, 0xFF, 0xBF, 0xFB, 0xEF, 0xFF};
    wchar_t id[12];
    MakeInstallationId(id, 0xFFFFFF, address);
    EXPECT_EQ(11u, wcslen(id));
    for (const wchar_t* c = id; *c; ++c)
        EXPECT_TRUE(IsCharAlphaNumericW(*c)) << static_cast<int>(*c);

    SetAdapterAddressForTesting(ZeroAdapter);
    wchar_t stored[260];
    GetInstallationId(stored);
    SetAdapterAddressForTesting(nullptr);
    EXPECT_EQ(11u, wcslen(stored));
    for (const wchar_t* c = stored; *c; ++c)
        EXPECT_TRUE(IsCharAlphaNumericW(*c)) << static_cast<int>(*c);
    wchar_t again[260];
    GetInstallationId(again);
    EXPECT_STREQ(stored, again);
}

TEST_F(HelpAndVersionTest, UsageCountsFileLoadsAtMost256Records)
{
    TempFilePath file;
    std::string bytes(4 + 1000 * 8, '\0');
    const uint32_t count = 1000;
    memcpy(&bytes[0], &count, 4);
    for (uint32_t i = 0; i < 1000; ++i) {
        const uint32_t record[2] = {9000 + i, i};
        memcpy(&bytes[4 + i * 8], record, 8);
    }
    file.Write(bytes);
    LoadUsageCounts(file.c_str());
    ASSERT_EQ(256, LoadedUsageCountTotal());
    EXPECT_EQ(9255u, LoadedUsageCounts()[255].command);
}

namespace {
DWORD g_tick = 0;
DWORD FakeTick()
{
    return g_tick;
}
} // namespace

TEST_F(HelpAndVersionTest, FirstRunActivityCountsOnceEveryElevenSeconds)
{
    SetFirstRunActivityClockForTesting(FakeTick);
    g_tick = 100000;
    CountFirstRunActivity();
    g_tick += 10000;
    CountFirstRunActivity();
    EXPECT_EQ(1, ReadFirstRunActivity());
    g_tick += 1000;
    CountFirstRunActivity();
    EXPECT_EQ(2, ReadFirstRunActivity());
    // Not once the thank-you page was shown (read once per run).
    WriteSettingBool(L"Settings", L"Thanks", true);
    SetFirstRunActivityClockForTesting(FakeTick);
    g_tick += 20000;
    CountFirstRunActivity();
    EXPECT_EQ(2, ReadFirstRunActivity());
    SetFirstRunActivityClockForTesting(nullptr);
}

TEST_F(HelpAndVersionTest, PickFromExcludedValuesTakesTheFifthDraw)
{
    WriteSettingString(L"UsageStats", L"LastFailed", L"7");
    const wchar_t* const excluded[] = {L"LastFailed", L"LastFailedReason"};
    wchar_t name[260];
    int value = 0;
    ASSERT_TRUE(PickRandomSettingValue(L"UsageStats", excluded, 2, name, value));
    EXPECT_STREQ(L"LastFailed", name);
    EXPECT_EQ(7, value);
    EXPECT_FALSE(PickRandomSettingValue(L"NoSuchSection", excluded, 2, name, value));
}

namespace {

int ReferralReply(const char*, LByteString& body, int& status)
{
    body.Assign("refdata=a+b%20c%C3%A9%2B&country=DE");
    status = 200;
    return 0;
}

} // namespace

TEST_F(HelpAndVersionTest, ReferralDataIsStoredDecoded)
{
    ReferralFetchFunction previous = SetReferralFetchFunction(ReferralReply);
    EXPECT_EQ(0, FetchReferralData(nullptr));
    SetReferralFetchFunction(previous);
    wchar_t stored[MAX_PATH];
    ReadSettingString(L"Software", L"RefData", L"", stored);
    EXPECT_STREQ(L"a b c\x00e9+", stored);
    ReadSettingString(L"Software", L"InstCountry", L"", stored);
    EXPECT_STREQ(L"DE", stored);
}
