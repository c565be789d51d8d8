#include "shell/ProgramEntry.h"
#include "shell/launcher/SuiteLauncher.h"

#include "foundation/system/CommandLine.h"
#include "foundation/text/LString.h"
#include "setup/FeedbackServices.h"
#include "setup/RelatedPrograms.h"
#include "setup/Uninstaller.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

// The survey's answer in the entry's tests, and how often it was asked.
int g_entrySurveyAnswer = kSurveyRunAgain;
int g_entrySurveysRun = 0;

class ProgramEntryTest : public SettingsTestRoot {
protected:
    // The launcher modes ("-suite", "-extsuite") would run the modal launcher and "-surveysched" the
    // survey's wizard: both are left out.
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        m_launcher = SetSuiteLauncherShowForTesting([](HWND, const wchar_t*) {});
        g_entrySurveyAnswer = kSurveyRunAgain;
        g_entrySurveysRun = 0;
        m_seams = CurrentUsageFeedbackSeams();
        m_seams.runSurveyWizard = [](bool, LString&) {
            ++g_entrySurveysRun;
            return g_entrySurveyAnswer;
        };
        m_previousSeams = SetUsageFeedbackSeamsForTesting(&m_seams);
    }
    void TearDown() override
    {
        SetUsageFeedbackSeamsForTesting(m_previousSeams);
        SetSuiteLauncherShowForTesting(m_launcher);
        SetCommandLineArgumentsForTesting(nullptr, 0);
        SettingsTestRoot::TearDown();
    }
    SuiteLauncherShowFunction m_launcher = nullptr;
    UsageFeedbackSeams m_seams = {};
    const UsageFeedbackSeams* m_previousSeams = nullptr;
};

TEST_F(ProgramEntryTest, ModeSwitches)
{
    struct Case {
        std::vector<const wchar_t*> arguments;
        EntryOutcome outcome;
        int exitCode;
        std::vector<std::wstring> left; // the argument list afterwards (unchanged when empty)
    };
    const Case cases[] = {
            {{L"q.exe", L"-elevated", L"x"}, EntryOutcome::End, 1, {}},
            {{L"q.exe", L"-elevated"}, EntryOutcome::Continue, 0, {}}, // needs 3 arguments
            {{L"q.exe", L"-exe", L"Trace"}, EntryOutcome::End, 1, {}}, // no such child command
            {{L"q.exe", L"-exe"}, EntryOutcome::Continue, 0, {}},
            {{L"q.exe", L"-installsched"}, EntryOutcome::End, 0, {}},
            {{L"q.exe", L"-InstallSched"}, EntryOutcome::Continue, 0, {}},             // case-sensitive
            {{L"q.exe", L"-installschedx"}, EntryOutcome::Continue, 0, {}},            // whole switch compared
            {{L"q.exe", L"a.qvl", L"-elevated", L"x"}, EntryOutcome::Continue, 0, {}}, // only as argument 1
            {{L"q.exe", L"-systemnotifyevent"}, EntryOutcome::End, 0, {}},
            {{L"q.exe", L"-systemnotifyeventopenapp", L"a.qvl"}, EntryOutcome::Continue, 0, {L"q.exe", L"a.qvl"}},
            {{L"q.exe", L"-surveysched"}, EntryOutcome::Continue, 0, {L"q.exe"}},
            {{L"q.exe", L"-remfiletyperunspecial", L"id", L".qvl"}, EntryOutcome::End, 0, {}},
            {{L"q.exe", L"-remfiletyperunspecial", L"id"}, EntryOutcome::Continue, 0, {}},
            {{L"q.exe", L"-addremfiletyperun", L"", L"", L"", L"d", L"3"}, EntryOutcome::End, 0, {}}, // empty lists
            {{L"q.exe", L"-extsuite"}, EntryOutcome::End, 0, {}},
            {{L"q.exe", L"-extfind"}, EntryOutcome::End, 0, {}},                                 // nothing to hand over
            {{L"q.exe", L"-extfind", L"NoSuchProgram", L"C:\\a.png"}, EntryOutcome::End, 0, {}}, // no row: nothing
            {{L"q.exe", L"-bootstrap"}, EntryOutcome::Continue, 0, {}}, // an install switch, not a mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.arguments[1])));
        SetCommandLineArgumentsForTesting(c.arguments.data(), static_cast<int>(c.arguments.size()));
        int exitCode = -1;
        EXPECT_EQ(c.outcome, RunModeSwitch(exitCode));
        EXPECT_EQ(c.exitCode, exitCode);
        int count = 0;
        const wchar_t* const* left = GetCommandLineArguments(count);
        const size_t expected = c.left.empty() ? c.arguments.size() : c.left.size();
        ASSERT_EQ(expected, static_cast<size_t>(count));
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(c.left[i], left[i]);
    }
    EXPECT_TRUE(WasStartedByReminder());
}

TEST_F(ProgramEntryTest, SurveyModeStartsTheProgramOnlyWhenAskedTo)
{
    const wchar_t* arguments[] = {L"q.exe", L"-surveysched"};
    // "Ask me next time.": the process ends, and the survey comes back at the next exit.
    g_entrySurveyAnswer = kSurveyAskNextTime;
    SetCommandLineArgumentsForTesting(arguments, 2);
    int exitCode = -1;
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    EXPECT_EQ(0, exitCode);
    EXPECT_TRUE(ReadSettingBool(L"Software", L"ShowSurvey", false));

    // While the uninstaller runs, nothing is asked and the process ends.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kUninstallerInstanceClass;
    RegisterClassW(&windowClass);
    HWND uninstaller = CreateWindowExW(0, kUninstallerInstanceClass, L"Quorvel", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                       nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, uninstaller);
    g_entrySurveyAnswer = kSurveyRunAgain;
    g_entrySurveysRun = 0;
    SetCommandLineArgumentsForTesting(arguments, 2);
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    EXPECT_EQ(0, g_entrySurveysRun);
    DestroyWindow(uninstaller);
}

TEST_F(ProgramEntryTest, InstallRelatedReadsAHexMaskAfterItsPrefix)
{
    const wchar_t* arguments[] = {L"q.exe", L"-installrelatedNow", L"1aFz9"};
    SetCommandLineArgumentsForTesting(arguments, 3);
    int exitCode = -1;
    // An empty related-program table: the background mode runs and ends without installing anything.
    const RelatedProduct none[1] = {};
    SetRelatedProgramTableForTesting(none, 0);
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    SetRelatedProgramTableForTesting(nullptr, 0);
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(0x1AFu, GetRelatedProgramMask());
    EXPECT_EQ(0u, ParseHexMask(L"g1"));
    EXPECT_EQ(0xFFFFFFFFu, ParseHexMask(L"ffffffff"));
}

TEST_F(ProgramEntryTest, SuiteCountsItsUse)
{
    const wchar_t* arguments[] = {L"q.exe", L"-suite"};
    SetCommandLineArgumentsForTesting(arguments, 2);
    static int shown = 0;
    shown = 0;
    const SuiteLauncherShowFunction old = SetSuiteLauncherShowForTesting([](HWND parent, const wchar_t*) {
        EXPECT_EQ(nullptr, parent); // standing alone
        ++shown;
    });
    int exitCode = -1;
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    SetSuiteLauncherShowForTesting(old);
    EXPECT_EQ(2, shown);
    EXPECT_EQ(2, ReadSettingInt(L"SuiteUsage", L"oe", 0));
}

// The elevated children's switches hand their quoted arguments to the file-type operations in the
// order the program writes them: extension list, program path, verb list and icon index.
TEST_F(ProgramEntryTest, FileTypeChildSwitchesAddAndRemoveTheVerb)
{
    const wchar_t* program = L"C:\\Program Files\\Q Dir\\quorvel.exe";
    const wchar_t* add[] = {L"q.exe", L"-addfiletyperunspecial", L".qvlentrytest", program, L"Edit with Quorvel", L"0"};
    SetCommandLineArgumentsForTesting(add, 6);
    int exitCode = -1;
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    const wchar_t* verb = L"SystemFileAssociations\\.qvlentrytest\\Shell\\Edit with Quorvel\\command";
    wchar_t command[MAX_PATH] = {};
    DWORD bytes = sizeof(command);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CLASSES_ROOT, verb, nullptr, RRF_RT_REG_SZ, nullptr, command, &bytes));
    EXPECT_EQ(std::wstring(L"\"") + program + L"\"  \"%L\"", command);
    const wchar_t* remove[] = {L"q.exe", L"-remfiletyperunspecial", L".qvlentrytest", L"Edit with Quorvel"};
    SetCommandLineArgumentsForTesting(remove, 4);
    EXPECT_EQ(EntryOutcome::End, RunModeSwitch(exitCode));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, verb, 0, KEY_READ, &key));
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        for (const wchar_t* name : {L"Software\\Classes\\.qvlentrytest", L"Software\\Classes\\Qib.Quorvel.qvlentrytest",
                                    L"Software\\Classes\\SystemFileAssociations\\.qvlentrytest"})
            SHDeleteKeyW(root, name);
}

// The switches reach the right stage with the right flag; the stages themselves are the setup
// library's (its self-installer and uninstaller tests), so recorders stand in for them here.
std::wstring g_installModeRun;

TEST_F(ProgramEntryTest, InstallSwitches)
{
    const InstallModeRunners recorders = {
            [](bool quiet) { g_installModeRun = quiet ? L"uninstall quiet" : L"uninstall"; },
            [](bool quiet) { g_installModeRun = quiet ? L"uninstall2 quiet" : L"uninstall2"; },
            [](bool bootstrap) {
                g_installModeRun = bootstrap ? L"bootstrap" : L"installer";
                return 7;
            },
    };
    SetInstallModeRunnersForTesting(&recorders);
    struct Case {
        std::vector<const wchar_t*> arguments;
        EntryOutcome outcome;
        int exitCode;
        const wchar_t* run; // the stage that ran ("" none)
    };
    const Case cases[] = {
            {{L"q.exe", L"a.qvl", L"-uninstall"}, EntryOutcome::End, 0, L"uninstall"}, // wherever it stands
            {{L"q.exe", L"-uninstall", L"x", L"-quiet"}, EntryOutcome::End, 0, L"uninstall quiet"},
            {{L"q.exe", L"-uninstall2", L"-quiet"}, EntryOutcome::End, 0, L"uninstall2 quiet"},
            {{L"q.exe", L"-uninstall2"}, EntryOutcome::End, 0, L"uninstall2"},
            {{L"q.exe", L"-bootstrap"}, EntryOutcome::End, 7, L"bootstrap"}, // the installer's result is the exit code
            {{L"q.exe", L"x", L"-installer"}, EntryOutcome::Continue, 0, L""}, // only as argument 1
            {{L"q.exe", L"-installer"}, EntryOutcome::End, 7, L"installer"},
            {{L"q.exe"}, EntryOutcome::Continue, 0, L""},
    };
    for (const Case& c : cases) {
        g_installModeRun.clear();
        SetCommandLineArgumentsForTesting(c.arguments.data(), static_cast<int>(c.arguments.size()));
        int exitCode = -1;
        EXPECT_EQ(c.outcome, RunInstallSwitches(exitCode)) << c.run;
        EXPECT_EQ(c.exitCode, exitCode) << c.run;
        EXPECT_EQ(std::wstring(c.run), g_installModeRun);
    }
    SetInstallModeRunnersForTesting(nullptr);
}

TEST(RecentReleaseTest, DeadlineByVersion)
{
    constexpr int64_t kBuilt = 1700000000;
    constexpr int64_t kDay = 86400;
    struct Case {
        double version;
        int64_t after; // seconds after the build time
        bool recent;
    };
    const Case cases[] = {
            {0.9, 1000 * kDay, true},
            {1.0, 3 * kDay + 14 * kDay, true},
            {1.0, 3 * kDay + 14 * kDay + 1, false},
            {2.5, 3 * kDay + 7 * kDay, true},
            {2.5, 3 * kDay + 7 * kDay + 1, false},
            {12.0, 6 * kDay, true},
            {12.0, 6 * kDay + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.recent, IsRecentReleaseAt(c.version, kBuilt, kBuilt + c.after)) << c.version << " " << c.after;
}

} // namespace

namespace {

TEST(ProgramFolderTest, TextUpToTheLastSeparator)
{
    struct Case {
        const wchar_t* path;
        bool found;
        const wchar_t* folder;
    };
    const Case cases[] = {
            {L"C:\\Program Files\\Quorvel\\quorvel.exe", true, L"C:\\Program Files\\Quorvel"},
            {L"/home/user/quorvel/quorvel.exe", true, L"/home/user/quorvel"},
            {L"C:\\apps/quorvel.exe", true, L"C:\\apps"},
            {L"/quorvel.exe", true, L"/"},
            {L"quorvel.exe", false, L""},
    };
    for (const Case& c : cases) {
        wchar_t folder[MAX_PATH];
        EXPECT_EQ(c.found, GetProgramFolderOf(c.path, folder)) << c.path;
        EXPECT_STREQ(c.folder, folder) << c.path;
    }
}

TEST_F(ProgramEntryTest, InstallerForgetsTheVersionChecks)
{
    const wchar_t* const forgotten[] = {L"VersionCheckAfterCrash", L"LastCrashCheck", L"OSCheck", L"OSCheckWinRelease",
                                        L"NewerVersion"};
    for (const wchar_t* name : forgotten)
        WriteSettingString(L"Settings", name, L"1");
    WriteSettingString(L"Settings", L"CurrentVersion", L"12.00");
    ForgetVersionChecks();
    for (const wchar_t* name : forgotten)
        EXPECT_FALSE(SettingExists(L"Settings", name)) << name;
    EXPECT_TRUE(SettingExists(L"Settings", L"CurrentVersion"));
}

} // namespace
