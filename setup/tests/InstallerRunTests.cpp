#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/files/FileQueries.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "net/Sockets.h"
#include "setup/InstalledComponent.h"
#include "setup/InstallerRun.h"
#include "setup/InstallerSignature.h"
#include "setup/tests/InstallSession.h"
#include "testsupport/RecordingTaskContext.h"

namespace {

::testing::Environment* const g_installTrust = ::testing::AddGlobalTestEnvironment(new InstallTrustEnvironment);

const wchar_t kRunName[] = L"qvtestcomponent";
const wchar_t kRunKey[] = L"Software\\Qib Software\\Components\\qvtestcomponent";

TEST(InstallerSignature, OnlyTheMakersUnchangedSignatureIsAccepted)
{
    const struct {
        const wchar_t* variant;
        bool accepted;
    } cases[] = {
            {L"good", true},      // "Qib Software", certified by the trusted CA
            {L"evil", false},     // "Qib Software Evil": holds the name, is not the name
            {L"stranger", false}, // "Qib Software" certified by a CA nobody trusts
            {L"flipped", false},  // one code byte changed after signing
            {L"unsigned", false}, {L"missing", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.accepted, VerifyInstallerSignature(TestInstallerPath(row.variant).c_str()))
                << std::string(row.variant, row.variant + wcslen(row.variant));
}

class InstallerParameters : public SettingsTestRoot {};

TEST_F(InstallerParameters, SwitchesAndOnlyPlainStoredValuesQuoted)
{
    LString text;
    BuildInstallerParameters(text, L"co", true);
    EXPECT_STREQ(L"-LQUIET -instby coQuorvel", text.Text());
    BuildInstallerParameters(text, L"vc", false);
    EXPECT_STREQ(L"-instby vcQuorvel", text.Text());

    WriteSettingString(L"Software", L"SVar", L"Rr2a&QUORVELNewdefsmoothon");
    WriteSettingString(L"Software", L"RefData", L"src=a%20b_c.d-e");
    BuildInstallerParameters(text, L"rp", true);
    EXPECT_STREQ(L"-LQUIET -instby rpQuorvel -instsvar \"Rr2a&QUORVELNewdefsmoothon\" -instrefdata "
                 L"\"src=a%20b_c.d-e\"",
                 text.Text());

    // A value that could end the quoting or add switches never reaches the command line.
    WriteSettingString(L"Software", L"SVar", L"x\" -evil \"y");
    WriteSettingString(L"Software", L"RefData", L"a b");
    BuildInstallerParameters(text, L"co", false);
    EXPECT_STREQ(L"-instby coQuorvel", text.Text());
}

// The launcher doubles: what LQUIET was when the installer would start, and a refused elevation.
std::wstring g_quietAtLaunch;
DWORD RecordQuiet(SHELLEXECUTEINFOW& info)
{
    wchar_t value[16] = {};
    g_quietAtLaunch = GetEnvironmentVariableW(L"LQUIET", value, 16) ? value : L"(unset)";
    info.hProcess = nullptr;
    return 0;
}
DWORD RefuseElevation(SHELLEXECUTEINFOW&)
{
    return ERROR_CANCELLED;
}
DWORD FailToStart(SHELLEXECUTEINFOW&)
{
    return ERROR_FILE_NOT_FOUND;
}

TEST(InstallerStart, QuietMarkerIsRestoredAndRefusalsMapToResults)
{
    const InstallerLaunchFunction old = SetInstallerLaunchForTesting(RecordQuiet);
    wchar_t value[16] = {};
    for (const bool setBefore : {false, true}) {
        SetEnvironmentVariableW(L"LQUIET", setBefore ? L"1" : nullptr);
        EXPECT_EQ(0, RunInstallerFile(L"C:\\x.exe", L"co", true));
        EXPECT_EQ(L"1", g_quietAtLaunch);
        EXPECT_EQ(setBefore, GetEnvironmentVariableW(L"LQUIET", value, 16) > 0);
        EXPECT_EQ(setBefore, IsQuietInstallSet());
    }
    SetEnvironmentVariableW(L"LQUIET", nullptr);
    EXPECT_EQ(0, RunInstallerFile(L"C:\\x.exe", L"vc", false));
    EXPECT_EQ(L"(unset)", g_quietAtLaunch) << "not quiet: the marker is not set";

    SetInstallerLaunchForTesting(RefuseElevation);
    EXPECT_EQ(1, RunInstallerFile(L"C:\\x.exe", L"co", true));
    EXPECT_FALSE(IsQuietInstallSet());
    SetInstallerLaunchForTesting(FailToStart);
    EXPECT_EQ(2, RunInstallerFile(L"C:\\x.exe", L"co", true));
    SetInstallerLaunchForTesting(old);
}

class ComponentInstallerRun : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        RemoveComponent(kRunName);
    }
    void TearDown() override
    {
        RemoveComponent(kRunName);
        InstallSessionTest::TearDown();
    }
    static void ServeInstaller(const char* listener, const wchar_t* variant)
    {
        Serve(listener, std::wstring(L"components\\") + kRunName + L".exe", TestInstallerPath(variant));
    }
};

TEST_F(ComponentInstallerRun, RegistrationWithinTenSecondsCounts)
{
    ServeInstaller("good", L"good");
    const struct {
        DWORD registersAtMs;
        int result;
    } cases[] = {{9000, 0}, {11000, 2}};
    for (const auto& row : cases) {
        RemoveComponent(kRunName);
        const std::wstring gate =
                L"QuorvelTestGate" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(row.registersAtMs);
        SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_GATE", gate.c_str());
        GatedClockContext task(gate.c_str(), kRunKey, row.registersAtMs);
        EXPECT_EQ(row.result, DownloadAndRunComponentInstaller(task, L"", kRunName, L"co", true)) << row.registersAtMs;
        EXPECT_TRUE(task.errors.empty());
        ASSERT_GE(task.statuses.size(), 2u);
        EXPECT_EQ(L"Initializing run on-demand...", task.statuses[0]);
        EXPECT_EQ(std::wstring(kRunName) + L"...", task.statuses[1]) << "no display name: the component's";
        EXPECT_EQ(row.result == 0 ? L"Completed" : L"Running install-on-demand", task.statuses.back());
        EXPECT_LE(task.clockMs, 10000u);
        wchar_t path[kPathChars];
        EXPECT_EQ(row.result == 0, FindInstalledComponent(kRunName, path));
    }
    const std::string log = InstallerLog();
    EXPECT_NE(std::string::npos, log.find(" -LQUIET -instby coQuorvel|LQUIET=1")) << log;
    EXPECT_FALSE(IsQuietInstallSet());
}

TEST_F(ComponentInstallerRun, SecondHostServesWhenTheFirstFileFailsTheCheck)
{
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_GATE", nullptr);
    ServeInstaller("good", L"unsigned");
    ServeInstaller("second", L"good");
    RecordingTaskContext task;
    EXPECT_EQ(0, DownloadAndRunComponentInstaller(task, L"Test Component", kRunName, L"co", true));
    EXPECT_TRUE(task.errors.empty());
    EXPECT_EQ(L"Test Component...", task.statuses[1]);
    wchar_t path[kPathChars];
    EXPECT_TRUE(FindInstalledComponent(kRunName, path));
}

TEST_F(ComponentInstallerRun, RefusedFilesOnBothHostsNeverRun)
{
    for (const wchar_t* variant : {L"flipped", L"stranger", L"evil"}) {
        ServeInstaller("good", variant);
        ServeInstaller("second", variant);
        RecordingTaskContext task;
        EXPECT_EQ(2, DownloadAndRunComponentInstaller(task, L"", kRunName, L"co", true));
        ASSERT_EQ(1u, task.errors.size());
        EXPECT_EQ(L"Cannot verify the install-on-demand component signature. Please contact Qib support.",
                  task.errors[0]);
    }
    EXPECT_EQ("", InstallerLog()) << "no refused installer ran";
    wchar_t path[kPathChars];
    EXPECT_FALSE(FindInstalledComponent(kRunName, path));

    // Nothing to download on either host: failed, without the signature message.
    ClearSites();
    RecordingTaskContext task;
    EXPECT_EQ(2, DownloadAndRunComponentInstaller(task, L"", kRunName, L"co", true));
    EXPECT_TRUE(task.errors.empty());
}

TEST_F(ComponentInstallerRun, ProgramVariantWaitsForTheSettingsKey)
{
    const wchar_t program[] = L"QvTestProgram";
    const std::wstring settings = std::wstring(L"Software\\Qib Software\\") + program + L"\\Settings";
    DeleteRegistryTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Qib Software\\") + program).c_str());
    Serve("good", L"components\\qvtestprogramsetup.exe", TestInstallerPath(L"good"));
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_PROGRAM", program);
    const std::wstring gate = L"QuorvelTestProgramGate" + std::to_wstring(GetCurrentProcessId());
    SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_GATE", gate.c_str());
    {
        GatedClockContext task(gate.c_str(), settings.c_str(), 29000);
        EXPECT_EQ(0, DownloadAndRunProgramInstaller(task, L"", L"qvtestprogramsetup", program, true, L"su", true));
    }
    DeleteRegistryTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Qib Software\\") + program).c_str());
    RemoveComponent(L"qvtestprogramsetup");
    {
        GatedClockContext task(gate.c_str(), settings.c_str(), 60000);
        EXPECT_EQ(2, DownloadAndRunProgramInstaller(task, L"", L"qvtestprogramsetup", program, true, L"su", true));
        ASSERT_FALSE(task.progress.empty());
        EXPECT_NEAR(0.98, task.progress.back(), 0.01);
    }
    DeleteRegistryTree(HKEY_CURRENT_USER, (std::wstring(L"Software\\Qib Software\\") + program).c_str());
    RemoveComponent(L"qvtestprogramsetup");
}

} // namespace
