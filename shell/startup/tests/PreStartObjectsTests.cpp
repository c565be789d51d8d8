// The objects made before the entry runs: the start-up lock, the run-lock file's path, the logs folder.
#include "foundation/files/AppFolders.h"
#include "foundation/files/Paths.h"
#include "foundation/threads/LNamedMutex.h"
#include "shell/InstanceHandOff.h"
#include "shell/startup/PreStartObjects.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

TEST(PreStartObjects, StartupLockIsOneGlobalObject)
{
    LNamedMutex& lock = GetStartupLock();
    EXPECT_EQ(&lock, &GetStartupLock());
    EXPECT_STREQ(L"Global\\QuorvelStarting", lock.Name());
    // Made before the tests run, and taken by no one until a start locks it.
    EXPECT_FALSE(lock.IsHeld());
}

TEST(PreStartObjects, RunLockFilePathJoinsTheTemporaryFolderAndTheUserName)
{
    struct Case {
        const wchar_t* folder;
        const wchar_t* user;
        const wchar_t* expected;
    };
    const Case cases[] = {
            {L"C:\\users\\ann\\Temp\\", L"ann", L"C:\\users\\ann\\Temp\\_quorvel_rl_ann"},
            {L"C:\\Temp", L"Bob Smith", L"C:\\Temp\\_quorvel_rl_Bob Smith"},
            {L"C:\\Temp", L"", L"C:\\Temp\\_quorvel_rl_"},
            // Without a temporary folder there is no path: never one relative to the current folder.
            {L"", L"ann", L""},
    };
    for (const Case& c : cases) {
        wchar_t out[kPathChars] = L"stale";
        MakeRunLockFilePath(out, c.folder, c.user);
        EXPECT_STREQ(c.expected, out) << c.folder << L" / " << c.user;
    }
}

TEST(PreStartObjects, RunLockFilePathIsThisUsersInTheTemporaryFolder)
{
    wchar_t temp[kPathChars];
    ASSERT_GT(GetTempPathW(kPathChars, temp), 0u);
    wchar_t user[kPathChars];
    DWORD length = kPathChars;
    ASSERT_TRUE(GetUserNameW(user, &length));
    wchar_t expected[kPathChars];
    MakeRunLockFilePath(expected, temp, user);
    EXPECT_STREQ(expected, GetRunLockFilePath());
    EXPECT_EQ(GetRunLockFilePath(), GetRunLockFilePath());
}

TEST(PreStartObjects, LogsFolderIsLogsUnderTheProgramsDataFolder)
{
    wchar_t data[kPathChars];
    GetUserDataFolder(data);
    ASSERT_NE(0, data[0]);
    const std::wstring expected = std::wstring(data) + L"\\Logs";
    EXPECT_EQ(expected, GetLogsFolderPath());

    wchar_t out[kPathChars] = L"stale";
    MakeLogsFolderPath(out, L"");
    EXPECT_STREQ(L"", out);
    MakeLogsFolderPath(out, L"D:\\Data\\");
    EXPECT_STREQ(L"D:\\Data\\Logs", out);
}
