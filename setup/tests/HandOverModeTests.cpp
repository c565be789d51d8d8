// The "-extfind" mode with a hand-over row of the tests' own: the stand-in program (tests/companion)
// is "installed" into a fake Program Files, and the install question and the download are recorded.
#include "setup/HandOverMode.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/ComponentInstall.h"
#include "setup/SuiteExtensions.h"
#include "setup/SuiteHandOverTables.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kHandOverKey[] = L"QvHandOverTest";
constexpr wchar_t kHandOverVerbExtension[] = L"qvhox";

std::vector<std::wstring> g_handOverEvents;
bool g_handOverAgree = true;
int g_handOverDownloadResult = 0;
std::wstring g_handOverProgramFiles;

void InstallHandOverStandIn()
{
    const std::wstring folder = g_handOverProgramFiles + L"\\Qib Software\\" + kHandOverKey;
    CreateFolderTree(folder.c_str());
    CopyFileW(BuiltComponentPath(QUORVEL_TEST_COMPANION).c_str(), (folder + L"\\" + kHandOverKey + L".exe").c_str(),
              FALSE);
    WriteRegistryString(HKEY_CURRENT_USER, (std::wstring(L"Software\\Qib Software\\") + kHandOverKey).c_str(), L"",
                        L"");
}

bool RecordHandOverQuestion(const wchar_t* displayName, const wchar_t* aboutAddress)
{
    g_handOverEvents.push_back(std::wstring(L"ask ") + displayName + L" " + aboutAddress);
    return g_handOverAgree;
}

// A download that "installs" the program when it succeeds, as the real installer leaves it.
int RecordHandOverDownload(LTaskContext&, const wchar_t* displayName, const wchar_t* installerName, const wchar_t* tag,
                           bool quiet)
{
    g_handOverEvents.push_back(std::wstring(L"download ") + displayName + L" " + installerName + L" " + tag +
                               (quiet ? L" quiet" : L""));
    if (g_handOverDownloadResult == 0)
        InstallHandOverStandIn();
    return g_handOverDownloadResult;
}

class HandOverModeTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ASSERT_TRUE(CreateUniqueTempFolder(m_root));
        g_handOverProgramFiles = std::wstring(m_root) + L"\\pf";
        const std::wstring appData = std::wstring(m_root) + L"\\ad";
        SetComponentRootsForTesting(g_handOverProgramFiles.c_str(), appData.c_str());
        m_log = std::wstring(m_root) + L"\\companion.log";
        SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_LOG", m_log.c_str());
        g_handOverEvents.clear();
        g_handOverAgree = true;
        g_handOverDownloadResult = 0;
        const HandOverHooks hooks = {RecordHandOverQuestion, RecordHandOverDownload};
        SetHandOverHooksForTesting(&hooks);
        m_previousTables = SetHandOverTablesForTesting(&m_tables);
        GetModuleFileNameW(nullptr, m_self, MAX_PATH);
    }
    void TearDown() override
    {
        SetHandOverTablesForTesting(m_previousTables);
        SetHandOverHooksForTesting(nullptr);
        SetEnvironmentVariableW(L"QUORVEL_TEST_COMPANION_LOG", nullptr);
        DeleteRegistryTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Qib Software\\") + kHandOverKey).c_str());
        DeleteRegistryTree(HKEY_CURRENT_USER, L"Software\\Classes\\SystemFileAssociations\\.qvhox");
        SetComponentRootsForTesting(nullptr, nullptr);
        DeleteFolderRecursive(m_root);
        SettingsTestRoot::TearDown();
    }

    void Run(std::vector<std::wstring> arguments)
    {
        arguments.insert(arguments.begin(), {m_self, L"-extfind"});
        std::vector<const wchar_t*> pointers;
        for (const std::wstring& argument : arguments)
            pointers.push_back(argument.c_str());
        RunHandOver(pointers.data(), static_cast<int>(pointers.size()));
    }
    // The stand-in's command lines, waited for up to 10 s when one is expected.
    std::string Log(bool expectLine) const
    {
        std::string text;
        for (int attempt = 0; attempt < (expectLine ? 100 : 1); ++attempt) {
            text.clear();
            HANDLE file = CreateFileW(m_log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
            char buffer[4096];
            DWORD got = 0;
            while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got)
                text.append(buffer, got);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
            if (!text.empty())
                break;
            Sleep(100);
        }
        return text;
    }
    std::string Expected(const wchar_t* file) const
    {
        const std::wstring line = L"\"" + g_handOverProgramFiles + L"\\Qib Software\\" + kHandOverKey + L"\\" +
                                  kHandOverKey + L".exe\"" + (file ? std::wstring(L" \"") + file + L"\"" : L"") + L"\n";
        return std::string(line.begin(), line.end());
    }

    wchar_t m_root[MAX_PATH] = {};
    wchar_t m_self[MAX_PATH] = {};
    std::wstring m_log;
    const HandOverProgram m_program[1] = {{kHandOverKey, L"qvhandoversetup", L"Hand-over Tool", L"handover/"}};
    const TypeVerbRow m_verbs[1] = {{kHandOverKey, L"QvHoOpen", {kHandOverVerbExtension}, L"Open with Hand-over Tool"}};
    const SuiteHandOverTables m_tables = {m_program, 1, nullptr, 0, m_verbs, 1, nullptr, 0};
    const SuiteHandOverTables* m_previousTables = nullptr;
};

TEST_F(HandOverModeTest, AnInstalledProgramStartsWithTheFileQuoted)
{
    InstallHandOverStandIn();
    Run({kHandOverKey, L"C:\\My Pictures\\a b.png"});
    EXPECT_EQ(Expected(L"C:\\My Pictures\\a b.png"), Log(true));
    EXPECT_TRUE(g_handOverEvents.empty()) << "nothing is asked or downloaded";
    DeleteFileW(m_log.c_str());
    Run({kHandOverKey});
    EXPECT_EQ(Expected(nullptr), Log(true));
}

TEST_F(HandOverModeTest, KeysWithoutARowAndUnsafeFilesStartNothing)
{
    InstallHandOverStandIn();
    const std::vector<std::vector<std::wstring>> cases = {
            {},                                       // no key
            {L"qvhandovertest", L"C:\\a.png"},        // keys are compared exactly
            {L"Components", L"C:\\a.png"},            // a maker key without a row
            {kHandOverKey, L"C:\\a.png\" -evil \"b"}, // a quote would end the file argument
    };
    for (const auto& arguments : cases)
        Run(arguments);
    Sleep(500);
    EXPECT_EQ("", Log(false));
    EXPECT_TRUE(g_handOverEvents.empty());
}

TEST_F(HandOverModeTest, AMissingProgramIsInstalledAfterTheQuestionAndItsVerbsGo)
{
    // This program's hand-over verb for the missing program goes once the program is installed.
    wchar_t program[MAX_PATH];
    if (!GetInstalledExePath(program))
        wcscpy(program, m_self);
    wchar_t command[520];
    FormatHandOverCommand(command, program, kHandOverKey);
    const std::wstring verb = L"Software\\Classes\\SystemFileAssociations\\.qvhox\\Shell\\QvHoOpen";
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, (verb + L"\\command").c_str(), L"", command));

    Run({kHandOverKey, L"C:\\x.qvhox"});
    wchar_t about[MAX_PATH];
    FormatHandOverAboutAddress(about, L"handover/");
    EXPECT_EQ(0u, std::wstring(about).find(L"https://"));
    EXPECT_NE(std::wstring::npos, std::wstring(about).find(L"/handover/index.html?ref=qibiodabout"));
    EXPECT_EQ((std::vector<std::wstring>{std::wstring(L"ask Hand-over Tool ") + about,
                                         L"download Hand-over Tool qvhandoversetup ie quiet"}),
              g_handOverEvents);
    EXPECT_EQ(Expected(L"C:\\x.qvhox"), Log(true));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, verb.c_str()));
    // The lock was given back.
    HANDLE lock = CreateMutexW(nullptr, FALSE, L"ExtSysRun-QvHandOverTest");
    EXPECT_NE(ERROR_ALREADY_EXISTS, GetLastError());
    CloseHandle(lock);
}

TEST_F(HandOverModeTest, ADeclinedQuestionOrAFailedDownloadStartsNothing)
{
    struct Case {
        bool agree;
        int download;
        size_t events;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 2, 2}, Case{true, 1, 2}}) {
        g_handOverEvents.clear();
        g_handOverAgree = c.agree;
        g_handOverDownloadResult = c.download;
        Run({kHandOverKey, L"C:\\a.png"});
        EXPECT_EQ(c.events, g_handOverEvents.size()) << c.agree << " " << c.download;
        HANDLE lock = CreateMutexW(nullptr, FALSE, L"ExtSysRun-QvHandOverTest");
        EXPECT_NE(ERROR_ALREADY_EXISTS, GetLastError()) << "the lock is given back";
        CloseHandle(lock);
    }
    Sleep(300);
    EXPECT_EQ("", Log(false));
}

TEST_F(HandOverModeTest, ASecondHandOverWaitsForTheFirstInsteadOfInstallingAgain)
{
    // The first hand-over holds the lock while it installs.
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread first([held] {
        HANDLE lock = CreateMutexW(nullptr, TRUE, L"ExtSysRun-QvHandOverTest");
        SetEvent(held);
        Sleep(500);
        InstallHandOverStandIn();
        ReleaseMutex(lock);
        CloseHandle(lock);
    });
    WaitForSingleObject(held, 10000);
    const DWORD start = GetTickCount();
    Run({kHandOverKey, L"C:\\a.png"});
    const DWORD waited = GetTickCount() - start;
    first.join();
    CloseHandle(held);
    EXPECT_GE(waited, 300u);
    EXPECT_TRUE(g_handOverEvents.empty()) << "no question and no second download";
    EXPECT_EQ(Expected(L"C:\\a.png"), Log(true));
}

} // namespace
