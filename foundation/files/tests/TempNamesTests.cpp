#include "foundation/files/FileQueries.h"
#include "foundation/files/TempNames.h"

#include "testsupport/ScratchFolder.h"

#include <cwchar>

namespace {

class TempNamesTest : public ScratchFolderTest {};

TEST_F(TempNamesTest, UniqueFilePathsCarryProcessThreadAndCounter)
{
    wchar_t first[kPathChars];
    MakeUniqueFilePath(first, m_folder, L".dat");
    wchar_t name[kPathChars];
    ExtractFileName(name, first);
    unsigned long process = 0, thread = 0;
    int n = -1;
    wchar_t suffix[16] = {};
    ASSERT_EQ(4, swscanf(name, L"%lu-%lu-%d%15ls", &process, &thread, &n, suffix));
    EXPECT_EQ(GetCurrentProcessId(), process);
    EXPECT_EQ(GetCurrentThreadId(), thread);
    EXPECT_STREQ(L".dat", suffix);

    // The next name that is free comes after the one taken.
    WriteScratchFile(name, "taken");
    wchar_t second[kPathChars];
    MakeUniqueFilePath(second, m_folder, L".dat");
    EXPECT_STRNE(first, second);
    EXPECT_FALSE(PathExists(second));

    wchar_t temp[kPathChars];
    MakeTempFilePath(temp);
    EXPECT_NE(nullptr, wcsstr(temp, L".tmp"));
    MakeUniqueTempFilePath(temp, L".png");
    EXPECT_NE(nullptr, wcsstr(temp, L".png"));
}

TEST_F(TempNamesTest, UniqueTempFoldersAreCreated)
{
    wchar_t a[kPathChars];
    wchar_t b[kPathChars];
    ASSERT_TRUE(CreateUniqueTempFolder(a));
    ASSERT_TRUE(CreateUniqueTempFolder(b));
    EXPECT_STRNE(a, b);
    EXPECT_TRUE(IsFolder(a));
    EXPECT_TRUE(IsFolder(b));
    wchar_t name[kPathChars];
    ExtractFileName(name, b);
    wchar_t expectedStart[64];
    swprintf(expectedStart, 64, L"Quorvel-%lu-", static_cast<unsigned long>(GetCurrentThreadId()));
    EXPECT_EQ(0, wcsncmp(name, expectedStart, wcslen(expectedStart)));
    RemoveDirectoryW(a);
    RemoveDirectoryW(b);
}

} // namespace
