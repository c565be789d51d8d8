#include "setup/ShellMenuPackage.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "setup/ComponentInstall.h"
#include "setup/ToastNotifications.h"
#include "setup/tests/ShellRegistrationFixture.h"

#include <memory>
#include <thread>

#include <string>
#include <vector>

using namespace shellreg;

namespace {

// A package manager that keeps its packages in memory and records what it was asked.
class RecordingPackageManager final : public PackageManagerClient {
public:
    bool RegisterSparsePackage(const wchar_t* packagePath, const wchar_t* externalLocation) override
    {
        calls.push_back(std::wstring(L"register ") + packagePath + L" at " + externalLocation);
        return true;
    }
    bool RemovePackagesByName(const wchar_t* name) override
    {
        calls.push_back(std::wstring(L"remove ") + name);
        return true;
    }
    uint32_t GetPackageMajorVersion(const wchar_t*) override { return major; }

    uint32_t major = 0;
    std::vector<std::wstring> calls;
};

void WriteSmallFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "MZ", 2, &written, nullptr);
    CloseHandle(file);
}

bool FileThere(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

constexpr wchar_t kSuiteRoot[] = L"Software\\Qib Software\\Suite";

class ShellMenuPackageTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        SHDeleteKeyW(HKEY_CURRENT_USER, kSuiteRoot);
        ASSERT_TRUE(CreateUniqueTempFolder(m_root));
        m_programFolder = std::wstring(m_root) + L"\\Program";
        m_programFiles = std::wstring(m_root) + L"\\ProgramFiles";
        m_appData = std::wstring(m_root) + L"\\AppData";
        for (const std::wstring& folder : {m_programFolder, m_programFiles, m_appData})
            CreateDirectoryW(folder.c_str(), nullptr);
        SetComponentRootsForTesting(m_programFiles.c_str(), m_appData.c_str());
        m_previous = SetPackageManagerClientForTesting(&m_packages);
    }
    void TearDown() override
    {
        SetPackageManagerClientForTesting(m_previous);
        SetComponentRootsForTesting(nullptr, nullptr);
        DeleteFolderRecursive(m_root);
        SHDeleteKeyW(HKEY_CURRENT_USER, kSuiteRoot);
        SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Qib Software\\Lumen");
        SettingsTestRoot::TearDown();
    }
    std::wstring SharedTarget() const { return m_programFiles + L"\\Qib Software\\Components\\Shared\\shellmenu"; }
    void PutPackageFiles()
    {
        for (const wchar_t* name : {L"shellmenu.dll", L"shellmenuA.msix", L"shellmenuB.msix"})
            WriteSmallFile(m_programFolder + L"\\" + name);
    }

    wchar_t m_root[MAX_PATH] = {};
    std::wstring m_programFolder;
    std::wstring m_programFiles;
    std::wstring m_appData;
    RecordingPackageManager m_packages;
    PackageManagerClient* m_previous = nullptr;
};

} // namespace

TEST_F(ShellMenuPackageTest, SuiteEntryOfAnExtensionIsWrittenOnWindows11Only)
{
    const wchar_t* program = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
    EXPECT_FALSE(WriteSuiteExtension(L".png", L"Edit with Quorvel", program, L"-edit"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\png"));

    WindowsVersionScope windows11(true);
    ASSERT_TRUE(WriteSuiteExtension(L".png", L"Edit with Quorvel", program, L"-edit"));
    ASSERT_TRUE(WriteSuiteExtension(L"png", L"Print with Quorvel", program, L"print"));
    const std::wstring key = std::wstring(kSuiteExtensionsKey) + L"\\png\\quorveledit";
    EXPECT_EQ(L"Edit with Quorvel", Text(HKEY_CURRENT_USER, key, L"Text"));
    EXPECT_EQ(program, Text(HKEY_CURRENT_USER, key, L"Path"));
    EXPECT_EQ(L"-edit", Text(HKEY_CURRENT_USER, key, L"Param"));
    const long installed = wcstol(Text(HKEY_CURRENT_USER, key, L"Install").c_str(), nullptr, 10);
    EXPECT_NEAR(static_cast<double>(time(nullptr)), static_cast<double>(installed), 3600.0);
    EXPECT_EQ(L"print", Text(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\png\\quorvelprint", L"Param"));

    RemoveSuiteExtension(L".png", L"Edit with Quorvel");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\png\\quorvelprint"));
}

TEST_F(ShellMenuPackageTest, AnOlderPackageIsReplacedFromTheProgramFolder)
{
    PutPackageFiles();
    m_packages.major = 5;
    InstallShellMenuExtensionFrom(m_programFolder.c_str());
    const std::wstring target = SharedTarget();
    EXPECT_EQ((std::vector<std::wstring>{L"remove shellmenua", L"remove shellmenub",
                                         L"register " + m_programFolder + L"\\shellmenuA.msix at " + target,
                                         L"register " + m_programFolder + L"\\shellmenuB.msix at " + target}),
              m_packages.calls);
    EXPECT_TRUE(FileThere(target + L"\\shellmenu.dll"));
    for (const wchar_t* name : {L"shellmenu.dll", L"shellmenuA.msix", L"shellmenuB.msix"})
        EXPECT_FALSE(FileThere(m_programFolder + L"\\" + name)) << name;

    // A current package with its DLL in place is left registered; the program folder is cleared anyway.
    m_packages.calls.clear();
    m_packages.major = 6;
    PutPackageFiles();
    InstallShellMenuExtensionFrom(m_programFolder.c_str());
    EXPECT_TRUE(m_packages.calls.empty());
    EXPECT_FALSE(FileThere(m_programFolder + L"\\shellmenuA.msix"));
}

TEST_F(ShellMenuPackageTest, RelatedEntriesOfferOnlyProgramsThatAreMissing)
{
    WriteRegistryString(HKEY_CURRENT_USER, L"Software\\Qib Software\\Lumen\\Settings", L"x", L"1");
    RegisterRelatedSuiteExtensions();
    const std::wstring sound = std::wstring(kSuiteExtensionsKey) + L"\\mp3\\QIBeditsound";
    EXPECT_EQ(L"Edit with Tessera Audio Editor", Text(HKEY_CURRENT_USER, sound, L"Text"));
    EXPECT_EQ(L"Tessera", Text(HKEY_CURRENT_USER, sound, L"ExtApp"));
    EXPECT_EQ(L"1.00000000", Text(HKEY_CURRENT_USER, sound, L"Priority"));
    EXPECT_EQ(L"0.90000000",
              Text(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\wav\\QIBconvertsound", L"Priority"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\jpg\\QIBeditphoto"))
            << "that program is installed";
    RemoveRelatedSuiteExtensions();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, sound));
}

TEST_F(ShellMenuPackageTest, UninstallKeepsTheShellMenuWhileAnotherSuiteProgramRemains)
{
    WindowsVersionScope windows11(true);
    WriteSuiteProgram();
    const std::wstring record = std::wstring(kSuiteProgramsKey) + L"\\Quorvel";
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring expected = module;
    expected = expected.substr(0, expected.find_last_of(L'\\')) + L"\\quorvel.exe";
    EXPECT_EQ(expected, Text(HKEY_CURRENT_USER, record, L"Path"));
    EXPECT_EQ(L"1744290718", Text(HKEY_CURRENT_USER, record, L"Built"));
    WriteRegistryString(HKEY_CURRENT_USER, (std::wstring(kSuiteProgramsKey) + L"\\Tessera").c_str(), L"Path",
                        L"C:\\T\\tessera.exe");
    RegisterRelatedSuiteExtensions();

    RemoveSuiteRegistration();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, record));
    EXPECT_TRUE(m_packages.calls.empty());
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\mp3\\QIBeditsound"));

    SHDeleteKeyW(HKEY_CURRENT_USER, (std::wstring(kSuiteProgramsKey) + L"\\Tessera").c_str());
    CreateFolderTree(SharedTarget().c_str());
    RemoveSuiteRegistration();
    EXPECT_EQ((std::vector<std::wstring>{L"remove shellmenua", L"remove shellmenub"}), m_packages.calls);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::wstring(kSuiteExtensionsKey) + L"\\mp3\\QIBeditsound"));
    EXPECT_FALSE(FileThere(SharedTarget()));
}

TEST(ShellMenuPackageSystem, WithoutTheRuntimesPackageManagerEveryPackageOperationFailsQuietly)
{
    // Wine answers "before Windows 8", and its runtime has no package manager or URI class either; the
    // runtime is loaded on a thread of its own, which it initialises.
    std::thread([] {
        for (const bool windows10 : {false, true}) {
            std::unique_ptr<WindowsVersionScope> version;
            if (windows10)
                version.reset(new WindowsVersionScope(false));
            EXPECT_FALSE(RegisterSparsePackage(L"C:\\Q\\shellmenuA.msix", L"C:\\Q\\shellmenu"));
            EXPECT_FALSE(RemovePackagesByName(L"shellmenua"));
            EXPECT_EQ(0u, GetShellMenuPackageMajor());
        }
        SetWinRtFunctionsForTesting(nullptr);
    }).join();
}
