#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"

#include "testsupport/GuardedBytes.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string BufferBytesComStream(const LBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
}

LARGE_INTEGER Offset(int64_t value)
{
    LARGE_INTEGER offset;
    offset.QuadPart = value;
    return offset;
}

uint64_t SeekTo(IStream& stream, int64_t offset, DWORD origin)
{
    ULARGE_INTEGER position = {};
    EXPECT_EQ(S_OK, stream.Seek(Offset(offset), origin, &position));
    return position.QuadPart;
}

} // namespace

TEST(LMemoryWriteStream, GrowsByHalfOrToTheNeedAndKeepsTheWrittenBytes)
{
    LBuffer buffer;
    auto* stream = new LMemoryWriteStream;
    stream->Attach(buffer);
    std::vector<uint8_t> hundred(100, 0xAB);
    ASSERT_EQ(100u, stream->Write(hundred.data(), 100));
    EXPECT_EQ(100u, stream->Capacity());
    ASSERT_EQ(10u, stream->Write(hundred.data(), 10)); // 100 x 1.5
    EXPECT_EQ(150u, stream->Capacity());

    LBuffer second;
    auto* other = new LMemoryWriteStream;
    other->Attach(second);
    other->Write(hundred.data(), 100);
    other->Write(hundred.data(), 100); // the need (200) beats 150
    EXPECT_EQ(200u, other->Capacity());
    EXPECT_EQ(200u, second.size);
    EXPECT_EQ(std::string(200, '\xAB'), BufferBytesComStream(second));

    EXPECT_EQ(0u, stream->Write(nullptr, 4));
    EXPECT_EQ(0u, stream->Release());
    EXPECT_EQ(0u, other->Release());
    EXPECT_EQ(110u, buffer.size); // the buffer outlives the stream
}

TEST(LMemoryWriteStream, WritesBothByteOrdersAndPatchesAfterABackwardSeek)
{
    LBuffer buffer;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    EXPECT_EQ(0u, stream->Write("x", 1)); // no buffer bound
    stream->Attach(buffer);
    ASSERT_TRUE(stream->WriteByte(0x01));
    ASSERT_TRUE(stream->WriteUInt16(0x0302));
    ASSERT_TRUE(stream->WriteUInt32(0x07060504));
    ASSERT_TRUE(stream->WriteUInt16BE(0x0809));
    ASSERT_TRUE(stream->WriteUInt32BE(0x0A0B0C0D));
    ASSERT_TRUE(stream->WriteUInt64BE(0x0E0F101112131415ull));
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15", 21),
              BufferBytesComStream(buffer));

    EXPECT_EQ(21u, stream->Seek(100)); // beyond the data: ignored
    EXPECT_EQ(21u, stream->Tell());
    EXPECT_EQ(21u, stream->Seek(1));
    ASSERT_TRUE(stream->WriteUInt16(0xEEFF));
    EXPECT_EQ(3u, stream->Tell());
    EXPECT_EQ(21u, buffer.size);
    EXPECT_EQ(std::string("\x01\xFF\xEE\x04", 4), BufferBytesComStream(buffer).substr(0, 4));
    stream->Release();
}

TEST(LComStream, SeekOriginsAndLimits)
{
    const GuardedBytes data("0123456789", 10); // the memory streams read blocks that end at a no-access page
    auto* reader = new LMemoryReadStream;
    ASSERT_TRUE(reader->SetMemory(data.data(), 10));
    EXPECT_EQ(10u, SeekTo(*reader, 0, STREAM_SEEK_END));
    EXPECT_EQ(6u, SeekTo(*reader, -4, STREAM_SEEK_END));
    EXPECT_EQ(8u, SeekTo(*reader, 2, STREAM_SEEK_CUR));
    EXPECT_EQ(3u, SeekTo(*reader, 3, STREAM_SEEK_SET));
    EXPECT_EQ(0u, SeekTo(*reader, -50, STREAM_SEEK_CUR));   // before the start: the start
    EXPECT_EQ(0u, SeekTo(*reader, 5, 7));                   // unknown origin: 0
    EXPECT_EQ(10u, SeekTo(*reader, 1000, STREAM_SEEK_SET)); // clamped to the size
    char byte = 'z';
    ULONG got = 99;
    EXPECT_EQ(S_FALSE, reader->Read(&byte, 1, &got));
    EXPECT_EQ(0u, got);
    EXPECT_EQ('z', byte);
    reader->Release();

    LBuffer buffer;
    auto* writer = new LMemoryWriteStream;
    writer->Attach(buffer);
    writer->Write("abcdefgh", 8);
    EXPECT_EQ(4u, SeekTo(*writer, -4, STREAM_SEEK_END));
    EXPECT_EQ(4u, SeekTo(*writer, 100, STREAM_SEEK_CUR)); // past the data: stays
    writer->Release();
}

TEST(LComStream, AnswersOnlyItsOwnInterfaces)
{
    auto* stream = new LMemoryReadStream;
    const struct {
        IID iid;
        HRESULT result;
    } cases[] = {
            {IID_IUnknown, S_OK},
            {IID_IStream, S_OK},
            {{0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}}, S_OK}, // ISequentialStream
            {IID_IClassFactory, E_NOINTERFACE},
            {IID_IStorage, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.result, stream->QueryInterface(c.iid, &object));
        if (c.result == S_OK) {
            EXPECT_EQ(static_cast<IStream*>(stream), object);
            static_cast<IUnknown*>(object)->Release();
        } else {
            EXPECT_EQ(nullptr, object);
        }
    }
    EXPECT_EQ(1, stream->ReferenceCount());
    EXPECT_EQ(2u, stream->AddRef());
    EXPECT_EQ(1u, stream->Release());

    ULARGE_INTEGER zero = {};
    IStream* clone = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(E_NOTIMPL, stream->SetSize(zero));
    EXPECT_EQ(E_NOTIMPL, stream->Commit(0));
    EXPECT_EQ(E_NOTIMPL, stream->Revert());
    EXPECT_EQ(E_NOTIMPL, stream->LockRegion(zero, zero, 0));
    EXPECT_EQ(E_NOTIMPL, stream->UnlockRegion(zero, zero, 0));
    EXPECT_EQ(E_NOTIMPL, stream->Clone(&clone));
    ULONG written = 7;
    EXPECT_EQ(E_NOTIMPL, stream->Write("a", 1, &written));
    EXPECT_EQ(0u, stream->Release());
}

TEST(LComStream, StatGivesTheSizeAndANameOnlyWhenAsked)
{
    const GuardedBytes data(12);
    auto* stream = new LMemoryReadStream;
    stream->SetMemory(data.data(), data.size());
    STATSTG stat;
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(nullptr, stat.pwcsName);
    EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);
    EXPECT_EQ(12u, stat.cbSize.QuadPart);
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_DEFAULT));
    ASSERT_NE(nullptr, stat.pwcsName);
    EXPECT_EQ(0, stat.pwcsName[0]);
    CoTaskMemFree(stat.pwcsName);
    stream->Release();
}

TEST(LComStream, CopyToMovesEverythingInPiecesAndStopsAtTheEnd)
{
    std::vector<uint8_t> data(20000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    const GuardedBytes guarded(data.data(), data.size());
    auto* source = new LMemoryReadStream;
    source->SetMemory(guarded.data(), guarded.size());
    LBuffer buffer;
    auto* target = new LMemoryWriteStream;
    target->Attach(buffer);

    ULARGE_INTEGER count, read = {}, written = {};
    count.QuadPart = 20000;
    ASSERT_EQ(S_OK, source->CopyTo(target, count, &read, &written));
    EXPECT_EQ(20000u, read.QuadPart);
    EXPECT_EQ(20000u, written.QuadPart);
    EXPECT_EQ(0, std::memcmp(buffer.data, data.data(), data.size()));

    source->SetPosition(19000);
    EXPECT_EQ(S_FALSE, source->CopyTo(target, count, &read, &written)); // runs out after 1,000
    EXPECT_EQ(S_FALSE, source->CopyTo(nullptr, count, &read, &written));
    EXPECT_EQ(E_NOTIMPL, target->CopyTo(source, count, &read, &written));
    ULONG got = 5;
    EXPECT_EQ(E_NOTIMPL, target->Read(data.data(), 1, &got));
    source->Release();
    target->Release();
}

TEST(LMemoryReadStream, TypedReadsSkipAndTheFontHeader)
{
    const uint8_t bytes[] = {'t', 't', 'c', 'f', 0x00, 0x02, 0x00, 0x20, 0x00, 0x01, 0x00, 0x00, 0xAA};
    const GuardedBytes font(bytes, sizeof(bytes));
    auto* stream = new LMemoryReadStream;
    stream->SetMemory(font.data(), font.size());
    SfntHeader header = {};
    ASSERT_TRUE(stream->ReadSfntHeader(header));
    EXPECT_EQ(0x74746366u, header.version);
    EXPECT_EQ(2, header.tableCount);
    EXPECT_EQ(32, header.searchRange);
    EXPECT_EQ(1, header.entrySelector);
    EXPECT_EQ(0, header.rangeShift);
    uint16_t value16 = 0;
    EXPECT_FALSE(stream->ReadUInt16BE(value16)); // one byte left
    stream->SetPosition(4);
    uint32_t value32 = 0;
    ASSERT_TRUE(stream->ReadUInt32BE(value32));
    EXPECT_EQ(0x00020020u, value32);
    stream->Skip(1000);
    EXPECT_EQ(font.size(), stream->Position());
    uint8_t byte;
    EXPECT_EQ(0u, stream->ReadRaw(&byte, 1));
    stream->Release();
}

TEST(LFileStreams, WriteThroughAHandleThenReadBackBuffered)
{
    TempFilePath file;
    auto* writer = new LFileWriteStream;
    EXPECT_FALSE(writer->WriteByte(1)); // no file yet
    writer->Attach(file.CreateForWriting());
    ASSERT_TRUE(writer->IsOpen());
    ASSERT_TRUE(writer->WriteUInt32(0x04030201));
    ASSERT_TRUE(writer->WriteUInt32BE(0x05060708));
    ASSERT_TRUE(writer->WriteUInt16BE(0x090A));
    ASSERT_TRUE(writer->WriteByte(0x0B));
    ASSERT_TRUE(writer->WriteBytes8("ABCDEFGH"));
    ULONG written = 0;
    ASSERT_EQ(S_OK, writer->Write("tail", 4, &written));
    EXPECT_EQ(4u, written);
    EXPECT_EQ(23u, writer->Tell());
    ASSERT_TRUE(writer->Seek(0));
    ASSERT_TRUE(writer->WriteByte(0xFF));
    EXPECT_EQ(23u, SeekTo(*writer, 0, STREAM_SEEK_END));
    EXPECT_FALSE(file.IsClosedEverywhere());
    EXPECT_EQ(0u, writer->Release());
    EXPECT_TRUE(file.IsClosedEverywhere()); // the last release closed the handle
    EXPECT_EQ(std::string("\xFF\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B"
                          "ABCDEFGHtail",
                          23),
              file.Read());

    auto* reader = new LFileReadStream;
    ASSERT_TRUE(reader->Open(file.c_str()));
    EXPECT_EQ(23u, reader->Size());
    uint8_t first = 0;
    ASSERT_TRUE(reader->ReadByte(first));
    EXPECT_EQ(0xFF, first);
    EXPECT_EQ(19u, SeekTo(*reader, -4, STREAM_SEEK_END));
    char tail[8] = {};
    ULONG got = 0;
    EXPECT_EQ(S_FALSE, reader->Read(tail, 8, &got));
    EXPECT_EQ(4u, got);
    EXPECT_STREQ("tail", tail);
    STATSTG stat;
    ASSERT_EQ(S_OK, reader->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(23u, stat.cbSize.QuadPart);
    EXPECT_EQ(E_NOTIMPL, reader->Write("x", 1, &got));
    EXPECT_FALSE(file.IsClosedEverywhere());
    reader->Release();
    EXPECT_TRUE(file.IsClosedEverywhere());

    auto* missing = new LFileReadStream;
    EXPECT_FALSE(missing->Open(L"C:\\no such folder\\no such file"));
    missing->Release();
}
