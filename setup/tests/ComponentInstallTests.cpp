#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "setup/ComponentInstall.h"
#include "setup/InstalledComponent.h"
#include "setup/tests/InstallSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/StoppedTaskContext.h"

namespace {

const wchar_t kOnDemandName[] = L"qvondemand";
const wchar_t kOnDemandKey[] = L"Software\\Qib Software\\Components\\qvondemand";

// The prompts' recorder: the addresses opened, the questions asked, and the answers to give (an answer
// may register the component first, as a user who ran the downloaded file would).
struct PromptScript {
    std::vector<std::wstring> opened;
    std::vector<std::wstring> asked;
    std::vector<bool> answers;
    size_t registerBeforeAnswer = size_t(-1);
    std::wstring registerPath;
};
PromptScript* g_script = nullptr;

void RecordOpen(const wchar_t* address)
{
    g_script->opened.push_back(address);
}

bool ScriptedAnswer(const wchar_t* text, const wchar_t* title)
{
    const size_t index = g_script->asked.size();
    g_script->asked.push_back(std::wstring(title) + L"|" + text);
    if (index == g_script->registerBeforeAnswer)
        WriteRegistryString(HKEY_CURRENT_USER, kOnDemandKey, L"Path", g_script->registerPath.c_str());
    return index < g_script->answers.size() && g_script->answers[index];
}

class ComponentOnDemand : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        RemoveComponent(kOnDemandName);
        g_script = &m_script;
        const ComponentInstallPrompts prompts = {RecordOpen, ScriptedAnswer};
        m_prompts = SetComponentInstallPromptsForTesting(&prompts);
    }
    void TearDown() override
    {
        SetComponentInstallPromptsForTesting(&m_prompts);
        g_script = nullptr;
        RemoveComponent(kOnDemandName);
        InstallSessionTest::TearDown();
    }
    static std::wstring Kernel32()
    {
        wchar_t folder[kPathChars];
        GetSystemDirectoryW(folder, kPathChars);
        return std::wstring(folder) + L"\\kernel32.dll";
    }
    std::wstring WebAddress() const
    {
        return L"https://" + Wide(InstallTrustEnvironment::Fake().HostText("second")) + L"/components/" +
               kOnDemandName + L".exe";
    }
    static void ServeInstaller()
    {
        Serve("good", std::wstring(L"components\\") + kOnDemandName + L".exe", TestInstallerPath(L"good"));
    }
    static void ServeVersion(const std::string& text)
    {
        ServeText("good", std::wstring(L"versions\\components\\") + kOnDemandName + L".txt", text);
    }

    PromptScript m_script;
    ComponentInstallPrompts m_prompts = {};
};

TEST_F(ComponentOnDemand, RegisteredComponentIsFoundWithoutDownloading)
{
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kOnDemandKey, L"Path", Kernel32().c_str()));
    RecordingTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    ASSERT_TRUE(EnsureComponentInstalled(&task, kOnDemandName, path));
    EXPECT_EQ(Kernel32(), path);
    EXPECT_TRUE(task.statuses.empty()) << "nothing was downloaded";
    EXPECT_EQ("", InstallerLog());
}

TEST_F(ComponentOnDemand, MissingComponentIsDownloadedRunAndFound)
{
    ServeInstaller();
    RecordingTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    ASSERT_TRUE(EnsureComponentInstalled(&task, kOnDemandName, path));
    EXPECT_EQ(std::wstring(m_installDir) + L"\\" + kOnDemandName + L".dll", path);
    EXPECT_NE(std::string::npos, InstallerLog().find(" -LQUIET -instby coQuorvel|LQUIET=1"));
    EXPECT_TRUE(m_script.asked.empty());
    EXPECT_TRUE(m_script.opened.empty());
    EXPECT_TRUE(task.errors.empty());
}

TEST_F(ComponentOnDemand, BrowserFallbackAsksUntilFoundOrCancelled)
{
    // Nothing to download: the browser gets the installer's address over HTTPS, and "Continue" asks
    // again while the component is missing; "Cancel" after the user installed it still succeeds.
    m_script.answers = {true, true, false};
    m_script.registerBeforeAnswer = 2;
    m_script.registerPath = Kernel32();
    RecordingTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    EXPECT_TRUE(InstallComponentOnDemand(kOnDemandName, L"Test Component", path, &task));
    EXPECT_EQ(Kernel32(), path);
    ASSERT_EQ(1u, m_script.opened.size());
    EXPECT_EQ(WebAddress(), m_script.opened[0]);
    ASSERT_EQ(3u, m_script.asked.size());
    EXPECT_EQ(L"Install-on-demand component could not be installed|An install-on-demand component could not be "
              L"installed automatically and has been downloaded using your web browser.\r\n\r\nPlease locate the "
              L"download folder and open the following file: qvondemand.exe",
              m_script.asked[0]);
    EXPECT_TRUE(task.errors.empty());

    // Cancelled while still missing: false, and the task is told where to get it.
    RemoveComponent(kOnDemandName);
    m_script = PromptScript();
    m_script.answers = {false};
    RecordingTaskContext cancelled;
    EXPECT_FALSE(InstallComponentOnDemand(kOnDemandName, nullptr, path, &cancelled));
    EXPECT_STREQ(L"", path);
    ASSERT_EQ(1u, cancelled.errors.size());
    EXPECT_EQ(L"An install-on-demand component could not be installed automatically. Please run it from the URL "
              L"below then try again.\r\n   " +
                      WebAddress(),
              cancelled.errors[0]);
}

TEST_F(ComponentOnDemand, StopRequestEndsWithoutBrowserOrQuestion)
{
    ServeInstaller();
    StoppedContext stopped;
    wchar_t path[kPathChars] = L"untouched";
    EXPECT_FALSE(InstallComponentOnDemand(kOnDemandName, L"Test Component", path, &stopped));
    EXPECT_STREQ(L"", path);
    EXPECT_TRUE(m_script.opened.empty());
    EXPECT_TRUE(m_script.asked.empty());
    EXPECT_EQ("", InstallerLog());
}

TEST_F(ComponentOnDemand, LatestVersionIsReadFromTheVersionServer)
{
    const struct {
        const char* served; // null: no file (404)
        int result;
        double version;
    } cases[] = {
            {"a=b&version=1.25\n", 0, 1.25}, {"version=3", 0, 3.0}, {"no number here", 2, 0.0},
            {"version=x", 2, 0.0},           {nullptr, 2, 0.0},
    };
    for (const auto& row : cases) {
        ClearSites();
        if (row.served)
            ServeVersion(row.served);
        RecordingTaskContext task;
        double version = 0.0;
        EXPECT_EQ(row.result, FetchLatestComponentVersion(task, kOnDemandName, version)) << row.result;
        if (row.result == 0)
            EXPECT_DOUBLE_EQ(row.version, version);
    }
}

TEST(ComponentVersionAnswer, OnlyASuccessfulAnswerWithANumberCounts)
{
    const struct {
        const char* answer;
        int result;
        double version;
    } cases[] = {
            {"HTTP/1.0 200 OK\r\n\r\nversion=2.05", 0, 2.05},
            {"HTTP/1.1 200 OK\r\nX: version=3\r\n\r\nversion=4", 0, 3.0}, // the first anywhere
            {"HTTP/1.0 404 Not Found\r\n\r\nversion=9", 2, 0.0},
            {"HTTP/1.0 200 OK\r\n\r\nversion=", 2, 0.0},
            {"version=1.5", 2, 0.0}, // no status line
            {"", 2, 0.0},
    };
    for (const auto& row : cases) {
        double version = -1.0;
        EXPECT_EQ(row.result, ParseComponentVersionAnswer(row.answer, version)) << row.answer;
        EXPECT_DOUBLE_EQ(row.result == 0 ? row.version : -1.0, version) << row.answer;
    }
    double version = -1.0;
    EXPECT_EQ(2, ParseComponentVersionAnswer(nullptr, version));
}

TEST_F(ComponentOnDemand, UpdateInstallsOnlyBelowTheLatestVersion)
{
    RecordingTaskContext task;
    // Registered without "Version" (1.0) and no version on the server (latest 1.0): nothing to do.
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kOnDemandKey, L"Path", Kernel32().c_str()));
    EXPECT_FALSE(UpdateComponentToLatest(&task, kOnDemandName));
    EXPECT_EQ("", InstallerLog());

    // "1.0" offered, registered without "Version": still 1.0, not below.
    ServeVersion("version=1.0");
    EXPECT_FALSE(UpdateComponentToLatest(&task, kOnDemandName));
    EXPECT_EQ("", InstallerLog());

    // Below the offer (a registration whose file is gone counts as 0.0): the installer runs; true only
    // when the new registration reaches the offer.
    ServeInstaller();
    ServeVersion("version=2.0");
    const struct {
        const wchar_t* installs;
        bool result;
    } cases[] = {{L"2.0", true}, {L"1.5", false}};
    for (const auto& row : cases) {
        ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kOnDemandKey, L"Path", (Kernel32() + L".gone").c_str()));
        ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kOnDemandKey, L"Version", L"2.5"));
        SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_VERSION", row.installs);
        EXPECT_EQ(row.result, UpdateComponentToLatest(&task, kOnDemandName));
    }
    EXPECT_TRUE(task.errors.empty());

    // A missing component counts as 0.0, below the 1.0 of an absent version server: it is installed.
    RemoveComponent(kOnDemandName);
    ClearSites();
    ServeInstaller();
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_VERSION", nullptr);
    EXPECT_TRUE(UpdateComponentToLatest(&task, kOnDemandName));
}

} // namespace
