#include "testsupport/SettingsTestRoot.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"

#include <aclapi.h>
#include <set>

namespace {

const wchar_t kSectionLSettings[] = L"Options";

class SettingsStore : public SettingsTestRoot {};

TEST_F(SettingsStore, SectionKeyPathPutsTheSectionBelowTheProductKey)
{
    SetSettingsRootForTesting(nullptr);
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, L"UsageStats");
    EXPECT_STREQ(L"Software\\Qib Software\\Quorvel\\UsageStats", path);
    SetSettingsRootForTesting(root);
    FormatSectionKeyPath(path, L"UsageStats");
    EXPECT_EQ(SectionPath(L"UsageStats"), path);
}

TEST_F(SettingsStore, WritesAreTerminatedUtf16TextValues)
{
    struct Case {
        const wchar_t* name;
        bool (*write)(const wchar_t* name);
        const wchar_t* stored;
    } cases[] = {
            {L"Text", [](const wchar_t* n) { return WriteSettingString(kSectionLSettings, n, L"Blue sky"); },
             L"Blue sky"},
            {L"Empty", [](const wchar_t* n) { return WriteSettingString(kSectionLSettings, n, L""); }, L""},
            {L"Negative", [](const wchar_t* n) { return WriteSettingInt(kSectionLSettings, n, -42); }, L"-42"},
            {L"Largest", [](const wchar_t* n) { return WriteSettingInt(kSectionLSettings, n, 2147483647); },
             L"2147483647"},
            {L"On", [](const wchar_t* n) { return WriteSettingBool(kSectionLSettings, n, true); }, L"1"},
            {L"Off", [](const wchar_t* n) { return WriteSettingBool(kSectionLSettings, n, false); }, L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        ASSERT_TRUE(c.write(c.name)); // creates the section key on the first write
        std::wstring text;
        DWORD type = 0, bytes = 0;
        ASSERT_TRUE(ReadRaw(HKEY_CURRENT_USER, kSectionLSettings, c.name, &text, &type, &bytes));
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        EXPECT_EQ(c.stored, text);
        EXPECT_EQ((wcslen(c.stored) + 1) * sizeof(wchar_t), bytes);
    }
}

TEST_F(SettingsStore, IntegersReadTheLeadingDigitsAndFallBackToTheDefault)
{
    struct Case {
        const wchar_t* stored; // null: no value
        int expected;
    } cases[] = {
            {L"-5", -5}, {L"123", 123}, {L"12px", 12}, {L"px", 0}, {L" 7", 7}, {L"", 99}, {nullptr, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : L"(missing)"));
        DeleteSettingValue(kSectionLSettings, L"Value");
        if (c.stored)
            WriteRawText(kSectionLSettings, L"Value", c.stored);
        EXPECT_EQ(c.expected, ReadSettingInt(kSectionLSettings, L"Value", 99));
    }
    EXPECT_EQ(-1, ReadSettingInt(L"NoSuchSection", L"Value", -1));
    ASSERT_TRUE(WriteSettingInt(kSectionLSettings, L"Round", -2147483647 - 1));
    EXPECT_EQ(-2147483647 - 1, ReadSettingInt(kSectionLSettings, L"Round", 0));
}

TEST_F(SettingsStore, BooleansAreFalseOnlyForALeadingZero)
{
    struct Case {
        const wchar_t* stored; // null: no value
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    } cases[] = {
            {L"0", false, false}, {L"00", false, false}, {L"1", true, true},
            {L"yes", true, true}, {L"", false, true},    {nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : L"(missing)"));
        DeleteSettingValue(kSectionLSettings, L"Flag");
        if (c.stored)
            WriteRawText(kSectionLSettings, L"Flag", c.stored);
        EXPECT_EQ(c.whenDefaultFalse, ReadSettingBool(kSectionLSettings, L"Flag", false));
        EXPECT_EQ(c.whenDefaultTrue, ReadSettingBool(kSectionLSettings, L"Flag", true));
    }
}

TEST_F(SettingsStore, FixedBufferReadsTakeAt259Characters)
{
    struct Case {
        size_t length;
        bool read;
    } cases[] = {{0, true}, {258, true}, {259, true}, {260, false}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters");
        std::wstring text(c.length, L'x');
        WriteRawText(kSectionLSettings, L"Long", text);
        wchar_t out[MAX_PATH];
        EXPECT_EQ(c.read, ReadSettingString(kSectionLSettings, L"Long", L"fallback", out));
        EXPECT_EQ(c.read ? text : std::wstring(L"fallback"), out);
        EXPECT_TRUE(SettingExists(kSectionLSettings, L"Long")); // also when the value is too long to read

        LString any;
        EXPECT_TRUE(ReadSettingLString(kSectionLSettings, L"Long", any));
        EXPECT_EQ(text, any.Text());
        EXPECT_EQ(c.length, any.length);
    }
}

TEST_F(SettingsStore, AValueOfExactly520BytesWithoutTerminatorIsCutTo259Characters)
{
    // One character more in memory than is stored, so that the registry sees no terminator to add.
    std::wstring text(MAX_PATH + 1, L'y');
    WriteRaw(HKEY_CURRENT_USER, kSectionLSettings, L"Raw", REG_SZ, text.c_str(), MAX_PATH * sizeof(wchar_t));
    DWORD bytes = 0;
    ASSERT_TRUE(ReadRaw(HKEY_CURRENT_USER, kSectionLSettings, L"Raw", nullptr, nullptr, &bytes));
    ASSERT_EQ(static_cast<DWORD>(MAX_PATH * sizeof(wchar_t)), bytes);
    wchar_t out[MAX_PATH];
    EXPECT_TRUE(ReadSettingString(kSectionLSettings, L"Raw", L"", out));
    EXPECT_EQ(text.substr(0, MAX_PATH - 1), out);
}

TEST_F(SettingsStore, MissingValuesGiveTheDefaultOrAnEmptyString)
{
    wchar_t out[MAX_PATH] = L"garbage";
    EXPECT_FALSE(ReadSettingString(kSectionLSettings, L"Missing", L"default", out));
    EXPECT_STREQ(L"default", out);
    EXPECT_FALSE(ReadSettingString(kSectionLSettings, L"Missing", nullptr, out));
    EXPECT_STREQ(L"", out);
    EXPECT_FALSE(SettingExists(kSectionLSettings, L"Missing"));

    LString text(L"old content");
    EXPECT_FALSE(ReadSettingLString(kSectionLSettings, L"Missing", text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(0u, text.length);

    WriteRawText(kSectionLSettings, L"Empty", L"");
    EXPECT_TRUE(ReadSettingString(kSectionLSettings, L"Empty", L"default", out));
    EXPECT_STREQ(L"", out);
    text.Assign(L"old content");
    EXPECT_TRUE(ReadSettingLString(kSectionLSettings, L"Empty", text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(SettingsStore, DeletingAValueFallsBackToItsEncryptedTwinOnly)
{
    const BYTE secret[4] = {1, 2, 3, 4};
    // Only the twin exists: the twin goes.
    WriteRaw(HKEY_CURRENT_USER, kSectionLSettings, L"_Token", REG_BINARY, secret, sizeof(secret));
    EXPECT_TRUE(DeleteSettingValue(kSectionLSettings, L"Token"));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kSectionLSettings, L"_Token"));

    // Both exist: only the plain value goes.
    WriteRawText(kSectionLSettings, L"Token", L"plain");
    WriteRaw(HKEY_CURRENT_USER, kSectionLSettings, L"_Token", REG_BINARY, secret, sizeof(secret));
    EXPECT_TRUE(DeleteSettingValue(kSectionLSettings, L"Token"));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kSectionLSettings, L"Token"));
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, kSectionLSettings, L"_Token"));

    EXPECT_FALSE(DeleteSettingValue(L"NoSuchSection", L"Token"));
}

TEST_F(SettingsStore, DeletingASectionRemovesItsSubkeysButNeverTheWholeTree)
{
    WriteSettingString(L"Cache", L"a", L"1");
    WriteRegistryString(HKEY_CURRENT_USER, (SectionPath(L"Cache") + L"\\Inner").c_str(), L"b", L"2");
    WriteSettingString(L"Kept", L"c", L"3");

    EXPECT_FALSE(DeleteSettingsSection(L""));
    EXPECT_FALSE(DeleteSettingsSection(nullptr));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, SectionPath(L"Cache").c_str()));

    EXPECT_TRUE(DeleteSettingsSection(L"Cache"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SectionPath(L"Cache").c_str()));
    EXPECT_EQ(3, ReadSettingInt(L"Kept", L"c", 0));
    EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, L""));
}

TEST_F(SettingsStore, MachineWideSettingsLiveUnderTheLocalMachineRoot)
{
    ASSERT_TRUE(WriteMachineSettingString(L"Settings", L"Mode", L"shared"));
    wchar_t out[MAX_PATH];
    EXPECT_TRUE(ReadMachineSettingString(L"Settings", L"Mode", L"", out));
    EXPECT_STREQ(L"shared", out);
    EXPECT_FALSE(ReadSettingString(L"Settings", L"Mode", L"none", out)); // not per user

    EXPECT_EQ(0, ReadRelatedRuns());
    WriteRaw(HKEY_LOCAL_MACHINE, L"Settings", L"RelatedRuns", REG_SZ, L"", sizeof(wchar_t));
    EXPECT_EQ(0, ReadRelatedRuns());
    ASSERT_TRUE(WriteRelatedRuns(3));
    EXPECT_EQ(3, ReadRelatedRuns());

    EXPECT_FALSE(SchedulerValueExists(L"Task"));
    std::wstring longText(400, L'z');
    WriteRaw(HKEY_LOCAL_MACHINE, L"Scheduler", L"Task", REG_SZ, longText.c_str(),
             static_cast<DWORD>((longText.size() + 1) * sizeof(wchar_t)));
    EXPECT_TRUE(SchedulerValueExists(L"Task"));

    EXPECT_TRUE(DeleteMachineSettingValue(L"Settings", L"Mode"));
    EXPECT_FALSE(ReadMachineSettingString(L"Settings", L"Mode", L"gone", out));
    EXPECT_STREQ(L"gone", out);
}

TEST_F(SettingsStore, MachineKeyAccessGrantsUsersReadAndWriteButNoControl)
{
    SetMachineSettingsKeyAccess();
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, root, 0, READ_CONTROL, &key));
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION,
                                                                 nullptr, nullptr, &dacl, nullptr, &descriptor));
    RegCloseKey(key);
    ASSERT_NE(nullptr, dacl);

    BYTE usersSid[SECURITY_MAX_SID_SIZE], worldSid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(usersSid);
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, usersSid, &size));
    size = sizeof(worldSid);
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, worldSid, &size));

    bool usersCanWrite = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, reinterpret_cast<void**>(&header)));
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        PSID sid = &ace->SidStart;

        EXPECT_FALSE(EqualSid(sid, worldSid)) << "the world must get nothing";
        if (EqualSid(sid, usersSid)) {
            const ACCESS_MASK needed = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
            EXPECT_EQ(0u, ace->Mask & (WRITE_DAC | WRITE_OWNER | GENERIC_ALL)) << std::hex << ace->Mask;
            if ((ace->Mask & needed) == needed) {
                usersCanWrite = true;
                EXPECT_EQ(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, header->AceFlags & VALID_INHERIT_FLAGS);
            }
        }
    }
    EXPECT_TRUE(usersCanWrite);
    LocalFree(descriptor);
}

TEST_F(SettingsStore, PlainRegistryOperationsWorkOnAnyRootAndPath)
{
    std::wstring path = SectionPath(L"Plain");
    wchar_t out[MAX_PATH];
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, path.c_str()));
    EXPECT_FALSE(ReadRegistryString(out, HKEY_CURRENT_USER, path.c_str(), L"v", L"dflt"));
    EXPECT_STREQ(L"dflt", out);

    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, path.c_str(), L"v", L"value"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, path.c_str()));
    EXPECT_TRUE(ReadRegistryString(out, HKEY_CURRENT_USER, path.c_str(), L"v", L"dflt"));
    EXPECT_STREQ(L"value", out);

    // Another type is read as its raw UTF-16 bytes.
    const wchar_t raw[] = L"ab";
    WriteRaw(HKEY_CURRENT_USER, L"Plain", L"bin", REG_BINARY, raw, sizeof(raw));
    EXPECT_TRUE(ReadRegistryString(out, HKEY_CURRENT_USER, path.c_str(), L"bin", L""));
    EXPECT_STREQ(L"ab", out);

    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key));
    EXPECT_FALSE(RegistryKeyHasSubkeys(key));
    WriteRegistryString(HKEY_CURRENT_USER, (path + L"\\Child").c_str(), L"v", L"1");
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key));
    EXPECT_TRUE(RegistryKeyHasSubkeys(key));

    EXPECT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, path.c_str(), L"v"));
    EXPECT_FALSE(DeleteRegistryValue(HKEY_CURRENT_USER, path.c_str(), L"v"));
    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, path.c_str()));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, path.c_str()));
}

TEST_F(SettingsStore, UninstallEntryGetsItsEstimatedSize)
{
    const wchar_t uninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel";
    ASSERT_TRUE(WriteUninstallEstimatedSize(HKEY_CURRENT_USER, 12345));
    DWORD size = 0, bytes = sizeof(size), type = 0;
    EXPECT_EQ(ERROR_SUCCESS,
              RegGetValueW(HKEY_CURRENT_USER, uninstall, L"EstimatedSize", RRF_RT_ANY, &type, &size, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(12345u, size);
    SHDeleteKeyW(HKEY_CURRENT_USER, uninstall);
}

TEST_F(SettingsStore, RegistryWritesAnswerWhetherTheValueWasStored)
{
    const std::wstring path = SectionPath(L"Written");
    const std::wstring tooLongName(16384, L'n'); // value names hold at most 16,383 characters
    const HKEY noRoot = nullptr;
    wchar_t out[MAX_PATH];

    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, path.c_str(), L"v", L"kept"));
    EXPECT_TRUE(ReadRegistryString(out, HKEY_CURRENT_USER, path.c_str(), L"v", L""));
    EXPECT_STREQ(L"kept", out);

    // The key opens but the value is refused.
    EXPECT_FALSE(WriteRegistryString(HKEY_CURRENT_USER, path.c_str(), tooLongName.c_str(), L"x"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, path.c_str()));
    // No key can be created at all.
    EXPECT_FALSE(WriteRegistryString(noRoot, path.c_str(), L"v", L"x"));
    EXPECT_FALSE(WriteUninstallEstimatedSize(noRoot, 1));
    EXPECT_TRUE(ReadRegistryString(out, HKEY_CURRENT_USER, path.c_str(), L"v", L""));
    EXPECT_STREQ(L"kept", out);
}

class RegistryLocations : public SettingsTestRoot {
protected:
    RegistryLocation Parent()
    {
        RegistryLocation location;
        location.root = HKEY_CURRENT_USER;
        wcscpy(location.name, L"Presets");
        wcscpy(location.path, SectionPath(L"Presets").c_str());
        return location;
    }

    void MakeChildren(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            WriteRegistryString(HKEY_CURRENT_USER, Parent().MakeChild(name).path, L"x", L"1");
    }
};

TEST_F(RegistryLocations, MakersFillRootNameAndPath)
{
    RegistryLocation machine = MakeMachineSettingsLocation(L"Scheduler");
    EXPECT_EQ(HKEY_LOCAL_MACHINE, machine.root);
    EXPECT_STREQ(L"Scheduler", machine.name);
    EXPECT_EQ(SectionPath(L"Scheduler"), machine.path);

    RegistryLocation cache = MakeCloudDriveCacheLocation();
    EXPECT_EQ(HKEY_CURRENT_USER, cache.root);
    EXPECT_STREQ(L"GoogleDriveAuthCache", cache.name);
    EXPECT_EQ(SectionPath(L"GoogleDriveAuthCache"), cache.path);

    RegistryLocation child = cache.MakeChild(L"account");
    EXPECT_EQ(HKEY_CURRENT_USER, child.root);
    EXPECT_STREQ(L"account", child.name);
    EXPECT_EQ(SectionPath(L"GoogleDriveAuthCache\\account"), child.path);

    RegistryLocation copy;
    copy.Copy(child);
    EXPECT_EQ(child.root, copy.root);
    EXPECT_STREQ(child.name, copy.name);
    EXPECT_STREQ(child.path, copy.path);
}

TEST_F(RegistryLocations, ValuesAndChildren)
{
    RegistryLocation parent = Parent();
    wchar_t out[MAX_PATH] = L"garbage";
    EXPECT_FALSE(parent.ReadString(L"Name", out));
    EXPECT_STREQ(L"", out);
    EXPECT_EQ(0, parent.ReadInt(L"Count"));

    ASSERT_TRUE(parent.WriteInt(L"Count", -17));
    EXPECT_EQ(-17, parent.ReadInt(L"Count"));
    EXPECT_TRUE(parent.ReadString(L"Count", out));
    EXPECT_STREQ(L"-17", out);

    EXPECT_FALSE(parent.ChildExists(L"7"));
    MakeChildren({L"7"});
    EXPECT_TRUE(parent.ChildExists(L"7"));
}

TEST_F(RegistryLocations, NumberedChildTakesTheFirstFreeNumber)
{
    struct Case {
        std::initializer_list<const wchar_t*> existing;
        const wchar_t* expected;
    } cases[] = {{{}, L"1"}, {{L"1", L"2"}, L"3"}, {{L"1", L"3"}, L"2"}};
    for (const Case& c : cases) {
        DeleteRegistryTree(HKEY_CURRENT_USER, Parent().path);
        MakeChildren(c.existing);
        RegistryLocation created;
        ASSERT_TRUE(Parent().CreateNumberedChild(created));
        EXPECT_STREQ(c.expected, created.name);
        EXPECT_EQ(SectionPath(L"Presets\\") + c.expected, created.path);
        EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, created.path));
    }
}

TEST_F(RegistryLocations, EnumeratorYieldsEveryChildOnce)
{
    {
        RegistrySubkeyEnumerator missing(Parent());
        EXPECT_FALSE(missing.IsValid());
    }
    MakeChildren({L"alpha", L"beta", L"gamma"});
    std::set<std::wstring> seen;
    int steps = 0;
    for (RegistrySubkeyEnumerator it(Parent()); it.IsValid(); it.Next()) {
        ++steps;
        seen.insert(it.Current().name);
        EXPECT_EQ(SectionPath(L"Presets\\") + it.Current().name, it.Current().path);
        EXPECT_EQ(HKEY_CURRENT_USER, it.Current().root);
    }
    EXPECT_EQ(3, steps);
    EXPECT_EQ((std::set<std::wstring>{L"alpha", L"beta", L"gamma"}), seen);
}

TEST(MakerProducts, InstalledUnderTheCurrentRootOrTheOlderOne)
{
    wchar_t product[64];
    _snwprintf(product, 64, L"QvProbe%lu", GetCurrentProcessId());
    product[63] = 0;
    std::wstring current = std::wstring(L"Software\\Qib Software\\") + product;
    std::wstring older = std::wstring(L"Software\\Qib Ferro Audio\\") + product;

    EXPECT_FALSE(IsProductInstalled(product, false));

    WriteRegistryString(HKEY_CURRENT_USER, (older + L"\\Settings").c_str(), L"v", L"1");
    EXPECT_TRUE(IsProductInstalled(product, false));
    EXPECT_FALSE(IsProductInstalled(product, true)); // never looks at the older root

    WriteRegistryString(HKEY_CURRENT_USER, (current + L"\\Other").c_str(), L"v", L"1");
    EXPECT_FALSE(IsProductInstalled(product, true)); // the key must be "Settings"
    WriteRegistryString(HKEY_CURRENT_USER, (current + L"\\Settings").c_str(), L"v", L"1");
    EXPECT_TRUE(IsProductInstalled(product, true));

    DeleteRegistryTree(HKEY_CURRENT_USER, current.c_str());
    DeleteRegistryTree(HKEY_CURRENT_USER, older.c_str());
    SHDeleteEmptyKeyW(HKEY_CURRENT_USER, L"Software\\Qib Ferro Audio");
    EXPECT_FALSE(IsProductInstalled(product, false));
}

} // namespace
