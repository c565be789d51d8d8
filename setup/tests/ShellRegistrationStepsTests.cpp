#include "setup/InstallSteps.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/ScheduledTasks.h"
#include "setup/SelfInstaller.h"
#include "setup/Shortcuts.h"
#include "setup/ToastNotifications.h"
#include "setup/tests/ShellRegistrationFixture.h"

#include <objbase.h>

#include <string>

using namespace shellreg;

namespace {

class ShellRegistrationStepsTest : public ShellRegistrationFixture {
protected:
    void SetUp() override
    {
        ShellRegistrationFixture::SetUp();
        ASSERT_TRUE(CreateUniqueTempFolder(m_shortcutRoot));
        for (const wchar_t* name : {L"CommonDesktop", L"UserDesktop", L"CommonPrograms", L"UserPrograms"}) {
            m_shortcutFolders.push_back(std::wstring(m_shortcutRoot) + L"\\" + name);
            CreateDirectoryW(m_shortcutFolders.back().c_str(), nullptr);
        }
        m_folders = {m_shortcutFolders[0].c_str(), m_shortcutFolders[1].c_str(), m_shortcutFolders[2].c_str(),
                     m_shortcutFolders[3].c_str()};
        SetShortcutFoldersForTesting(&m_folders);
        wchar_t module[MAX_PATH];
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        m_self = module;
        m_program = m_self.substr(0, m_self.find_last_of(L'\\')) + L"\\quorvel.exe";
    }
    void TearDown() override
    {
        DeleteScheduledTask(L"Qib Software\\QuorvelNotifyInstalledReminder");
        SetShortcutFoldersForTesting(nullptr);
        DeleteFolderRecursive(m_shortcutRoot);
        ShellRegistrationFixture::TearDown();
    }
    bool Exists(int folder, const wchar_t* name) const
    {
        return GetFileAttributesW((m_shortcutFolders[folder] + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    wchar_t m_shortcutRoot[MAX_PATH] = {};
    std::vector<std::wstring> m_shortcutFolders;
    ShortcutFolders m_folders = {};
    std::wstring m_self;
    std::wstring m_program;
};

} // namespace

TEST_F(ShellRegistrationStepsTest, InstallRegistersWithTheShellAndUninstallTakesItAllAwayAndGivesTheDefaultBack)
{
    WindowsVersionScope windows10(false);
    InstallMachineWide();
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.qvl", L"", L"Other.Viewer.qvl");
    const std::wstring task = L"NotifyInstalledReminder|" + m_program + L"|-notifyinstalled|86400";
    for (const wchar_t* step : {L"launcher-shortcut", L"notification-shortcut", L"program-list", L"file-type",
                                L"shell-registration", L"register-task"}) {
        const wchar_t* argument = nullptr;
        if (wcscmp(step, L"notification-shortcut") == 0)
            argument = m_program.c_str();
        else if (wcscmp(step, L"file-type") == 0)
            argument = L".qvl";
        else if (wcscmp(step, L"register-task") == 0)
            argument = task.c_str();
        EXPECT_TRUE(RunInstallStep(step, argument)) << testing::PrintToString(std::wstring(step));
    }
    EXPECT_FALSE(RunInstallStep(L"uninstall-entry", L"x")) << "not a step of the shell registration";

    EXPECT_EQ(L"Qib.Quorvel.qvl", Text(HKEY_CLASSES_ROOT, L".qvl"));
    EXPECT_EQ(L"\"" + m_self + L"\" \"%L\"",
              Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Qib.Quorvel.qvl\\shell\\open\\command"));
    EXPECT_EQ(L"Other.Viewer.qvl", Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.qvl", L"Quorvel.BAK"));
    for (const std::wstring& extension : EditWithExtensionList())
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT,
                              L"SystemFileAssociations\\" + extension + L"\\Shell\\Edit with Quorvel\\command"))
                << testing::PrintToString(extension);
    EXPECT_TRUE(Exists(0, kProgramShortcutName));
    EXPECT_TRUE(Exists(2, kProgramShortcutName));
    EXPECT_TRUE(Exists(0, L"Qib Suite.lnk"));
    wchar_t classId[260];
    ReadToastActivatorClassId(classId);
    ASSERT_TRUE(classId[0]);
    const std::wstring server = L"SOFTWARE\\Classes\\CLSID\\{" + std::wstring(classId) + L"}\\LocalServer32";
    EXPECT_EQ(L"\"" + m_self + L"\" -systemnotifyevent", Text(HKEY_CURRENT_USER, server));
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, L"Scheduler", L"NotifyInstalledReminder"));

    for (const wchar_t* step :
         {L"remove-file-types", L"remove-shortcuts", L"remove-suite-entries", L"remove-toast-activator",
          L"remove-tasks-and-shell-registration", L"remove-capabilities"})
        EXPECT_TRUE(RunInstallStep(step, m_program.substr(0, m_program.find_last_of(L'\\')).c_str()));
    EXPECT_EQ(L"Other.Viewer.qvl", Text(HKEY_CLASSES_ROOT, L".qvl"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Qib.Quorvel.qvl"));
    for (const std::wstring& extension : EditWithExtensionList())
        EXPECT_FALSE(
                KeyExists(HKEY_CLASSES_ROOT, L"SystemFileAssociations\\" + extension + L"\\Shell\\Edit with Quorvel"))
                << testing::PrintToString(extension);
    EXPECT_FALSE(Exists(0, kProgramShortcutName));
    EXPECT_FALSE(Exists(2, kProgramShortcutName));
    EXPECT_FALSE(Exists(0, L"Qib Suite.lnk"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, server));
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, L"Scheduler", L"NotifyInstalledReminder"));
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"Quorvel"));
    SHDeleteKeyW(HKEY_CURRENT_USER, (L"SOFTWARE\\Classes\\CLSID\\{" + std::wstring(classId) + L"}").c_str());
    SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Qib Software\\Suite");
}

TEST_F(ShellRegistrationStepsTest, TheInstallerRegistersTheCopyItInstalledNotItself)
{
    // The installer runs from wherever it was downloaded; what it registers starts the installed copy.
    const std::wstring programFiles = std::wstring(m_shortcutRoot) + L"\\Program Files";
    CreateDirectoryW(programFiles.c_str(), nullptr);
    const InstallFolderRoots roots = {programFiles.c_str(), m_shortcutRoot, m_shortcutRoot};
    SetInstallFolderRootsForTesting(&roots);
    SetInstallFolderProbeForTesting([](const wchar_t*) -> DWORD { return 0; });
    ForgetInstallFolderForTesting();
    wchar_t folder[MAX_PATH];
    ASSERT_TRUE(DetermineInstallFolder(folder));
    const std::wstring installed = std::wstring(folder) + L"\\quorvel.exe";
    EXPECT_TRUE(RunInstallStep(L"file-type", L".qvl"));
    EXPECT_TRUE(RunInstallStep(L"shell-registration", nullptr));
    ForgetInstallFolderForTesting();
    SetInstallFolderProbeForTesting(nullptr);
    SetInstallFolderRootsForTesting(nullptr);
    EXPECT_EQ(L"\"" + installed + L"\" \"%L\"",
              Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Qib.Quorvel.qvl\\shell\\open\\command"));
    EXPECT_EQ(L"\"" + installed + L"\"  \"%L\"",
              Text(HKEY_CLASSES_ROOT, L"SystemFileAssociations\\.png\\Shell\\Edit with Quorvel\\command"));
    RunInstallStep(L"remove-file-types", nullptr);
}
