#include "foundation/files/LBufferedFile.h"
#include "foundation/files/LFile.h"
#include "foundation/files/LMappedFile.h"

#include "testsupport/ScratchFolder.h"

#include <vector>

namespace {

class LFileTest : public ScratchFolderTest {};

TEST_F(LFileTest, WritesAndReadsBack)
{
    std::wstring path = PathOf(L"a.bin");
    {
        LFile file(path.c_str());
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.WriteByte(0x41));
        EXPECT_TRUE(file.WriteInt32(0x01020304));
        EXPECT_TRUE(file.WriteTextA("xy"));
        EXPECT_TRUE(file.WriteTextUtf8(L"\u00e9\u20ac"));
        EXPECT_EQ(12u, file.GetSize());
        EXPECT_EQ(12u, file.GetPosition());
    }
    EXPECT_EQ(std::string("A\x04\x03\x02\x01xy\xc3\xa9\xe2\x82\xac", 12), ReadWholeFile(path));

    LFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    EXPECT_EQ(0x41, file.ReadByte());
    ASSERT_TRUE(file.SeekRelative(4));
    EXPECT_EQ('x', file.ReadByte());
    ASSERT_TRUE(file.Seek(1));
    uint8_t bytes[4];
    EXPECT_EQ(4u, file.Read(bytes, 4));
    EXPECT_EQ(4, bytes[0]);
    ASSERT_TRUE(file.Seek(12));
    EXPECT_EQ(0, file.ReadByte()); // nothing left to read
    // A reader shares only reading: a second writer is refused.
    LFile writer;
    EXPECT_FALSE(writer.OpenWrite(path.c_str()));
}

TEST_F(LFileTest, WriteTwoBytesKeepsTheLowHalfAndFailsOnAReadOnlyFile)
{
    std::wstring path = PathOf(L"two.bin");
    {
        LFile file(path.c_str());
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.WriteTwoBytes(0xAABB1234u));
        EXPECT_TRUE(file.WriteTwoBytes(0xFFu));
    }
    EXPECT_EQ(std::string("\x34\x12\xFF\x00", 4), ReadWholeFile(path));

    LFile reader;
    ASSERT_TRUE(reader.OpenRead(path.c_str()));
    EXPECT_FALSE(reader.WriteTwoBytes(1));
    LFile closed;
    EXPECT_FALSE(closed.WriteTwoBytes(1));
}

TEST_F(LFileTest, AppendCreatesOrExtends)
{
    std::wstring path = PathOf(L"log.txt");
    {
        LFile file;
        ASSERT_TRUE(file.OpenAppend(path.c_str()));
        file.WriteTextA("one");
    }
    {
        LFile file;
        ASSERT_TRUE(file.OpenAppendWithRetry(path.c_str()));
        EXPECT_EQ(3u, file.GetPosition());
        file.WriteTextA("two");
    }
    EXPECT_EQ("onetwo", ReadWholeFile(path));
    // OpenWrite truncates.
    LFile file;
    ASSERT_TRUE(file.OpenWriteWithRetry(path.c_str(), 100));
    file.Close();
    EXPECT_EQ("", ReadWholeFile(path));
}

TEST_F(LFileTest, ReadWriteOpenCreatesOrOverwritesInPlaceWithoutSharing)
{
    std::wstring path = PathOf(L"block.dat");
    {
        LFile file;
        ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
        file.WriteTextA("abcdef");
    }
    LFile file;
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
    EXPECT_EQ(0u, file.GetPosition());
    EXPECT_EQ(6u, file.GetSize()); // kept, not truncated
    file.WriteTextA("XY");
    LFile other;
    EXPECT_FALSE(other.OpenRead(path.c_str())); // not shared while open
    file.Close();
    EXPECT_EQ("XYcdef", ReadWholeFile(path));
}

TEST_F(LFileTest, FailedOpenLeavesAHarmlessObject)
{
    LFile file;
    EXPECT_FALSE(file.OpenRead(PathOf(L"missing").c_str()));
    EXPECT_FALSE(file.IsOpen());
    uint8_t byte = 7;
    EXPECT_EQ(0u, file.Read(&byte, 1));
    EXPECT_EQ(0u, file.Write(&byte, 1));
    EXPECT_EQ(0u, file.GetSize());
    EXPECT_EQ(0u, file.GetPosition());
    EXPECT_EQ(0, file.ReadByte());
    EXPECT_FALSE(file.WriteTextUtf8(L"x"));
    EXPECT_EQ(INVALID_HANDLE_VALUE, OpenFileShared(PathOf(L"missing").c_str()));
}

TEST_F(LFileTest, SaveBufferToFile)
{
    std::wstring path = PathOf(L"saved.bin");
    ASSERT_TRUE(SaveBufferToFile(path.c_str(), "abc", 3));
    EXPECT_EQ("abc", ReadWholeFile(path));
    // A shorter content replaces the longer one whole; an empty buffer leaves an empty file.
    ASSERT_TRUE(SaveBufferToFile(path.c_str(), "z", 1));
    EXPECT_EQ("z", ReadWholeFile(path));
    ASSERT_TRUE(SaveBufferToFile(path.c_str(), nullptr, 0));
    EXPECT_EQ("", ReadWholeFile(path));
    EXPECT_FALSE(SaveBufferToFile(PathOf(L"no\\such\\folder.bin").c_str(), "abc", 3));
    EXPECT_EQ(std::vector<std::wstring>{L"saved.bin"}, ListNames());
}

// A write that fails part-way (a full disk) leaves the old file as it was and no temporary file.
TEST_F(LFileTest, SaveBufferToFileFailingMidWayKeepsTheOldFile)
{
    std::string old = "the old content";
    std::wstring path = WriteScratchFile(L"kept.bin", old);
    std::string fresh(3u << 20, 'n'); // several write blocks
    for (uint32_t limit : {0u, 5u, (1u << 20) + 17, (3u << 20) - 1}) {
        uint32_t previous = SetSaveBufferWriteLimitForTesting(limit);
        EXPECT_FALSE(SaveBufferToFile(path.c_str(), fresh.data(), static_cast<uint32_t>(fresh.size()))) << limit;
        SetSaveBufferWriteLimitForTesting(previous);
        EXPECT_EQ(old, ReadWholeFile(path)) << limit;
        EXPECT_EQ(std::vector<std::wstring>{L"kept.bin"}, ListNames()) << limit;
    }
    // Without a target yet, a failed save leaves nothing at all.
    uint32_t previous = SetSaveBufferWriteLimitForTesting(2);
    EXPECT_FALSE(SaveBufferToFile(PathOf(L"new.bin").c_str(), "abcd", 4));
    SetSaveBufferWriteLimitForTesting(previous);
    EXPECT_EQ(std::vector<std::wstring>{L"kept.bin"}, ListNames());

    ASSERT_TRUE(SaveBufferToFile(path.c_str(), fresh.data(), static_cast<uint32_t>(fresh.size())));
    EXPECT_EQ(fresh, ReadWholeFile(path));
}

class LBufferedFileTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_content.resize(20000);
        for (size_t i = 0; i < m_content.size(); ++i)
            m_content[i] = static_cast<char>(i * 7 + i / 251);
        m_path = WriteScratchFile(L"buffered.bin", m_content);
        ASSERT_TRUE(m_file.OpenRead(m_path.c_str()));
    }
    std::string m_content;
    std::wstring m_path;
    LBufferedFile m_file;
};

TEST_F(LBufferedFileTest, ReadsSmallAndLargePiecesInOrder)
{
    // 300 bytes right after opening go straight to the file; small reads then fill the buffer.
    std::vector<char> data(m_content.size());
    size_t at = 0;
    for (uint32_t size : {300u, 10u, 1u, 2u, 4u, 8u, 300u, 9000u, 3u}) {
        ASSERT_EQ(size, m_file.Read(data.data() + at, size));
        at += size;
        EXPECT_EQ(at, m_file.Tell());
    }
    EXPECT_EQ(m_content.substr(0, at), std::string(data.data(), at));
    // The rest, asked for with more than is left.
    uint32_t rest = static_cast<uint32_t>(m_content.size() - at);
    EXPECT_EQ(rest, m_file.Read(data.data() + at, rest + 100));
    EXPECT_EQ(m_content, std::string(data.data(), m_content.size()));
    EXPECT_EQ(0u, m_file.Read(data.data(), 1));
}

TEST_F(LBufferedFileTest, ALargeReadTakesTheBufferedRestFirst)
{
    std::vector<char> data(m_content.size());
    ASSERT_EQ(1u, m_file.Read(data.data(), 1));            // fills 8,192 bytes
    ASSERT_EQ(8181u, m_file.Read(data.data() + 1, 8181));  // 10 stay buffered
    ASSERT_EQ(300u, m_file.Read(data.data() + 8182, 300)); // those 10, then 290 from the file
    EXPECT_EQ(8482u, m_file.Tell());
    ASSERT_EQ(1u, m_file.Read(data.data() + 8482, 1));
    EXPECT_EQ(m_content.substr(0, 8483), std::string(data.data(), 8483));
}

TEST_F(LBufferedFileTest, SeekAndSkipEmptyTheBuffer)
{
    char byte = 0;
    ASSERT_EQ(1u, m_file.Read(&byte, 1)); // fills the buffer with 8,192 bytes
    ASSERT_TRUE(m_file.Skip(100));
    EXPECT_EQ(101u, m_file.Tell());
    ASSERT_EQ(1u, m_file.Read(&byte, 1));
    EXPECT_EQ(m_content[101], byte);
    ASSERT_TRUE(m_file.Seek(15000));
    EXPECT_EQ(15000u, m_file.Tell());
    ASSERT_EQ(1u, m_file.Read(&byte, 1));
    EXPECT_EQ(m_content[15000], byte);
    ASSERT_TRUE(m_file.Skip(9000)); // past the end: nothing more to read
    EXPECT_EQ(0u, m_file.Read(&byte, 1));
}

TEST_F(LFileTest, MappedFileReadsTheWholeFile)
{
    std::wstring path = WriteScratchFile(L"mapped.bin", "0123456789");
    LMappedFile mapped;
    char out[8] = {};
    EXPECT_EQ(0u, mapped.ReadBytes(out, 4)); // nothing mapped yet
    ASSERT_TRUE(mapped.Open(path.c_str()));
    EXPECT_EQ(10u, mapped.GetSize());
    EXPECT_EQ(4u, mapped.ReadBytes(out, 4));
    EXPECT_EQ(std::string("0123"), std::string(out, 4));
    EXPECT_EQ(6u, mapped.ReadBytes(out, 8));
    EXPECT_EQ(std::string("456789"), std::string(out, 6));
    EXPECT_EQ(0u, mapped.ReadBytes(out, 8));
    mapped.Close();
    EXPECT_EQ(0u, mapped.GetSize());
    EXPECT_EQ(0u, mapped.ReadBytes(out, 1));
    // The file is free again after closing.
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(mapped.Open(path.c_str()));
    std::wstring empty = WriteScratchFile(L"empty.bin", "");
    EXPECT_FALSE(mapped.Open(empty.c_str()));
    EXPECT_TRUE(DeleteFileW(empty.c_str())); // a failed open closed its handle
}

} // namespace
