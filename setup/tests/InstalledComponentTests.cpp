#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/settings/LSettings.h"
#include "foundation/files/Paths.h"
#include "setup/InstalledComponent.h"

namespace {

const wchar_t kNameInstalledComponent[] = L"QuorvelLookupTest";
const wchar_t kKeyInstalledComponent[] = L"Software\\Qib Software\\Components\\QuorvelLookupTest";

// Each test starts and ends without the test component under either root.
class InstalledComponent : public ::testing::Test {
protected:
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    static void Remove()
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, kKeyInstalledComponent);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kKeyInstalledComponent);
    }
    static void Register(HKEY root, const std::wstring& path)
    {
        ASSERT_TRUE(WriteRegistryString(root, kKeyInstalledComponent, L"Path", path.c_str()));
    }
    static std::wstring WindowsFolder()
    {
        wchar_t folder[kPathChars];
        GetWindowsDirectoryW(folder, kPathChars);
        return folder;
    }
    static std::wstring SystemFolder()
    {
        wchar_t folder[kPathChars];
        GetSystemDirectoryW(folder, kPathChars);
        return folder;
    }
    static bool Find(std::wstring& found)
    {
        wchar_t path[kPathChars] = L"untouched";
        bool result = FindInstalledComponent(kNameInstalledComponent, path);
        found = path;
        return result;
    }
};

TEST_F(InstalledComponent, MissingOrNonexistentIsNotFound)
{
    std::wstring found;
    EXPECT_FALSE(Find(found));
    Register(HKEY_CURRENT_USER, WindowsFolder() + L"\\no such component folder");
    EXPECT_FALSE(Find(found));
    Register(HKEY_CURRENT_USER, L"");
    EXPECT_FALSE(Find(found));
}

TEST_F(InstalledComponent, OnlyAbsolutePathsAreTaken)
{
    // Each text names an existing file or folder when taken relative to the working folder or the
    // root, so only the demand for a drive or UNC path refuses it.
    ASSERT_TRUE(SetCurrentDirectoryW(SystemFolder().c_str()));
    const std::wstring withoutDrive = SystemFolder().substr(2);
    const std::wstring relative[] = {L"kernel32.dll", L".\\kernel32.dll", withoutDrive, SystemFolder().substr(0, 2)};
    std::wstring found;
    for (const std::wstring& path : relative) {
        ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
        Register(HKEY_CURRENT_USER, path);
        EXPECT_FALSE(Find(found)) << path;
    }
    const std::wstring forwardSlash = SystemFolder().substr(0, 2) + L"/" + withoutDrive.substr(1);
    Register(HKEY_CURRENT_USER, forwardSlash);
    EXPECT_TRUE(Find(found)) << forwardSlash;
}

TEST_F(InstalledComponent, FindsFolderOrFileUnderEitherRoot)
{
    std::wstring found;
    Register(HKEY_LOCAL_MACHINE, WindowsFolder());
    ASSERT_TRUE(Find(found));
    EXPECT_EQ(found, WindowsFolder());

    const std::wstring file = SystemFolder() + L"\\kernel32.dll";
    Register(HKEY_CURRENT_USER, file);
    ASSERT_TRUE(Find(found));
    EXPECT_EQ(found, file) << "the current user's entry comes first";

    // A current-user entry naming nothing falls back to the machine's.
    Register(HKEY_CURRENT_USER, SystemFolder() + L"\\missing.dll");
    ASSERT_TRUE(Find(found));
    EXPECT_EQ(found, WindowsFolder());
}

TEST_F(InstalledComponent, OverlongTextsAreRefusedNotCut)
{
    // "<windows>\.\.\." names the Windows folder at any length it is cut to, so only a refusal fails here.
    std::wstring path = WindowsFolder();
    while (path.size() < 300)
        path += L"\\.";
    ASSERT_NE(GetFileAttributesW(path.substr(0, kPathChars - 1).c_str()), INVALID_FILE_ATTRIBUTES);
    Register(HKEY_CURRENT_USER, path);
    std::wstring found;
    EXPECT_FALSE(Find(found));

    std::wstring longName(300, L'x');
    wchar_t out[kPathChars];
    EXPECT_FALSE(FindInstalledComponent(longName.c_str(), out));
    EXPECT_FALSE(FindInstalledComponent(L"", out));
}

} // namespace
