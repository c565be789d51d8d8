#include "foundation/settings/LSettings.h"
#include "setup/InstallSteps.h"
#include "shell/diagnostics/InstallBookkeeping.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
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
