#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/InstallSteps.h"
#include "shell/diagnostics/InstallBookkeeping.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/WebPages.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_steps;

bool RecordStep(const wchar_t* step, const wchar_t* argument)
{
    g_steps.push_back(std::wstring(step) + (argument ? std::wstring(L" ") + argument : L""));
    return true;
}

class InstallBookkeepingTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        g_steps.clear();
        m_previous = SetInstallStepFunction(RecordStep);
        WriteSettingInt(L"UsageStats", L"Runs", 4);
        WriteSettingInt(L"UsageStatsChoice", L"lluim", 1);
    }
    void TearDown() override
    {
        SetInstallStepFunction(m_previous);
        SettingsTestRoot::TearDown();
    }
    std::wstring Text(const wchar_t* section, const wchar_t* name)
    {
        wchar_t value[260];
        ReadSettingString(section, name, L"", value);
        return value;
    }
    InstallStepFunction m_previous;
};

} // namespace

TEST_F(InstallBookkeepingTest, ReinstallingTheSameVersionKeepsTheStatistics)
{
    WriteSettingString(L"Settings", L"CurrentVersion", L"12.00");
    WriteSettingInt(L"Settings", L"InstallDateFirst", 1600000000);
    RecordInstallationAt(L"C:\\Program Files\\Quorvel", nullptr, nullptr, false, 1700000000);
    EXPECT_TRUE(SettingExists(L"UsageStats", L"Runs"));
    EXPECT_TRUE(SettingExists(L"UsageStatsChoice", L"lluim"));
    EXPECT_FALSE(SettingExists(L"Settings", L"PreviousVersion"));
    EXPECT_EQ(1600000000, ReadSettingInt(L"Settings", L"InstallDateFirst", 0));
    EXPECT_EQ(1700000000, ReadSettingInt(L"Settings", L"InstallDate", 0));
    EXPECT_EQ(11u, Text(L"Software", L"IID").size());
    // The subsystem's steps in their order, the uninstall entry last.
    ASSERT_GE(g_steps.size(), 7u);
    EXPECT_EQ(L"notification-shortcut C:\\Program Files\\Quorvel\\quorvel.exe", g_steps[0]);
    EXPECT_EQ(L"file-type .qvl", g_steps[4]);
    EXPECT_EQ(L"uninstall-entry \"C:\\Program Files\\Quorvel\\quorvel.exe\" -uninstall", g_steps.back());
}

TEST_F(InstallBookkeepingTest, UpgradingDropsTheStatisticsAndRecordsThePreviousVersion)
{
    WriteSettingString(L"Settings", L"CurrentVersion", L"11.00");
    WriteSettingString(L"RDF", L"ID", L"LMallocFail");
    WriteSettingInt(L"SuiteUsage", L"oi", 3);
    RecordInstallationAt(L"C:\\Q", nullptr, nullptr, true, 1700000000);
    EXPECT_FALSE(SettingExists(L"UsageStats", L"Runs"));
    EXPECT_FALSE(SettingExists(L"UsageStatsChoice", L"lluim"));
    EXPECT_EQ(L"11.00", Text(L"Settings", L"PreviousVersion"));
    EXPECT_EQ(L"12.00", Text(L"Settings", L"CurrentVersion"));
    EXPECT_EQ(1700000000, ReadSettingInt(L"Settings", L"InstallDateFirst", 0));
    EXPECT_FALSE(SettingExists(L"RDF", L"ID"));
    EXPECT_FALSE(SettingExists(L"SuiteUsage", L"oi"));
    EXPECT_EQ(L"uninstall-entry \"C:\\Q\\quorvel.exe\" -uninstall -usermode", g_steps.back());
}

TEST_F(InstallBookkeepingTest, InstallerCopiesAndThePreviousInstaller)
{
    wchar_t scratch[MAX_PATH];
    ASSERT_TRUE(CreateUniqueTempFolder(scratch));
    const std::wstring folder = scratch;
    const std::wstring downloaded = folder + L"\\QuorvelSetup.EXE";
    HANDLE file = CreateFileW(downloaded.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    const std::wstring copy = folder + L"\\quorvelsetup_v12.00.exe";

    WriteSettingString(L"Software", L"Installer", L"C:\\Q\\quorvelsetup_v11.00.exe");
    RecordInstallationAt(folder.c_str(), downloaded.c_str(), L"web", false, 1700000000);
    EXPECT_EQ(L"quorvelsetup", Text(L"Settings", L"InstallerName"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(copy.c_str()));
    EXPECT_EQ(copy, Text(L"Software", L"Installer"));
    EXPECT_EQ(L"C:\\Q\\quorvelsetup_v11.00.exe", Text(L"Software", L"PreviousInstaller"));
    EXPECT_EQ(L"web", Text(L"Software", L"InstalledBy"));

    // A previous installer of this same release is forgotten.
    WriteSettingString(L"Software", L"Installer", L"C:\\Q\\other.exe");
    WriteSettingString(L"Software", L"PreviousInstaller", L"C:\\Q\\quorvelsetup_v12.00.exe");
    RecordInstallationAt(folder.c_str(), downloaded.c_str(), nullptr, false, 1700000100);
    EXPECT_FALSE(SettingExists(L"Software", L"PreviousInstaller"));
    EXPECT_FALSE(SettingExists(L"Software", L"InstalledBy"));
    DeleteFolderRecursive(scratch);
}

namespace {

std::vector<std::wstring> g_uninstallAsked;
std::vector<std::wstring> g_uninstallOpened;

bool AskForMoreInformation(const ShellPrompt& prompt)
{
    g_uninstallAsked.push_back(std::wstring(prompt.caption) + L"|" + prompt.yesText + L"|" + prompt.noText);
    return true;
}

void RecordUninstallPage(const wchar_t* address)
{
    g_uninstallOpened.push_back(address);
}

void NoRetrySleep(uint32_t)
{}

// A program folder of its own with a "quorvel.exe" in it, and the uninstaller's prompts and pages recorded.
class UninstallTest : public InstallBookkeepingTest {
protected:
    void SetUp() override
    {
        InstallBookkeepingTest::SetUp();
        g_uninstallAsked.clear();
        g_uninstallOpened.clear();
        m_prompt = SetShellPromptFunction(AskForMoreInformation);
        m_opener = SetWebPageOpener(RecordUninstallPage);
        SetRetrySleepForTesting(NoRetrySleep);
        ASSERT_TRUE(CreateUniqueTempFolder(folder));
        program = std::wstring(folder) + L"\\quorvel.exe";
        HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
    void TearDown() override
    {
        SetRetrySleepForTesting(nullptr);
        SetShellPromptFunction(m_prompt);
        SetWebPageOpener(m_opener);
        DeleteFolderRecursive(folder);
        InstallBookkeepingTest::TearDown();
    }
    wchar_t folder[MAX_PATH] = {};
    std::wstring program;
    ShellPromptFunction m_prompt;
    WebPageOpener m_opener;
};

} // namespace

TEST_F(UninstallTest, AProgramHeldByAnotherUserStopsBeforeAnythingIsRemoved)
{
    WriteSettingInt(L"Settings", L"Runs", 7);
    HANDLE held = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(PrepareUninstall(folder));
    CloseHandle(held);
    ASSERT_EQ(1u, g_uninstallAsked.size());
    EXPECT_EQ(L"Uninstall Software|More Information|Continue", g_uninstallAsked[0]);
    ASSERT_EQ(1u, g_uninstallOpened.size());
    EXPECT_NE(std::wstring::npos, g_uninstallOpened[0].find(L"/kb/10275.html"));
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(7, ReadSettingInt(L"Settings", L"Runs", 0));
}

TEST_F(UninstallTest, RemovesRegistrationsAndSettingsThenTheFiles)
{
    WriteSettingInt(L"Settings", L"Runs", 7);
    WriteMachineSettingString(L"Software", L"Installer", L"C:\\Q\\quorvelsetup_v12.00.exe");
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, L"Software\\Classes\\qib.quorvel", L"", L"Quorvel"));
    // Another program of the maker keeps the maker's key.
    const std::wstring sibling = std::wstring(root) + L"-other";
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, sibling.c_str(), L"Runs", L"1"));

    EXPECT_TRUE(PrepareUninstall(folder));
    EXPECT_TRUE(g_uninstallAsked.empty());
    const std::wstring at = std::wstring(L" ") + folder;
    const std::vector<std::wstring> expected = {
            L"remove-file-types" + at,       L"remove-shortcuts" + at,
            L"remove-suite-extensions" + at, L"remove-suite-entries" + at,
            L"remove-toast-activator" + at,  L"remove-program-folders" + at,
            L"remove-shared-folders" + at,   L"remove-tasks-and-shell-registration" + at,
            L"remove-capabilities" + at,     L"remove-uninstall-entry",
            L"final-removal" + at,
    };
    EXPECT_EQ(expected, g_steps);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, L"Software\\Classes\\qib.quorvel"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, root));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, root));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, L"Software\\Qib Software"));
    DeleteRegistryTree(HKEY_CURRENT_USER, sibling.c_str());
}

TEST(InstalledProgram, StartsTheProgramOfTheFolderOnly)
{
    wchar_t folder[MAX_PATH];
    ASSERT_TRUE(CreateUniqueTempFolder(folder));
    EXPECT_FALSE(StartInstalledProgram(folder));
    // A small system program that ends at once stands in for the installed editor.
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring stand = std::wstring(system) + L"\\hostname.exe";
    const std::wstring program = std::wstring(folder) + L"\\quorvel.exe";
    ASSERT_TRUE(CopyFileW(stand.c_str(), program.c_str(), FALSE));
    EXPECT_TRUE(StartInstalledProgram(folder));
    Sleep(500);
    DeleteFolderRecursive(folder);
}
