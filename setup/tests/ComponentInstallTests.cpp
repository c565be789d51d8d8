#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/threads/LNullTaskContext.h"
#include "setup/ComponentInstall.h"
#include "testsupport/StoppedTaskContext.h"

namespace {

const wchar_t kName[] = L"QuorvelOnDemandTest";
const wchar_t kKey[] = L"Software\\Qib Software\\Components\\QuorvelOnDemandTest";

class ComponentOnDemand : public ::testing::Test {
protected:
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    static void Remove()
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, kKey);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kKey);
    }
    static std::wstring Kernel32()
    {
        wchar_t folder[kPathChars];
        GetSystemDirectoryW(folder, kPathChars);
        return std::wstring(folder) + L"\\kernel32.dll";
    }
};

TEST_F(ComponentOnDemand, RegisteredComponentIsFoundWithoutInstalling)
{
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kKey, L"Path", Kernel32().c_str()));
    LNullTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    ASSERT_TRUE(EnsureComponentInstalled(&task, kName, path));
    EXPECT_EQ(Kernel32(), path);
    wcscpy(path, L"untouched");
    ASSERT_TRUE(InstallComponentOnDemand(kName, L"Test Component", path, &task));
    EXPECT_EQ(Kernel32(), path);

    // Nothing newer is offered: the registration stays as it was.
    UpdateComponentToLatest(&task, kName);
    wchar_t stored[kPathChars];
    ASSERT_TRUE(ReadRegistryString(stored, HKEY_CURRENT_USER, kKey, L"Path", L""));
    EXPECT_EQ(Kernel32(), stored);
}

TEST_F(ComponentOnDemand, MissingOrStoppedGivesFalseAndEmptyPath)
{
    LNullTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    EXPECT_FALSE(EnsureComponentInstalled(&task, kName, path));
    EXPECT_STREQ(L"", path);
    wcscpy(path, L"untouched");
    EXPECT_FALSE(InstallComponentOnDemand(kName, L"Test Component", path, &task));
    EXPECT_STREQ(L"", path);
    UpdateComponentToLatest(&task, kName);
    EXPECT_FALSE(EnsureComponentInstalled(nullptr, kName, path)) << "updating installs nothing";

    // A registered file whose file is gone counts as missing, and a stop request ends the attempt.
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kKey, L"Path", (Kernel32() + L".gone").c_str()));
    EXPECT_FALSE(EnsureComponentInstalled(&task, kName, path));
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kKey, L"Path", Kernel32().c_str()));
    StoppedContext stopped;
    wcscpy(path, L"untouched");
    EXPECT_FALSE(InstallComponentOnDemand(kName, L"Test Component", path, &stopped));
    EXPECT_STREQ(L"", path);
}

} // namespace
