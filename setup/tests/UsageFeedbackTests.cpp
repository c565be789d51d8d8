// The run counters and the feedback pages and prompts: the clock, the draw and the browser are the
// feedback seams, the shell's report parameters stand-in markers ("&P", "&U", "&R"), the rating prompt
// and the survey wizard are driven by posted input, and the comment report is read back from the TLS
// fake's report endpoint.
#include "InstallSession.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LString.h"
#include "setup/FeedbackPages.h"
#include "setup/FeedbackServices.h"
#include "setup/LikeSurvey.h"
#include "setup/RatingPrompt.h"
#include "setup/RelatedPrograms.h"
#include "setup/RunExitPrompts.h"
#include "setup/ScheduledTasks.h"
#include "setup/UsageFeedback.h"
#include "setup/tests/ShellRegistrationFixture.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/PostedSteps.h"
#include "testsupport/TempFilePath.h"

#include <commctrl.h>
#include <prsht.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kFirstInstall = 1750000000; // June 2025

int64_t g_feedbackNow = kFirstInstall;
int g_feedbackDraw = 0;
bool g_startedByTask = false;
std::vector<std::wstring> g_feedbackPages;
std::vector<int> g_surveysAsked; // askNextTime of each survey shown through the seam
int g_surveyAnswer = 0;
const wchar_t* g_surveyComment = L"";
int g_ratingAnswer = -1;
int g_extrasOffers = 0;

const FeedbackShellServices kMarkerServices = {
        [](LString& text) { text.Append(L"?software=Quorvel&appname=Quorvel&version=12.00&P"); },
        [](LString& text) { text.Append(L"&U"); },
        [](LString& text) { text.Append(L"&R"); },
        [](wchar_t* out) { wcscpy(out, L"IID1"); },
        [] { return g_startedByTask; },
};

const UsageFeedbackSeams kRecordingSeams = {
        [] { return g_feedbackNow; },
        [] { return g_feedbackDraw; },
        [](const wchar_t* address) { g_feedbackPages.push_back(address); },
        [] { return g_ratingAnswer; },
        [](bool askNextTime, LString& comment) {
            g_surveysAsked.push_back(askNextTime ? 1 : 0);
            comment.Assign(g_surveyComment);
            return g_surveyAnswer;
        },
        [](HWND) {
            ++g_extrasOffers;
            return 0;
        },
};

// Drives the survey's wizard: once the sheet shows, its steps run one after another on its pages.
class SurveyWizardWalk {
public:
    SurveyWizardWalk(std::deque<std::function<void(HWND sheet)>> pageSteps, std::wstring& title, bool& chained)
            : m_pageSteps(std::move(pageSteps))
    {
        m_driver.reset(new ModalDialogDriver([this, &title, &chained](HWND dialog, int index) {
            if (index != 0)
                return;
            m_sheet = dialog;
            title = ModalDialogDriver::Text(dialog);
            HWND chain = FindWindowW(L"QibSoftware_InstanceChain", L"Quorvel");
            chained = chain && reinterpret_cast<HWND>(GetWindowLongPtrW(chain, GWLP_USERDATA)) == dialog;
            std::deque<std::function<void()>> queued;
            for (const auto& step : m_pageSteps)
                queued.push_back([this, step] { step(m_sheet); });
            m_steps.reset(new PostedSteps(std::move(queued)));
            m_steps->Start();
        }));
    }

private:
    std::deque<std::function<void(HWND)>> m_pageSteps;
    HWND m_sheet = nullptr;
    std::unique_ptr<PostedSteps> m_steps;
    std::unique_ptr<ModalDialogDriver> m_driver;
};

class UsageFeedbackTest : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        g_feedbackNow = kFirstInstall;
        g_feedbackDraw = 0;
        g_startedByTask = false;
        g_feedbackPages.clear();
        g_surveysAsked.clear();
        g_surveyAnswer = 0;
        g_surveyComment = L"";
        g_ratingAnswer = -1;
        g_extrasOffers = 0;
        m_seams = kRecordingSeams;
        m_previousSeams = SetUsageFeedbackSeamsForTesting(&m_seams);
        m_previousServices = InstallFeedbackShellServices(&kMarkerServices);
        m_reports = Wide(InstallTrustEnvironment::Fake().PathOf("fake\\reports"));
        DeleteFolderRecursive(m_reports.c_str());
        ClearUsageCounts();
        // Pages that are not the test's own stay shut.
        WriteSettingBool(L"Settings", L"Thanks", true);
        WriteSettingBool(L"Settings", L"ThanksWeekShown", true);
        WriteRelatedRuns(-1);
    }
    void TearDown() override
    {
        DeleteProgramTask(L"LikeSurvey");
        InstallFeedbackShellServices(m_previousServices);
        SetUsageFeedbackSeamsForTesting(m_previousSeams);
        ClearUsageCounts();
        InstallSessionTest::TearDown();
    }

    std::wstring MainHost() const
    {
        wchar_t host[260];
        GetMakerMainHost(host);
        return host;
    }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (int n = 1;; ++n) {
            const std::wstring path = m_reports + L"\\second-" + std::to_wstring(n) + L".txt";
            std::ifstream file(std::string(path.begin(), path.end()), std::ios::binary);
            if (!file)
                break;
            std::stringstream text;
            text << file.rdbuf();
            reports.push_back(text.str());
        }
        return reports;
    }

    // The reports once there are at least count of them, or after 20 seconds: the post does not wait for
    // the fake's answer, so the fake may still be writing when it returns.
    std::vector<std::string> AwaitReports(size_t count) const
    {
        std::vector<std::string> reports = Reports();
        for (int i = 0; i < 200 && reports.size() < count; ++i) {
            Sleep(100);
            reports = Reports();
        }
        return reports;
    }

    UsageFeedbackSeams m_seams = {};
    const UsageFeedbackSeams* m_previousSeams = nullptr;
    const FeedbackShellServices* m_previousServices = nullptr;
    std::wstring m_reports;
};

// The platform flags the pages and reports carry here: Wine, and a virtual machine when this is one.
std::wstring PlatformFlags()
{
    return std::wstring(L"&wine=1") + (IsHyperVGuestByBios() || IsRunningInVirtualMachine() ? L"&vm=1" : L"");
}

std::string NarrowText(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

TEST_F(UsageFeedbackTest, CommandUsesAddUpAndTravelThroughTheCountFile)
{
    wchar_t sample[32];
    FormatUsageSample(sample);
    EXPECT_STREQ(L"", sample) << "an empty table gives no sample";

    CountCommandUse(0); // ignored
    CountCommandUse(9007);
    CountCommandUse(9007);
    for (int i = 0; i < 300; ++i)
        CountCommandUse(2001);
    for (int id = 3000; id < 3070; ++id) // past the first 64 pairs: the table grows
        CountCommandUse(id);
    ASSERT_EQ(72, UsageCountPairs());
    EXPECT_EQ(2u, UsageCountTable()[0].count);
    EXPECT_EQ(3069u, UsageCountTable()[71].command);

    const struct {
        int draw;
        const wchar_t* expected;
    } draws[] = {
            {0, L"&usage=232F02"},  // 9007 used twice
            {1, L"&usage=07D1FF"},  // 2001: 300 uses capped at 255
            {73, L"&usage=07D1FF"}, // the draw is taken modulo the used pairs
            {71, L"&usage=0BFD01"},
    };
    for (const auto& row : draws) {
        g_feedbackDraw = row.draw;
        FormatUsageSample(sample);
        EXPECT_STREQ(row.expected, sample) << row.draw;
    }

    // Written and read back, the counts of later runs add to them.
    TempFilePath file;
    ASSERT_TRUE(WriteUsageCountFile(file.c_str()));
    ClearUsageCounts();
    ASSERT_TRUE(ReadUsageCountFile(file.c_str()));
    ASSERT_EQ(72, UsageCountPairs());
    CountCommandUse(9007);
    EXPECT_EQ(3u, UsageCountTable()[0].count);
    EXPECT_EQ(300u, UsageCountTable()[1].count);

    // A file cut inside its pairs gives the whole ones; a missing file leaves the table alone.
    std::string bytes = file.Read();
    file.Write(bytes.substr(0, 4 + 2 * 8 + 5));
    ASSERT_TRUE(ReadUsageCountFile(file.c_str()));
    EXPECT_EQ(2, UsageCountPairs());
    EXPECT_FALSE(ReadUsageCountFile(L"C:\\no such folder\\QuorvelCounts.txt"));
    EXPECT_EQ(2, UsageCountPairs());
}

TEST_F(UsageFeedbackTest, RunEndRecordsItsLengthAndCountsNormalCloses)
{
    struct Case {
        const char* name;
        int64_t seconds;
        bool accepted; // the user's close was accepted (not a shutdown)
        int runsBefore;
        int firstRun; // "FirstRunDurationSeconds" afterwards
        int minutes;  // "MinutesRunSinceLastInstall" afterwards
        int runsAfter;
        bool rating;
    };
    const Case cases[] = {
            {"first run of 95 s", 95, true, 0, 95, 2, 1, false},
            {"29 s add no minute", 29, true, 1, 95, 2, 2, false},
            {"30 s add one", 30, true, 2, 95, 3, 3, false},
            {"the ninth normal close", 60, true, 8, 95, 4, 9, true},
            {"a shutdown does not count", 60, false, 8, 95, 5, 8, false},
            {"the tenth close asks no more", 0, true, 9, 95, 5, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingInt(L"Settings", L"Runs", c.runsBefore);
        RunRecord run = StartRunRecord();
        g_feedbackNow += c.seconds;
        run.unfinishedClose = !c.accepted;
        RecordRunEnd(run);
        EXPECT_EQ(c.firstRun, ReadSettingInt(L"Settings", L"FirstRunDurationSeconds", 0));
        EXPECT_EQ(c.minutes, ReadSettingInt(L"Settings", L"MinutesRunSinceLastInstall", 0));
        EXPECT_EQ(c.runsAfter, ReadSettingInt(L"Settings", L"Runs", 0));
        EXPECT_EQ(c.rating, run.ratingRequested);
    }
    EXPECT_EQ(5, ReadSettingInt(L"Settings", L"RunsSinceLastInstall", 0));

    // Suppressed prompts count no close; the usage counts are written all the same.
    CountCommandUse(9090);
    RunRecord quiet = StartRunRecord();
    quiet.unfinishedClose = false;
    quiet.promptsSuppressed = true;
    RecordRunEnd(quiet);
    EXPECT_EQ(10, ReadSettingInt(L"Settings", L"Runs", 0));
    ClearUsageCounts();
    ASSERT_TRUE(ReadUsageCountFile());
    ASSERT_EQ(1, UsageCountPairs());
    EXPECT_EQ(9090u, UsageCountTable()[0].command);
    DeleteUsageCountFile();
}

TEST_F(UsageFeedbackTest, LongTermPageOpensAfter180AndAfter365Days)
{
    WriteSettingInt(L"Settings", L"InstallDateFirst", static_cast<int>(kFirstInstall));
    WriteSettingInt(L"Settings", L"Runs", 41);
    const struct {
        double day;
        bool opens;
        int longTermDays; // afterwards
    } days[] = {
            {179.4, false, 0}, {179.5, true, 180}, {200, false, 180}, {300, false, 180},
            {364, false, 180}, {370, true, 370},   {400, false, 370},
    };
    for (const auto& row : days) {
        g_feedbackPages.clear();
        g_feedbackNow = kFirstInstall + static_cast<int64_t>(row.day * kDay);
        EXPECT_EQ(row.opens, OpenThanksForUsingPage()) << row.day;
        EXPECT_EQ(row.longTermDays, ReadSettingInt(L"Settings", L"LongTermDays", 0)) << row.day;
        EXPECT_EQ(row.opens ? 1u : 0u, g_feedbackPages.size()) << row.day;
    }

    // Day 200 with nothing shown before: the page, with its days and the next run's number.
    WriteSettingInt(L"Settings", L"LongTermDays", 0);
    g_feedbackPages.clear();
    g_feedbackNow = kFirstInstall + 200 * kDay;
    EXPECT_TRUE(OpenThanksForUsingPage());
    ASSERT_EQ(1u, g_feedbackPages.size());
    EXPECT_EQ(L"https://" + MainHost() +
                      L"/software/thanksforusing.html?software=Quorvel&appname=Quorvel&version=12.00&P&U"
                      L"&days=200&runs=42&R",
              g_feedbackPages[0]);
    EXPECT_EQ(200, ReadSettingInt(L"Settings", L"LongTermDays", 0));

    // No first installation recorded: never.
    DeleteSettingValue(L"Settings", L"InstallDateFirst");
    WriteSettingInt(L"Settings", L"LongTermDays", 0);
    EXPECT_FALSE(OpenThanksForUsingPage());
}

TEST_F(UsageFeedbackTest, ThanksPageOpensOnceOnTheReferralHost)
{
    const struct {
        const wchar_t* refData;
        const wchar_t* installerDomain; // null: not set
        const wchar_t* host;            // null: the main host
    } cases[] = {
            {L"", nullptr, nullptr},
            {L"ref=abc", L"get.example.org", L"get.example.org"},
            {L"ref=abc&refdate=20250601", L"get.example.org", L"secure.qibsoftware.com"},
            {L"x=1&refdate=20250601&ref=abc", nullptr, L"secure.qibsoftware.com"},
            {L"ref=&refdate=20250601", L"get.example.org", L"get.example.org"},
            {L"xref=abc&refdate=1", L"get.example.org", L"get.example.org"},
            {L"ref=abc", L"evil.example/x?", nullptr}, // not a host name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.refData)));
        WriteSettingString(L"Software", L"RefData", c.refData);
        if (c.installerDomain)
            WriteSettingString(L"Software", L"InstallerDomain", c.installerDomain);
        else
            DeleteSettingValue(L"Software", L"InstallerDomain");
        wchar_t host[260];
        GetReferralHost(host);
        EXPECT_EQ(c.host ? std::wstring(c.host) : MainHost(), host);
    }

    WriteSettingString(L"Software", L"RefData", L"ref=abc&refdate=20250601");
    WriteSettingInt(L"Settings", L"FirstRunDurationSeconds", 95);
    WriteSettingInt(L"Settings", L"FirstRunActive10sec", 3);
    WriteSettingString(L"Software", L"SVar", L"FG5t"); // no survey draw
    DeleteSettingValue(L"Settings", L"Thanks");
    OpenThanksPage();
    OpenThanksPage();
    ASSERT_EQ(1u, g_feedbackPages.size());
    EXPECT_EQ(L"https://secure.qibsoftware.com/software/thanks.html?software=Quorvel&appname=Quorvel&version=12.00"
              L"&P&U&secsfr=95&active10s=3&R",
              g_feedbackPages[0]);
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"Thanks", false));

    // Without a first run's length there is no "secsfr".
    DeleteSettingValue(L"Settings", L"Thanks");
    DeleteSettingValue(L"Settings", L"FirstRunDurationSeconds");
    OpenThanksPage();
    ASSERT_EQ(2u, g_feedbackPages.size());
    EXPECT_FALSE(Contains(g_feedbackPages[1], L"secsfr"));
}

TEST_F(UsageFeedbackTest, ThanksPageDrawsTheSurveyOnTheClock)
{
    wchar_t folder[MAX_PATH];
    ASSERT_TRUE(CreateUniqueTempFolder(folder));
    WriteSettingString(L"Settings", L"InstallerPath", folder);
    constexpr int64_t kBuild = 1744243200; // 10 April 2025
    WriteSettingString(L"Software", L"SVar", L"FG5h");

    // Wine answers as a system before Vista, which has no such tasks: nothing is scheduled.
    DeleteSettingValue(L"Settings", L"Thanks");
    g_feedbackNow = kBuild + 4;
    OpenThanksPage();
    EXPECT_FALSE(SchedulerValueExists(L"LikeSurvey"));
    EXPECT_FALSE(SettingExists(L"Software", L"ShowSurveyNow"));

    shellreg::WindowsVersionScope windows10(false);
    const struct {
        const char* name;
        const wchar_t* flags;
        int64_t now;
        bool scheduled;
        bool soon;
    } cases[] = {
            {"feature off", L"FG5t", kBuild + 4, false, false},
            {"first three weeks, even half", L"FG5h", kBuild + 4, true, true},
            {"first three weeks, odd half", L"FG5h", kBuild + 6, true, false},
            {"first three weeks, odd second", L"FG5h", kBuild + 5, false, false},
            {"later, a tenth", L"FG5h", kBuild + 1814400 + 20, true, true},
            {"later, not a tenth", L"FG5h", kBuild + 1814400 + 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettingValue(L"Settings", L"Thanks");
        DeleteSettingValue(L"Software", L"ShowSurveyNow");
        DeleteProgramTask(L"LikeSurvey");
        WriteSettingString(L"Software", L"SVar", c.flags);
        g_feedbackNow = c.now;
        OpenThanksPage();
        EXPECT_EQ(c.scheduled, SchedulerValueExists(L"LikeSurvey"));
        EXPECT_EQ(c.soon, ReadSettingBool(L"Software", L"ShowSurveyNow", false));
    }
    DeleteFolderRecursive(folder);
}

TEST_F(UsageFeedbackTest, SecondWeekPageOpensFromDay7UpToDay14)
{
    WriteSettingInt(L"Settings", L"InstallDate", static_cast<int>(kFirstInstall));
    const struct {
        int64_t seconds;
        bool startedByTask;
        bool opens;
    } cases[] = {
            {7 * kDay - 1, false, false}, {14 * kDay, false, false}, {10 * kDay, true, false},
            {7 * kDay, false, true},      {13 * kDay, false, false}, // shown once only
    };
    DeleteSettingValue(L"Settings", L"ThanksWeekShown");
    for (const auto& c : cases) {
        g_feedbackPages.clear();
        g_feedbackNow = kFirstInstall + c.seconds;
        g_startedByTask = c.startedByTask;
        CheckThanksForTheWeek();
        ASSERT_EQ(c.opens ? 1u : 0u, g_feedbackPages.size()) << c.seconds;
        if (c.opens) {
            EXPECT_EQ(L"https://" + MainHost() +
                              L"/software/thanksfortheweek.html?software=Quorvel&appname=Quorvel&version=12.00&P&U&R",
                      g_feedbackPages[0]);
        }
    }
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"ThanksWeekShown", false));
}

TEST_F(UsageFeedbackTest, ExitBringsBackTheUnansweredSurveyInsteadOfCounting)
{
    WriteSettingBool(L"Software", L"ShowSurvey", true);
    WriteSettingInt(L"Settings", L"Runs", 8);
    g_surveyAnswer = kSurveyLiked;
    RunRecord run = StartRunRecord();
    run.unfinishedClose = false;
    RunExitPrompts(run);
    ASSERT_EQ(1u, g_surveysAsked.size());
    EXPECT_EQ(1, g_surveysAsked[0]) << "the survey offers \"Ask me next time.\"";
    EXPECT_EQ(8, ReadSettingInt(L"Settings", L"Runs", 0));
    EXPECT_FALSE(run.ratingRequested);
    EXPECT_FALSE(ReadSettingBool(L"Software", L"ShowSurvey", false));
    ASSERT_EQ(1u, g_feedbackPages.size());
    EXPECT_TRUE(Contains(g_feedbackPages[0], L"/software/likeit.html?"));

    // Left unanswered, it comes back at the next exit.
    g_surveyAnswer = 0;
    WriteSettingBool(L"Software", L"ShowSurvey", true);
    RunExitPrompts(run);
    EXPECT_TRUE(ReadSettingBool(L"Software", L"ShowSurvey", false));
    EXPECT_EQ(2u, g_surveysAsked.size());
}

TEST_F(UsageFeedbackTest, SurveyAnswersDecideWhatFollows)
{
    const struct {
        int answer;
        const wchar_t* comment;
        bool runAgain;
        bool comesBack; // "ShowSurvey" afterwards
        size_t pages;
        size_t reports;
    } cases[] = {
            {kSurveyLiked, L"", false, false, 1, 0},
            {kSurveyDisliked, L"0123456789", false, false, 0, 0},  // 10 characters are not sent
            {kSurveyDisliked, L"It crashes!", false, false, 0, 1}, // 11 are
            {kSurveyRunAgain, L"", true, true, 0, 0},
            {kSurveyAskNextTime, L"", false, true, 0, 0},
            {0, L"", false, true, 0, 0},
    };
    std::vector<std::string> reports;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        g_feedbackPages.clear();
        DeleteFolderRecursive(m_reports.c_str());
        DeleteSettingValue(L"Software", L"ShowSurvey");
        WriteSettingBool(L"Software", L"ShowSurveyNow", true);
        g_surveyAnswer = c.answer;
        g_surveyComment = c.comment;
        EXPECT_EQ(c.runAgain, RunLikeSurvey());
        EXPECT_EQ(c.comesBack, ReadSettingBool(L"Software", L"ShowSurvey", false));
        EXPECT_FALSE(SettingExists(L"Software", L"ShowSurveyNow"));
        EXPECT_EQ(c.pages, g_feedbackPages.size());
        EXPECT_EQ(c.reports, AwaitReports(c.reports).size());
        if (c.reports)
            reports = Reports();
    }
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("software=Quorvel&version=12.00&report=COMMENT&text=COMMENT-It%20crashes!&language=en&platform=Win" +
                      NarrowText(PlatformFlags()) + "&U",
              reports[0]);
}

TEST_F(UsageFeedbackTest, CommentReportEncodesItsTextAsUtf8)
{
    LString form;
    // "é", a letter outside the plane (a surrogate pair) and the kept marks.
    BuildCommentReport(L"caf\u00e9 \U0001F600 a-b.c_d~e!", form);
    const std::wstring text = form.Text();
    EXPECT_TRUE(Contains(text, L"&text=COMMENT-caf%C3%A9%20%F0%9F%98%80%20a-b.c_d~e!&language=en")) << text;
}

TEST_F(UsageFeedbackTest, OptionalExtrasAreOfferedOnTheFourthCountedExit)
{
    const std::wstring product = L"QvFeedbackExtra" + std::to_wstring(GetCurrentProcessId());
    const RelatedProduct rows[] = {
            {L"Extra", L"qvextrasetup", product.c_str(), L"InstallDate", L"pageExtra", false, L"A test program."}};
    SetRelatedProgramTableForTesting(rows, 1);
    WriteSettingString(L"Software", L"SVar", L"CFRc");
    DeleteMachineSettingValue(L"Settings", L"RelatedRuns");
    for (int exit = 1; exit <= 6; ++exit) {
        OfferOptionalExtras();
        EXPECT_EQ(exit >= 4 ? 1 : 0, g_extrasOffers) << exit;
    }
    EXPECT_EQ(4, ReadRelatedRuns());

    // An offer the user ended is not made again; without the feature nothing shows.
    WriteRelatedRuns(-1);
    for (int exit = 1; exit <= 5; ++exit)
        OfferOptionalExtras();
    WriteSettingString(L"Software", L"SVar", L"CFRo");
    WriteRelatedRuns(3);
    OfferOptionalExtras();
    EXPECT_EQ(1, g_extrasOffers);
    SetRelatedProgramTableForTesting(nullptr, 0);
}

// The real prompts, driven by posted input.
TEST_F(UsageFeedbackTest, RatingPromptOpensTheRatingPage)
{
    m_seams.chooseRating = RealUsageFeedbackSeams().chooseRating;
    WriteSettingString(L"Software", L"Ref", L"r 1");
    WriteSettingString(L"Software", L"SVar", L"Ab1c");
    const struct {
        int button; // -1: the dialog is closed
        const wchar_t* rating;
    } cases[] = {{5001, L"&rating=2&"}, {5003, L"&rating=4&"}, {5004, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        g_feedbackPages.clear();
        std::wstring title;
        HWND chainTarget = nullptr;
        HWND shown = nullptr;
        ModalDialogDriver driver([&](HWND dialog, int) {
            shown = dialog;
            title = ModalDialogDriver::Text(dialog);
            HWND chain = FindWindowW(L"QibSoftware_InstanceChain", L"Quorvel");
            chainTarget = chain ? reinterpret_cast<HWND>(GetWindowLongPtrW(chain, GWLP_USERDATA)) : nullptr;
            if (c.button > 0)
                PostMessageW(dialog, TDM_CLICK_BUTTON, c.button, 0);
            else
                PostMessageW(dialog, WM_CLOSE, 0, 0);
        });
        ShowRatingPrompt();
        EXPECT_EQ(L"Rate Quorvel", title);
        EXPECT_EQ(shown, chainTarget) << "the chain window leads to the dialog";
        EXPECT_EQ(nullptr, FindWindowW(L"QibSoftware_InstanceChain", L"Quorvel")) << "and goes with it";
        ASSERT_EQ(c.rating ? 1u : 0u, g_feedbackPages.size());
        if (!c.rating)
            continue;
        const std::wstring& page = g_feedbackPages[0];
        EXPECT_EQ(0u, page.find(L"https://" + MainHost() +
                                L"/software/rateit.html?software=Quorvel&appname=Quorvel%20Graphic%20Design%20Software"
                                L"&version=12.00&rating="))
                << page;
        EXPECT_TRUE(Contains(page, c.rating));
        EXPECT_TRUE(Contains(
                page, (L"&os=Win" + PlatformFlags() + L"&lang=en&appbits=32&base=quorvel&domain=qibsoftware&ref=r%201")
                              .c_str()))
                << page;
        EXPECT_TRUE(Contains(page, L"&instby=dl&iid=IID1&svar=Ab1c&U"));
    }
}

TEST_F(UsageFeedbackTest, SurveyWizardWalkedByPostedInput)
{
    m_seams.runSurveyWizard = RealUsageFeedbackSeams().runSurveyWizard;
    std::wstring title;
    bool chained = false;
    // Runs the steps on the wizard's pages once it shows, noting its title and its chain window.
    auto walk = [&](std::deque<std::function<void(HWND sheet)>> pageSteps) {
        return std::unique_ptr<SurveyWizardWalk>(new SurveyWizardWalk(std::move(pageSteps), title, chained));
    };
    auto page = [](HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); };
    auto choose = [&](int id) { return [&, id](HWND sheet) { ModalDialogDriver::Press(page(sheet), id); }; };
    auto type = [&](const std::wstring& text) {
        return [&, text](HWND sheet) {
            for (wchar_t c : text)
                PostMessageW(GetDlgItem(page(sheet), kSurveyCommentItem), WM_CHAR, c, 1);
        };
    };
    auto press = [](int button) { return [button](HWND sheet) { PostMessageW(sheet, PSM_PRESSBUTTON, button, 0); }; };

    // "Yes": the like-it page, without a mail address.
    {
        auto driver = walk({choose(kSurveyLiked)});
        EXPECT_FALSE(RunLikeSurvey());
    }
    EXPECT_EQ(L"Rate Quorvel", title);
    EXPECT_TRUE(chained);
    ASSERT_EQ(1u, g_feedbackPages.size());
    EXPECT_EQ(L"https://" + MainHost() + L"/software/likeit.html?software=Quorvel&version=12.00" + PlatformFlags() +
                      L"&appname=Quorvel%20Graphic%20Design%20Software&domain=&base=quorvel&email=&U",
              g_feedbackPages[0]);
    EXPECT_FALSE(ReadSettingBool(L"Software", L"ShowSurvey", false));

    // "No", then 11 characters submitted: the comment report.
    {
        auto driver = walk({choose(kSurveyDisliked), type(L"Too slow!!!"), press(PSBTN_FINISH)});
        EXPECT_FALSE(RunLikeSurvey());
    }
    std::vector<std::string> reports = AwaitReports(1);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(0u, reports[0].find("software=Quorvel&version=12.00&report=COMMENT&text=COMMENT-Too%20slow!!!&"))
            << reports[0];

    // "No", then "I don't want to tell you": nothing is sent, and the survey does not come back.
    {
        auto driver = walk({choose(kSurveyDisliked), type(L"Never mind that"), press(PSBTN_CANCEL)});
        EXPECT_FALSE(RunLikeSurvey());
    }
    EXPECT_EQ(1u, Reports().size());
    EXPECT_FALSE(ReadSettingBool(L"Software", L"ShowSurvey", false));

    // "Run it for me again now": true, and the survey comes back at the next exit.
    {
        auto driver = walk({choose(kSurveyRunAgain)});
        EXPECT_TRUE(RunLikeSurvey());
    }
    EXPECT_TRUE(ReadSettingBool(L"Software", L"ShowSurvey", false));

    // Cancelled on the first page: the survey comes back; scheduled soon, the third choice asks later.
    DeleteSettingValue(L"Software", L"ShowSurvey");
    WriteSettingBool(L"Software", L"ShowSurveyNow", true);
    bool asksLater = false;
    {
        auto driver = walk({[&](HWND sheet) {
                                asksLater = GetDlgItem(page(sheet), kSurveyAskNextTime) != nullptr &&
                                            GetDlgItem(page(sheet), kSurveyRunAgain) == nullptr;
                            },
                            press(PSBTN_CANCEL)});
        EXPECT_FALSE(RunLikeSurvey());
    }
    EXPECT_TRUE(asksLater);
    EXPECT_TRUE(ReadSettingBool(L"Software", L"ShowSurvey", false));
    EXPECT_EQ(nullptr, FindWindowW(L"QibSoftware_InstanceChain", L"Quorvel"));
}

} // namespace
