#include "setup/Shortcuts.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "setup/ToastNotifications.h"
#include "setup/tests/LinkContents.h"
#include "testsupport/SettingsTestRoot.h"

#include <objbase.h>
#include <propidl.h>
#include <shobjidl.h>

#include <string>

namespace {

constexpr PROPERTYKEY kLinkAppId = {{0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};
constexpr PROPERTYKEY kLinkActivator = {{0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}},
                                        26};
constexpr wchar_t kLinkClassId[] = L"3d0b8a1e-5c6f-4a7b-9e2d-1f0c4b8a6e21";

// A property store that keeps what is set on it, behind a link that offers nothing else: the
// notification identity as SetShortcutAppIdentity leaves it (Wine's link keeps no properties).
class RecordingPropertyStore final : public IPropertyStore {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyStore) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override
    {
        if (IsEqualPropertyKey(key, kLinkAppId) && value.vt == VT_LPWSTR)
            appId = value.pwszVal;
        else if (IsEqualPropertyKey(key, kLinkActivator) && value.vt == VT_CLSID) {
            hasActivator = true;
            activator = *value.puuid;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Commit() override
    {
        ++commits;
        return S_OK;
    }

    std::wstring appId;
    bool hasActivator = false;
    CLSID activator = {};
    int commits = 0;
};

class LinkWithStore final : public IShellLinkW {
public:
    explicit LinkWithStore(IPropertyStore* store) : m_store(store) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = IsEqualIID(iid, IID_IPropertyStore) ? m_store : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR, int, WIN32_FIND_DATAW*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR, int, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR) override { return E_NOTIMPL; }

private:
    IPropertyStore* m_store;
};

class ShortcutsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(CreateUniqueTempFolder(m_root));
        for (const wchar_t* name : {L"CommonDesktop", L"UserDesktop", L"CommonPrograms", L"UserPrograms"}) {
            m_paths.push_back(std::wstring(m_root) + L"\\" + name);
            CreateDirectoryW(m_paths.back().c_str(), nullptr);
        }
        m_folders = {m_paths[0].c_str(), m_paths[1].c_str(), m_paths[2].c_str(), m_paths[3].c_str()};
        SetShortcutFoldersForTesting(&m_folders);
        WriteMachineSettingString(L"Settings", L"ToastActivatorCLSID", kLinkClassId);
        wchar_t module[MAX_PATH];
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        m_program = module;
        m_program = m_program.substr(0, m_program.find_last_of(L'\\')) + L"\\quorvel.exe";
    }
    void TearDown() override
    {
        SetShortcutFoldersForTesting(nullptr);
        DeleteFolderRecursive(m_root);
        CoUninitialize();
        SettingsTestRoot::TearDown();
    }
    std::wstring In(int folder, const wchar_t* name) const { return m_paths[folder] + L"\\" + name; }
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    wchar_t m_root[MAX_PATH] = {};
    std::vector<std::wstring> m_paths;
    ShortcutFolders m_folders = {};
    std::wstring m_program;
};

} // namespace

TEST_F(ShortcutsTest, ProgramShortcutsCarryTargetAndDescriptionInTheCommonFolders)
{
    const wchar_t* target = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
    ASSERT_TRUE(CreateDesktopShortcut(target));
    ASSERT_TRUE(CreateStartMenuShortcut(target));
    for (int folder : {0, 2}) {
        const LinkContents link = ReadLink(In(folder, kProgramShortcutName));
        ASSERT_TRUE(link.loaded) << folder;
        EXPECT_EQ(target, link.target);
        EXPECT_EQ(L"Launch Quorvel Graphic Design Software", link.description);
    }
    EXPECT_FALSE(Exists(In(1, kProgramShortcutName)));
    DeleteDesktopShortcuts();
    DeleteStartMenuShortcuts();
    EXPECT_FALSE(Exists(In(0, kProgramShortcutName)));
    EXPECT_FALSE(Exists(In(2, kProgramShortcutName)));
}

TEST_F(ShortcutsTest, CommonFolderThatCannotBeWrittenFallsBackToTheUsers)
{
    const std::wstring missing = std::wstring(m_root) + L"\\Missing";
    m_folders.commonDesktop = missing.c_str();
    ASSERT_TRUE(CreateDesktopShortcut(L"C:\\Q\\quorvel.exe"));
    const LinkContents link = ReadLink(In(1, kProgramShortcutName));
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(L"C:\\Q\\quorvel.exe", link.target);
}

TEST_F(ShortcutsTest, NotificationIdentityCarriesTheActivatorOnlyWhenItsClassIdParses)
{
    CLSID expected;
    UuidFromStringW(reinterpret_cast<RPC_WSTR>(const_cast<wchar_t*>(kLinkClassId)), &expected);
    struct Case {
        const wchar_t* stored;
        bool activator;
    } const cases[] = {{kLinkClassId, true}, {L"not a class id", false}, {L"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.stored)));
        WriteMachineSettingString(L"Settings", L"ToastActivatorCLSID", c.stored);
        RecordingPropertyStore store;
        LinkWithStore link(&store);
        EXPECT_EQ(S_OK, SetShortcutAppIdentity(&link));
        EXPECT_EQ(kAppUserModelId, store.appId);
        EXPECT_EQ(c.activator, store.hasActivator);
        if (c.activator)
            EXPECT_TRUE(IsEqualCLSID(expected, store.activator));
        EXPECT_EQ(1, store.commits);
    }
}

TEST_F(ShortcutsTest, SuiteShortcutIsMadeOnlyWhenNeitherSuiteShortcutExists)
{
    ASSERT_TRUE(CreateSuiteShortcut());
    const LinkContents link = ReadLink(In(0, L"Qib Suite.lnk"));
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(m_program, link.target);
    EXPECT_EQ(L"-suite", link.arguments);
    EXPECT_EQ(L"Open the Qib Software Suite Quick Launcher", link.description);
    EXPECT_EQ(910, link.icon);
    EXPECT_EQ(m_program, link.iconPath);
    EXPECT_FALSE(CreateSuiteShortcut()) << "one is there already";
    DeleteFileW(In(0, L"Qib Suite.lnk").c_str());
    HANDLE old = CreateFileW(In(0, L"Qib Software.lnk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(old);
    EXPECT_FALSE(CreateSuiteShortcut()) << "the older name counts too";
    EXPECT_FALSE(Exists(In(0, L"Qib Suite.lnk")));
}

TEST_F(ShortcutsTest, SuiteShortcutsAreDeletedOnlyWhereTheyStartThisProgram)
{
    ASSERT_TRUE(CreateSuiteShortcut());
    // Another program's suite shortcut on the user's desktop stays; an unreadable one goes.
    ASSERT_TRUE(CreateShellLink(In(1, L"Qib Suite.lnk").c_str(), L"C:\\Other\\suite.exe"));
    HANDLE broken =
            CreateFileW(In(1, L"Qib Software.lnk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(broken, "junk", 4, &written, nullptr);
    CloseHandle(broken);
    DeleteSuiteShortcuts();
    EXPECT_FALSE(Exists(In(0, L"Qib Suite.lnk")));
    EXPECT_TRUE(Exists(In(1, L"Qib Suite.lnk")));
    EXPECT_FALSE(Exists(In(1, L"Qib Software.lnk")));
}

TEST_F(ShortcutsTest, OlderStartMenuFolderIsRemovedWithItsContent)
{
    const std::wstring old = In(3, L"Quorvel Graphic Design Software");
    CreateDirectoryW(old.c_str(), nullptr);
    ASSERT_TRUE(CreateShellLink((old + L"\\Quorvel.lnk").c_str(), L"C:\\Q\\quorvel.exe"));
    DeleteStartMenuFolders();
    EXPECT_FALSE(Exists(old));
}

TEST(SuiteIconPath, ProgramFilesX86IsWrittenThroughTheEnvironmentOn64BitWindows)
{
    struct Case {
        const wchar_t* target;
        bool windows64;
        const wchar_t* expected;
    } const cases[] = {
            {L"C:\\Program Files (x86)\\Qib Software\\Quorvel\\quorvel.exe", true,
             L"%ProgramFiles(x86)%\\Qib Software\\Quorvel\\quorvel.exe"},
            {L"C:\\Program Files (x86)\\Qib Software\\Quorvel\\quorvel.exe", false,
             L"C:\\Program Files (x86)\\Qib Software\\Quorvel\\quorvel.exe"},
            {L"D:\\Program Files (x86)\\Quorvel\\quorvel.exe", true, L"D:\\Program Files (x86)\\Quorvel\\quorvel.exe"},
            {L"C:\\Program Files\\Quorvel\\quorvel.exe", true, L"C:\\Program Files\\Quorvel\\quorvel.exe"},
    };
    for (const Case& c : cases) {
        wchar_t out[MAX_PATH];
        FormatSuiteIconPath(out, c.target, c.windows64);
        EXPECT_STREQ(c.expected, out);
    }
}
