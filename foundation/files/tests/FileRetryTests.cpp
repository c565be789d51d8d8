#include "foundation/files/FileRetry.h"
#include "foundation/files/LFile.h"

#include "testsupport/ScratchFolder.h"

#include <vector>

namespace {

std::vector<uint32_t> g_sleeps;
HANDLE g_releaseAfterThirdSleep = INVALID_HANDLE_VALUE;

void RecordSleep(uint32_t milliseconds)
{
    g_sleeps.push_back(milliseconds);
    if (g_sleeps.size() == 3 && g_releaseAfterThirdSleep != INVALID_HANDLE_VALUE) {
        CloseHandle(g_releaseAfterThirdSleep);
        g_releaseAfterThirdSleep = INVALID_HANDLE_VALUE;
    }
}

class FileRetryTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        g_sleeps.clear();
        SetRetrySleepForTesting(RecordSleep);
        m_path = WriteScratchFile(L"held.bin", "data");
    }
    void TearDown() override
    {
        SetRetrySleepForTesting(nullptr);
        if (m_lock != INVALID_HANDLE_VALUE)
            CloseHandle(m_lock);
        ScratchFolderTest::TearDown();
    }
    // Holds the file open without sharing, as another program would.
    void HoldFile()
    {
        m_lock = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, m_lock);
    }
    uint32_t TotalSleep() const
    {
        uint32_t total = 0;
        for (uint32_t s : g_sleeps)
            total += s;
        return total;
    }

    std::wstring m_path;
    HANDLE m_lock = INVALID_HANDLE_VALUE;
};

TEST_F(FileRetryTest, HeldFileIsRetriedWithDoublingWaitsUntilTheTimeOutIsUsedUp)
{
    HoldFile();
    struct Case {
        uint32_t timeout;
        std::vector<uint32_t> sleeps;
    } cases[] = {
            {1000, {8, 16, 32, 64, 128, 256}},   // seven attempts, 504 ms of waiting
            {3000, {24, 48, 96, 192, 384, 768}}, // 1,536 would pass the 1,488 ms left
            {0, {}},                             // one attempt, no sleep
            {1, {}},                             // wait 1 >= remaining 1
    };
    for (const Case& c : cases) {
        g_sleeps.clear();
        EXPECT_EQ(INVALID_HANDLE_VALUE,
                  OpenFileWithRetry(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, c.timeout));
        EXPECT_EQ(c.sleeps, g_sleeps) << "time-out " << c.timeout;
    }
    g_sleeps.clear();
    EXPECT_FALSE(DeleteFileWithRetry(1000, m_path.c_str()));
    EXPECT_EQ(504u, TotalSleep());
    EXPECT_TRUE(IsFileLockedForWriting(m_path.c_str()));
    EXPECT_TRUE(IsFileLockedForReading(m_path.c_str()));
    g_sleeps.clear();
    EXPECT_TRUE(IsFileStillLocked(m_path.c_str()));
    ASSERT_FALSE(g_sleeps.empty());
    EXPECT_EQ(24u, g_sleeps.front());
}

TEST_F(FileRetryTest, OtherErrorsEndAtOnce)
{
    std::wstring missing = PathOf(L"missing.bin");
    EXPECT_EQ(INVALID_HANDLE_VALUE, OpenFileForReadingWithRetry(missing.c_str(), 1000));
    EXPECT_FALSE(DeleteFileWithRetry(1000, missing.c_str()));
    EXPECT_FALSE(CopyFileWithRetry(1000, missing.c_str(), PathOf(L"copy.bin").c_str()));
    EXPECT_FALSE(MoveFileWithRetry(missing.c_str(), PathOf(L"moved.bin").c_str(), 1000));
    EXPECT_FALSE(IsFileStillLocked(missing.c_str()));
    EXPECT_FALSE(IsFileLockedForWriting(missing.c_str()));
    EXPECT_TRUE(g_sleeps.empty());
}

TEST_F(FileRetryTest, SucceedsOnceTheOtherProgramLetsGo)
{
    HoldFile();
    g_releaseAfterThirdSleep = m_lock;
    m_lock = INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileWithRetry(m_path.c_str(), 1000);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    EXPECT_EQ((std::vector<uint32_t>{8, 16, 32}), g_sleeps);
    EXPECT_FALSE(IsFileLockedForWriting(m_path.c_str()));
    EXPECT_FALSE(IsFileStillLocked(m_path.c_str()));
}

TEST_F(FileRetryTest, MoveAndCopyReplaceTheTarget)
{
    std::wstring target = WriteScratchFile(L"target.bin", "old");
    ASSERT_TRUE(CopyFileWithRetry(100, m_path.c_str(), target.c_str()));
    EXPECT_EQ("data", ReadWholeFile(target));
    std::wstring source = WriteScratchFile(L"source.bin", "new");
    ASSERT_TRUE(MoveFileWithRetry(source.c_str(), target.c_str(), 100));
    EXPECT_EQ("new", ReadWholeFile(target));
    EXPECT_EQ("<missing>", ReadWholeFile(source));
    ASSERT_TRUE(DeleteFileWithRetry(100, target.c_str()));
    EXPECT_EQ("<missing>", ReadWholeFile(target));
}

} // namespace
