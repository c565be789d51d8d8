#include "foundation/files/AppFolders.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderSecurity.h"

#include "testsupport/ScratchFolder.h"

#include <aclapi.h>
#include <cwchar>
#include <ctime>

namespace {

class FileQueriesTest : public ScratchFolderTest {};

TEST_F(FileQueriesTest, ExistenceSizeAndCopies)
{
    std::wstring file = WriteScratchFile(L"f.bin", "12345");
    EXPECT_TRUE(PathExists(file.c_str()));
    EXPECT_FALSE(IsFolder(file.c_str()));
    EXPECT_TRUE(IsFolder(m_folder));
    EXPECT_FALSE(PathExists(PathOf(L"none").c_str()));
    EXPECT_EQ(5u, GetFileSizeOfPath(file.c_str()));
    EXPECT_EQ(0u, GetFileSizeOfPath(PathOf(L"none").c_str()));
    std::wstring copy = PathOf(L"g.bin");
    EXPECT_TRUE(CopyFilePath(file.c_str(), copy.c_str()));
    EXPECT_EQ("12345", ReadWholeFile(copy));
    EXPECT_TRUE(DeleteFilePath(copy.c_str()));
    EXPECT_FALSE(DeleteFilePath(copy.c_str()));
    EXPECT_TRUE(CreateFolder(PathOf(L"sub").c_str()));
    EXPECT_FALSE(CreateFolder(PathOf(L"a\\b").c_str()));
}

TEST_F(FileQueriesTest, ModifiedTimeIsLocalSecondsSince1970)
{
    std::wstring file = WriteScratchFile(L"t.bin", "x");
    // 2 January 2020, 03:04:05 local time.
    SYSTEMTIME local = {2020, 1, 4, 2, 3, 4, 5, 0};
    FILETIME localTime, utcTime;
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
    ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utcTime));
    HANDLE handle =
            CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &utcTime));
    CloseHandle(handle);
    std::tm broken = {};
    broken.tm_year = 120;
    broken.tm_mday = 2;
    broken.tm_hour = 3;
    broken.tm_min = 4;
    broken.tm_sec = 5;
    broken.tm_isdst = -1;
    EXPECT_EQ(static_cast<uint32_t>(mktime(&broken)), GetFileModifiedTime(file.c_str()));
    EXPECT_EQ(0u, GetFileModifiedTime(PathOf(L"none").c_str()));
}

TEST_F(FileQueriesTest, FolderWritable)
{
    EXPECT_TRUE(IsFolderWritable(m_folder));
    EXPECT_FALSE(IsFolderWritable(PathOf(L"none").c_str()));
    // The scratch file is gone again.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(PathOf(L"*__wt").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
}

TEST(AppFoldersTest, DataFoldersLieUnderTheMakersFolder)
{
    wchar_t appData[kPathChars];
    GetAppDataPath(appData);
    ASSERT_NE(0, appData[0]);
    wchar_t user[kPathChars];
    GetUserDataFolder(user);
    std::wstring expected = std::wstring(appData) + L"\\Qib Software\\Quorvel";
    EXPECT_STREQ(expected.c_str(), user);
    EXPECT_TRUE(IsFolder(user));
    wchar_t sub[kPathChars];
    MakeUserDataSubfolder(sub, L"Brushes");
    EXPECT_STREQ((expected + L"\\Brushes").c_str(), sub);
    EXPECT_TRUE(IsFolder(sub));
    RemoveDirectoryW(sub);

    wchar_t common[kPathChars];
    GetCommonDataFolder(common);
    EXPECT_NE(nullptr, wcsstr(common, L"\\Qib Software\\Quorvel"));
    EXPECT_TRUE(IsFolder(common));
    MakeCommonDataSubfolder(sub, L"Templates");
    EXPECT_TRUE(IsFolder(sub));
    RemoveCommonDataFolder();
    EXPECT_FALSE(PathExists(common));

    wchar_t pictures[kPathChars];
    GetPicturesFolder(pictures);
    EXPECT_NE(0, pictures[0]);
}

// The shared folder is opened to the Users group with modify rights, never to everyone in full.
TEST(FolderSecurityTest, UsersGetModifyRightsOnly)
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    PSID users = nullptr;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0,
                                         0, 0, 0, &users));
    ASSERT_TRUE(AllocateAndInitializeSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));

    // Whatever was there stays: here an entry that lets everyone read.
    alignas(4) BYTE oldBuffer[256];
    PACL oldAcl = reinterpret_cast<PACL>(oldBuffer);
    ASSERT_TRUE(InitializeAcl(oldAcl, sizeof(oldBuffer), ACL_REVISION));
    ASSERT_TRUE(AddAccessAllowedAce(oldAcl, ACL_REVISION, FILE_GENERIC_READ, everyone));

    PACL acl = nullptr;
    ASSERT_TRUE(BuildUsersModifyAcl(oldAcl, &acl));
    int usersEntries = 0;
    bool everyoneReads = false;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(acl, i, reinterpret_cast<void**>(&ace)));
        ASSERT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->Header.AceType);
        PSID sid = &ace->SidStart;
        if (EqualSid(sid, users)) {
            ++usersEntries;
            EXPECT_EQ(static_cast<DWORD>(FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE),
                      ace->Mask);
            EXPECT_EQ(0u, ace->Mask & (WRITE_DAC | WRITE_OWNER | GENERIC_ALL));
            EXPECT_EQ(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, ace->Header.AceFlags);
        } else if (EqualSid(sid, everyone)) {
            everyoneReads = true;
            EXPECT_EQ(static_cast<DWORD>(FILE_GENERIC_READ), ace->Mask);
        }
    }
    EXPECT_EQ(1, usersEntries);
    EXPECT_TRUE(everyoneReads);
    LocalFree(acl);
    FreeSid(users);
    FreeSid(everyone);
}

} // namespace

TEST_F(FileQueriesTest, RemovableOrNetworkPaths)
{
    struct Case {
        const wchar_t* path;
        bool expected;
    };
    const Case cases[] = {
            {L"\\\\server\\share\\a.qvl", true},
            {L"//server/share/a.qvl", true},
            {L"\\\\?\\UNC\\server\\share\\a.qvl", true},
            {L"\\\\?\\C:\\a.qvl", false},
            {L"C:\\a.qvl", false},
            {L"relative\\a.qvl", false},
            {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsRemovableOrNetworkPath(c.path)) << c.path;
    EXPECT_FALSE(IsRemovableOrNetworkPath(nullptr));
    EXPECT_FALSE(IsRemovableOrNetworkPath(m_folder));
}
