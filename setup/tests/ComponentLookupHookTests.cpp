#include "setup/ComponentLookupHook.h"

#include "codecs/libraries/ComponentLookup.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/threads/LNullTaskContext.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const wchar_t kNameComponentLookupHook[] = L"QuorvelHookTest";
const wchar_t kKeyComponentLookupHook[] = L"Software\\Qib Software\\Components\\QuorvelHookTest";

} // namespace

// The codecs see a registered component only once setup's look-up is installed.
TEST(ComponentLookupHook, CodecsFindRegisteredComponentsOnlyThroughTheInstalledLookUp)
{
    wchar_t windows[kPathChars];
    GetWindowsDirectoryW(windows, kPathChars);
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kKeyComponentLookupHook, L"Path", windows));
    LNullTaskContext task;

    const ComponentLookup* before = InstallComponentLookup(nullptr);
    wchar_t path[kPathChars] = L"untouched";
    EXPECT_FALSE(FindComponentPath(kNameComponentLookupHook, path));
    EXPECT_FALSE(EnsureComponentPath(&task, kNameComponentLookupHook, path));
    EXPECT_EQ(L'\0', path[0]);
    UpdateComponent(&task, kNameComponentLookupHook); // nothing to do, and nothing happens

    EXPECT_EQ(nullptr, InstallSetupComponentLookup());
    EXPECT_TRUE(FindComponentPath(kNameComponentLookupHook, path));
    EXPECT_EQ(std::wstring(windows), path);
    path[0] = 0;
    EXPECT_TRUE(EnsureComponentPath(&task, kNameComponentLookupHook, path));
    EXPECT_EQ(std::wstring(windows), path);

    // Without downloads: registered components are found the same way, a missing one stays missing
    // at once (no server, no question).
    InstallSetupComponentLookupWithoutDownloads();
    path[0] = 0;
    EXPECT_TRUE(EnsureComponentPath(&task, kNameComponentLookupHook, path));
    EXPECT_EQ(std::wstring(windows), path);
    wcscpy(path, L"untouched");
    EXPECT_FALSE(EnsureComponentPath(&task, L"QuorvelHookTestMissing", path));
    EXPECT_FALSE(InstallComponentPathOnDemand(L"QuorvelHookTestMissing", L"Missing", path, &task));
    EXPECT_EQ(L'\0', path[0]);
    UpdateComponent(&task, L"QuorvelHookTestMissing");
    EXPECT_FALSE(FindComponentPath(L"QuorvelHookTestMissing", path));

    InstallComponentLookup(before);
    DeleteRegistryTree(HKEY_CURRENT_USER, kKeyComponentLookupHook);
}
