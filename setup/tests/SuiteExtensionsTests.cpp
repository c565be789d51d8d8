// The hand-over registrations for the maker's other programs on file types of the tests' own, the
// pre-install and uninstall clean-ups, the suite and quick-install shortcuts and the Start pins.
#include "setup/StartPins.h"
#include "setup/Shortcuts.h"
#include "setup/SuiteExtensions.h"
#include "setup/SuiteHandOverTables.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/tests/LinkContents.h"
#include "setup/tests/ShellRegistrationFixture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kSuiteProgram[] = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
constexpr wchar_t kSuiteAbsentKey[] = L"QvHoAbsent";       // never installed
constexpr wchar_t kSuiteInstalledKey[] = L"QvHoInstalled"; // installed by the fixture
const std::wstring kSuiteClasses = L"Software\\Classes\\";
const std::wstring kSuiteAssociations = L"Software\\Classes\\SystemFileAssociations\\";

std::wstring SuiteHandOverCommand(const wchar_t* key, const wchar_t* program = kSuiteProgram)
{
    return std::wstring(L"\"") + program + L"\" -extfind " + key + L" \"%L\"";
}

std::wstring SuiteUserChoice(const wchar_t* extension)
{
    return std::wstring(shellreg::FileExtsPath()) + L"." + extension + L"\\UserChoice";
}

// Saves every key the tests' extensions and classes may touch under both roots and puts it back.
class SuiteRegistryKeepsake {
public:
    void Keep(const std::wstring& path)
    {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            Saved saved{root, path, false, {}};
            saved.existed = saved.snapshot.Take(root, path);
            m_saved.push_back(saved);
        }
    }
    ~SuiteRegistryKeepsake()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            SHDeleteKeyW(it->root, it->path.c_str());
            if (it->existed)
                it->snapshot.Put(it->root, it->path);
        }
    }

private:
    struct Saved {
        HKEY root;
        std::wstring path;
        bool existed;
        shellreg::KeySnapshot snapshot;
    };
    std::vector<Saved> m_saved;
};

const wchar_t* const kSuiteTestExtensions[] = {L"qvhoa", L"qvhob", L"qvhoc", L"qvhod", L"qvhoe",
                                               L"qvhof", L"qvhog", L"qvhoh", L"pdf"};

class SuiteExtensionsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        for (const wchar_t* extension : kSuiteTestExtensions) {
            m_keep.Keep(kSuiteClasses + L"." + extension);
            m_keep.Keep(kSuiteClasses + extension + L"file");
            m_keep.Keep(kSuiteAssociations + L"." + extension);
            m_keep.Keep(std::wstring(shellreg::FileExtsPath()) + L"." + extension);
        }
        for (const wchar_t* name : {L"Qv.Handled", L"Qv.Choice", L"AcroExch.Document.DC"})
            m_keep.Keep(kSuiteClasses + name);
        for (const wchar_t* key : {kSuiteAbsentKey, kSuiteInstalledKey})
            m_keep.Keep(std::wstring(L"Software\\Qib Software\\") + key);
        ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, L"Software\\Qib Software\\QvHoInstalled", L"", L""));
        m_previousTables = SetHandOverTablesForTesting(&m_tables);
    }
    void TearDown() override
    {
        SetHandOverTablesForTesting(m_previousTables);
        SettingsTestRoot::TearDown();
    }

    SuiteRegistryKeepsake m_keep;
    const HandOverProgram m_programs[3] = {
            {kSuiteAbsentKey, L"qvhoabsentsetup", L"Absent Tool", L"absent/"},
            {kSuiteInstalledKey, L"qvhoinstalledsetup", L"Installed Tool", L"installed/"},
            {L"Quorvel", L"quorvelsetup", L"Quorvel", L"quorvel/"}};
    const UnhandledTypeRow m_unhandled[8] = {
            {kSuiteAbsentKey, L"qvhoa", 0},    // nothing handles it: the hand-over opens it
            {kSuiteAbsentKey, L"qvhob", 0},    // the machine's class handles it
            {kSuiteAbsentKey, L"qvhoc", 0},    // the user chose an existing class
            {kSuiteAbsentKey, L"qvhod", 0},    // the user's choice is an application, which does not count
            {kSuiteAbsentKey, L"qvhoe", 1},    // the row is switched off
            {kSuiteInstalledKey, L"qvhof", 0}, // its program is installed
            {kSuiteAbsentKey, L"qvhog", 0},    // "<ext>file" exists with an open command of its own
            {L"", L"qvhoh", 0},                // the table ends here
    };
    const TypeVerbRow m_verbs[3] = {
            {kSuiteAbsentKey, L"QvHoEdit", {L"qvhoa", L"qvhob", L"pdf"}, L"Edit with Absent Tool"},
            {kSuiteInstalledKey, L"QvHoView", {L"qvhof"}, L"View with Installed Tool"},
            {L"Quorvel", L"QvHoDesign", {L"qvhoh"}, L"Design with Quorvel"},
    };
    SuiteHandOverTables m_tables = {m_programs, 3, m_unhandled, 8, m_verbs, 3, nullptr, 0};
    const SuiteHandOverTables* m_previousTables = nullptr;
};

TEST_F(SuiteExtensionsTest, OnlyTypesNothingHandlesGetTheHandOverClass)
{
    shellreg::SetText(HKEY_LOCAL_MACHINE, kSuiteClasses + L".qvhob", L"", L"Qv.Handled");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L"Qv.Choice", L"", L"Chosen");
    shellreg::SetText(HKEY_CURRENT_USER, SuiteUserChoice(L"qvhoc"), L"Progid", L"Qv.Choice");
    shellreg::SetText(HKEY_CURRENT_USER, SuiteUserChoice(L"qvhod"), L"Progid", L"Applications\\viewer.exe");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L"qvhogfile\\shell\\open\\command", L"", L"other.exe \"%1\"");
    m_tables.typeVerbCount = 0;
    RegisterSuiteExtensionsFor(kSuiteProgram);

    struct Case {
        const wchar_t* extension;
        const wchar_t* givenClass; // null: the extension keeps what it had
        bool handOver;             // the class opens with the hand-over
    };
    const Case cases[] = {
            {L"qvhoa", L"qvhoafile", true},  {L"qvhob", nullptr, false}, {L"qvhoc", nullptr, false},
            {L"qvhod", L"qvhodfile", true},  {L"qvhoe", nullptr, false}, {L"qvhof", nullptr, false},
            {L"qvhog", L"qvhogfile", false}, {L"qvhoh", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.extension)));
        const std::wstring className = std::wstring(c.extension) + L"file";
        EXPECT_EQ(c.givenClass ? c.givenClass : L"",
                  shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L"." + c.extension));
        const std::wstring command =
                shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + className + L"\\shell\\open\\command");
        if (c.handOver) {
            EXPECT_EQ(SuiteHandOverCommand(kSuiteAbsentKey), command);
            EXPECT_EQ(kHandOverIcon, shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + className + L"\\DefaultIcon"));
            EXPECT_EQ(kUnhandledClassDescription, shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + className));
        } else if (c.givenClass) {
            EXPECT_EQ(L"other.exe \"%1\"", command); // another program's open command stays
            EXPECT_EQ(kUnhandledClassDescription, shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + className));
        } else {
            EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteClasses + className));
        }
    }
    EXPECT_EQ(L"Qv.Handled", shellreg::Text(HKEY_LOCAL_MACHINE, kSuiteClasses + L".qvhob"));

    // A second registration (an update) changes nothing.
    RegisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_EQ(SuiteHandOverCommand(kSuiteAbsentKey),
              shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L"qvhoafile\\shell\\open\\command"));

    // Uninstall takes this program's open commands away, and only those.
    UnregisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteClasses + L"qvhoafile\\shell\\open"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteClasses + L"qvhodfile\\shell"));
    EXPECT_EQ(L"other.exe \"%1\"",
              shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L"qvhogfile\\shell\\open\\command"));
}

TEST_F(SuiteExtensionsTest, VerbsHandOverUntilTheirProgramIsInstalled)
{
    m_tables.unhandledTypeCount = 0;
    shellreg::SetText(HKEY_LOCAL_MACHINE, kSuiteClasses + L".qvhob", L"", L"Qv.Handled");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L"Qv.Handled\\Shell", L"", L"view");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L".pdf", L"", L"AcroExch.Document.DC");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L"AcroExch.Document.DC", L"", L"PDF Document");
    RegisterSuiteExtensionsFor(kSuiteProgram);

    for (const wchar_t* extension : {L"qvhoa", L"qvhob", L"pdf"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(extension)));
        const std::wstring verb = kSuiteAssociations + L"." + extension + L"\\Shell\\QvHoEdit";
        EXPECT_EQ(SuiteHandOverCommand(kSuiteAbsentKey), shellreg::Text(HKEY_CURRENT_USER, verb + L"\\command"));
        EXPECT_EQ(L"Edit with Absent Tool", shellreg::Text(HKEY_CURRENT_USER, verb));
    }
    // An unhandled type gets a class with the shell's icon; a handled one keeps its class; a document type
    // without a default verb opens by default, so the hand-over never becomes its double click.
    EXPECT_EQ(L"qvhoafile", shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L".qvhoa"));
    EXPECT_EQ(kHandOverIcon, shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L"qvhoafile\\DefaultIcon"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteClasses + L"Qv.Handled\\DefaultIcon"));
    EXPECT_EQ(L"open", shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L"AcroExch.Document.DC\\Shell"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteClasses + L"AcroExch.Document.DC\\DefaultIcon"));
    // The installed program's row and this program's own are not offered.
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhof"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhoh\\Shell\\QvHoDesign"));

    // Another program's verb of the same name stays when the program is installed.
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteAssociations + L".pdf\\Shell\\QvHoEdit\\command", L"",
                      L"\"C:\\other.exe\" \"%1\"");
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, L"Software\\Qib Software\\QvHoAbsent", L"", L""));
    RemoveHandOverVerbsOfInstalledProgramsFor(kSuiteProgram);
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhoa\\Shell"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhob\\Shell"));
    EXPECT_EQ(L"\"C:\\other.exe\" \"%1\"",
              shellreg::Text(HKEY_CURRENT_USER, kSuiteAssociations + L".pdf\\Shell\\QvHoEdit\\command"));
    // Once installed, a new registration offers nothing for it.
    RegisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhoa\\Shell"));
}

TEST_F(SuiteExtensionsTest, MachineWideInstallationWritesTheVerbsForEveryUser)
{
    WriteSettingString(L"Settings", L"InstalledByAdmin", L"1");
    m_tables.unhandledTypeCount = 0;
    RegisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_EQ(SuiteHandOverCommand(kSuiteAbsentKey),
              shellreg::Text(HKEY_LOCAL_MACHINE, kSuiteAssociations + L".qvhoa\\Shell\\QvHoEdit\\command"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhoa"));
    UnregisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_FALSE(shellreg::KeyExists(HKEY_LOCAL_MACHINE, kSuiteAssociations + L".qvhoa\\Shell"));
}

TEST_F(SuiteExtensionsTest, PreInstallCleanUpTakesOlderHandOversToAndFromThisProgram)
{
    const wchar_t* older = L"C:\\Old\\quorvel.exe";
    // This program's older open command on another program's type, and another program's command there.
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L".qvhoa", L"", L"qvhoafile");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L"qvhoafile\\shell\\open\\command", L"",
                      SuiteHandOverCommand(kSuiteAbsentKey, older));
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteClasses + L"qvhodfile\\shell\\open\\command", L"",
                      SuiteHandOverCommand(kSuiteAbsentKey, L"C:\\x.exe"));
    // This program's own row, and verbs of other programs that hand over to this one (or to a key that
    // only begins like it).
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhoh\\Shell\\QvHoDesign\\command", L"", L"anything");
    shellreg::SetText(HKEY_LOCAL_MACHINE, kSuiteAssociations + L".qvhoa\\Shell\\QvHoEdit\\command", L"",
                      L"\"C:\\Lumora\\lumora.exe\" -extfind Quorvel \"%L\"");
    shellreg::SetText(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhob\\Shell\\QvHoEdit\\command", L"",
                      L"\"C:\\Lumora\\lumora.exe\" -extfind QuorvelPro \"%L\"");
    RemoveHandOverRegistrations(older);

    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteClasses + L"qvhoafile\\shell"));
    EXPECT_EQ(SuiteHandOverCommand(kSuiteAbsentKey, L"C:\\x.exe"),
              shellreg::Text(HKEY_CURRENT_USER, kSuiteClasses + L"qvhodfile\\shell\\open\\command"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhoh\\Shell\\QvHoDesign"));
    EXPECT_FALSE(shellreg::KeyExists(HKEY_LOCAL_MACHINE, kSuiteAssociations + L".qvhoa\\Shell\\QvHoEdit"));
    EXPECT_TRUE(shellreg::KeyExists(HKEY_CURRENT_USER, kSuiteAssociations + L".qvhob\\Shell\\QvHoEdit\\command"));
}

TEST(HandOverTables, KeysAreComparedExactly)
{
    ASSERT_NE(nullptr, FindHandOverProgram(L"Lumora"));
    EXPECT_STREQ(L"lumorasetup", FindHandOverProgram(L"Lumora")->installerName);
    EXPECT_EQ(nullptr, FindHandOverProgram(L"lumora"));
    EXPECT_EQ(nullptr, FindHandOverProgram(L"Lumora "));
    EXPECT_EQ(nullptr, FindHandOverProgram(L""));
    EXPECT_EQ(nullptr, FindHandOverProgram(nullptr));
    EXPECT_NE(nullptr, FindHandOverProgram(kOwnProgramKey));
}

// Start pins recorded instead of asking the shell.
std::vector<std::wstring> g_suitePins;

bool RecordSuitePin(const wchar_t* path)
{
    g_suitePins.push_back(std::wstring(L"pin ") + path);
    return true;
}

bool RecordSuiteUnpin(const wchar_t* path)
{
    g_suitePins.push_back(std::wstring(L"unpin ") + path);
    return true;
}

class SuiteShortcutsTest : public SuiteExtensionsTest {
protected:
    void SetUp() override
    {
        SuiteExtensionsTest::SetUp();
        m_tables.unhandledTypeCount = 0;
        m_tables.typeVerbCount = 0;
        m_tables.quickInstalls = m_quick;
        m_tables.quickInstallCount = 2;
        m_keep.Keep(L"Software\\Qib Software\\Suite");
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(CreateUniqueTempFolder(m_root));
        for (const wchar_t* name : {L"CommonPrograms", L"UserPrograms", L"Profile", L"Favorites"}) {
            m_paths.push_back(std::wstring(m_root) + L"\\" + name);
            CreateDirectoryW(m_paths.back().c_str(), nullptr);
        }
        m_folders = {nullptr, nullptr, m_paths[0].c_str(), m_paths[1].c_str(), m_paths[2].c_str(), m_paths[3].c_str()};
        SetShortcutFoldersForTesting(&m_folders);
        g_suitePins.clear();
        const StartPinFunctions recorders = {RecordSuitePin, RecordSuiteUnpin};
        SetStartPinFunctionsForTesting(&recorders);
    }
    void TearDown() override
    {
        SetStartPinFunctionsForTesting(nullptr);
        SetShortcutFoldersForTesting(nullptr);
        DeleteFolderRecursive(m_root);
        CoUninitialize();
        SuiteExtensionsTest::TearDown();
    }
    std::wstring In(int folder, const std::wstring& name) const { return m_paths[folder] + L"\\" + name; }
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    void ExpectQuickInstallShortcuts(const std::wstring& folder)
    {
        const LinkContents link = ReadLink(folder + L"\\Absent Tool.lnk");
        ASSERT_TRUE(link.loaded) << testing::PrintToString(folder);
        EXPECT_EQ(kSuiteProgram, link.target);
        EXPECT_EQ(L"-extfind QvHoAbsent", link.arguments);
        EXPECT_EQ(L"Quick Install-on-Demand Absent Tool", link.description);
        EXPECT_EQ(L"shell32.dll", link.iconPath);
        EXPECT_EQ(19, link.icon);
        EXPECT_TRUE(Exists(folder + L"\\Installed Tool.lnk"));
    }

    const QuickInstallRow m_quick[2] = {{kSuiteAbsentKey, L"Absent Tool"}, {kSuiteInstalledKey, L"Installed Tool"}};
    wchar_t m_root[MAX_PATH] = {};
    std::vector<std::wstring> m_paths;
    ShortcutFolders m_folders = {};
};

TEST_F(SuiteShortcutsTest, WindowsTenPinsTheSuiteAndUninstallUnpinsAndRemovesItAll)
{
    shellreg::WindowsVersionScope windows10(false);
    RegisterSuiteExtensionsFor(kSuiteProgram);
    const std::wstring suite = In(0, L"Qib Suite.lnk");
    const LinkContents link = ReadLink(suite);
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(kSuiteProgram, link.target);
    EXPECT_EQ(L"-extsuite", link.arguments);
    EXPECT_EQ(L"Qib Software Suite", link.description);
    EXPECT_EQ(kSuiteProgram, link.iconPath);
    EXPECT_EQ(910, link.icon);
    EXPECT_EQ(std::vector<std::wstring>{L"pin " + suite}, g_suitePins);
    ExpectQuickInstallShortcuts(In(0, L"Qib Software Suite"));
    ExpectQuickInstallShortcuts(In(2, L"Qib Software Suite"));
    EXPECT_FALSE(Exists(In(1, L"Qib Software Suite")));
    // (Wine's link object reads the site's address as a relative path, so only the link is checked.)
    EXPECT_TRUE(ReadLink(In(3, kFavoritesLinkName)).loaded);

    // A suite shortcut that is there already is neither made again nor pinned.
    g_suitePins.clear();
    RegisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_TRUE(g_suitePins.empty());

    // Uninstall: the suite shortcuts of both names are unpinned and go with the folders and the link.
    CopyFileW(suite.c_str(), In(1, L"Qib Software Suite.lnk").c_str(), FALSE);
    UnregisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_EQ((std::vector<std::wstring>{L"unpin " + suite, L"unpin " + In(1, L"Qib Software Suite.lnk")}),
              g_suitePins);
    for (const std::wstring& gone : {suite, In(0, L"Qib Software Suite"), In(1, L"Qib Software Suite.lnk"),
                                     In(2, L"Qib Software Suite"), In(3, kFavoritesLinkName)})
        EXPECT_FALSE(Exists(gone)) << testing::PrintToString(gone);
}

TEST_F(SuiteShortcutsTest, WithoutTheCommonProgramsFolderTheUsersIsUsed)
{
    shellreg::WindowsVersionScope windows10(false);
    const std::wstring missing = std::wstring(m_root) + L"\\Missing\\Programs";
    m_folders.commonPrograms = missing.c_str();
    RegisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_EQ(std::vector<std::wstring>{L"pin " + In(1, L"Qib Suite.lnk")}, g_suitePins);
    ExpectQuickInstallShortcuts(In(1, L"Qib Software Suite"));
}

TEST_F(SuiteShortcutsTest, BeforeWindowsEightOnlyTheStartMenuFolderAndTheLinkAreMade)
{
    // Wine answers as a Windows before 8.
    RegisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_FALSE(Exists(In(0, L"Qib Suite.lnk")));
    EXPECT_FALSE(Exists(In(2, L"Qib Software Suite")));
    ExpectQuickInstallShortcuts(In(0, L"Qib Software Suite"));
    EXPECT_TRUE(Exists(In(3, kFavoritesLinkName)));
    EXPECT_TRUE(g_suitePins.empty());
    // A shortcut named like the suite stays before Windows 8, unpinned.
    ASSERT_TRUE(CreateShortcutEx(In(0, L"Qib Suite.lnk").c_str(), kSuiteProgram, L"-extsuite", L"", nullptr, 0));
    UnregisterSuiteExtensionsFor(kSuiteProgram);
    EXPECT_TRUE(Exists(In(0, L"Qib Suite.lnk")));
    EXPECT_FALSE(Exists(In(0, L"Qib Software Suite")));
    EXPECT_TRUE(g_suitePins.empty());
}

TEST(QuickInstallShortcut, WithoutArgumentsHasNoIcon)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t folder[MAX_PATH];
    ASSERT_TRUE(CreateUniqueTempFolder(folder));
    const std::wstring path = std::wstring(folder) + L"\\plain.lnk";
    ASSERT_TRUE(CreateQuickInstallShortcut(path.c_str(), kSuiteProgram, L"", L"Plain"));
    const LinkContents link = ReadLink(path);
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(L"", link.arguments);
    EXPECT_EQ(L"", link.iconPath);
    EXPECT_EQ(L"Quick Install-on-Demand Plain", link.description);
    DeleteFolderRecursive(folder);
    CoUninitialize();
}

// Windows versions for the pin's branches.
bool GetWindowsEightVersion(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 6;
    info.dwMinorVersion = 2;
    info.dwBuildNumber = 9200;
    return true;
}

bool VerifyWindowsEight(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return major < 6 || (major == 6 && minor <= 2);
}

TEST(StartPins, FollowTheWindowsVersion)
{
    wchar_t folder[MAX_PATH];
    ASSERT_TRUE(CreateUniqueTempFolder(folder));
    const std::wstring link = std::wstring(folder) + L"\\Qib Suite.lnk";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(CreateShortcutEx(link.c_str(), kSuiteProgram, L"-extsuite", L"", nullptr, 0));
    // Before Windows 8 the shell's verbs do it; Wine has none.
    EXPECT_FALSE(PinToStart(link.c_str()));
    EXPECT_FALSE(UnpinFromStart(link.c_str()));
    EXPECT_FALSE(UnpinFromStart((std::wstring(folder) + L"\\missing.lnk").c_str()));
    {
        // Windows 8.0 has no way to pin: nothing is done, which counts as done; no unpin from 8 on.
        const OsVersionSource eight = {GetWindowsEightVersion, VerifyWindowsEight, shellreg::NoText, shellreg::NotWine};
        SetOsVersionSourceForTesting(&eight);
        EXPECT_TRUE(PinToStart(link.c_str()));
        EXPECT_TRUE(UnpinFromStart(link.c_str()));
        SetOsVersionSourceForTesting(nullptr);
    }
    {
        // From 8.1 the pin asks the desktop's shell object, which Wine's desktop does not offer: no pin,
        // and no wait.
        shellreg::WindowsVersionScope windows10(false);
        const DWORD start = GetTickCount();
        EXPECT_FALSE(PinToStart(link.c_str()));
        EXPECT_LT(GetTickCount() - start, 20000u);
    }
    EXPECT_TRUE(PathFileExistsW(link.c_str()));
    CoUninitialize();
    DeleteFolderRecursive(folder);
}

} // namespace
