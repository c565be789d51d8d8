#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/LString.h"

#include "testsupport/GuardedBytes.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Fixture builders: every field spelled out in the stream's byte order.
std::string LE16(uint16_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string LE32(uint32_t v)
{
    return LE16(static_cast<uint16_t>(v)) + LE16(static_cast<uint16_t>(v >> 16));
}
std::string LE64(uint64_t v)
{
    return LE32(static_cast<uint32_t>(v)) + LE32(static_cast<uint32_t>(v >> 32));
}
std::string Chunk(uint16_t tag, uint16_t type, const std::string& payload)
{
    return LE16(tag) + LE16(type) + LE64(payload.size()) + payload;
}
std::string ChunkWithLength(uint16_t tag, uint16_t type, uint64_t length, const std::string& payload)
{
    return LE16(tag) + LE16(type) + LE64(length) + payload;
}
std::string StreamHeader(uint32_t kind, uint16_t revision, uint16_t version = 1)
{
    return std::string("lsdf") + LE16(version) + LE32(kind) + LE16(revision);
}
std::string Stream(const std::string& rootPayload, uint32_t kind = 21, uint16_t revision = 0)
{
    return StreamHeader(kind, revision) + Chunk(0, 0, rootPayload) + "lsdf";
}

std::string BufferBytes(const LBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
}

// The two inputs a reader takes: a file behind a read stream, or bytes in memory that end against a
// no-access page (so a read past them faults).
enum class Source { File, Memory };
constexpr Source kSources[] = {Source::File, Source::Memory};

// The given bytes behind an opened reader.
struct OpenedStream {
    explicit OpenedStream(const std::string& bytes, uint32_t kind = 21, Source source = Source::File)
            : memory(bytes.data(), bytes.size())
    {
        if (source == Source::Memory) {
            opened = reader.Open(memory.data(), memory.size(), kind);
            return;
        }
        file.Write(bytes);
        EXPECT_TRUE(input.Open(file.c_str()));
        opened = reader.Open(input, kind);
    }
    TempFilePath file;
    LFileReadStream input;
    GuardedBytes memory;
    ChunkReader reader;
    bool opened = false;
};

} // namespace

TEST(ChunkWriter, EmptyStreamIsTwentyEightBytesAndReadsBack)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    ASSERT_TRUE(writer.Finish());
    const std::string expected = "lsdf"
                                 "\x01\x00"
                                 "\x15\x00\x00\x00"
                                 "\x00\x00"s // header
                                 + "\x00\x00"
                                   "\x00\x00"
                                   "\x00\x00\x00\x00\x00\x00\x00\x00"s // root
                                 + "lsdf";
    ASSERT_EQ(28u, expected.size());
    EXPECT_EQ(expected, BufferBytes(buffer));

    OpenedStream stream(expected);
    ASSERT_TRUE(stream.opened);
    EXPECT_EQ(1, stream.reader.Version());
    ChunkCursor top;
    EXPECT_FALSE(top.OpenTop(stream.reader));
    EXPECT_FALSE(top.IsValid());
    EXPECT_TRUE(stream.reader.CheckEnd());
    EXPECT_FALSE(stream.reader.CheckEnd()); // once per reader
}

TEST(ChunkWriter, EachValueTypeHasItsExactBytesAndReadsBack)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    const uint8_t raw[] = {0xAA, 0xBB, 0x00};
    ASSERT_TRUE(writer.WriteBool(1, true));
    ASSERT_TRUE(writer.WriteInt32(2, -2));
    ASSERT_TRUE(writer.WriteInt64(3, 0x0102030405060708ll));
    ASSERT_TRUE(writer.WriteFloat(4, 1.5f));
    ASSERT_TRUE(writer.WriteString(5, L"h\u00e9"));
    ASSERT_TRUE(writer.WriteUtf8(6, ""));
    ASSERT_TRUE(writer.WriteBytes(7, raw, 3));
    ASSERT_TRUE(writer.BeginContainer(8));
    ASSERT_TRUE(writer.BeginContainer(9));
    ASSERT_TRUE(writer.WriteInt32(10, 7));
    ASSERT_TRUE(writer.EndChunk());
    ASSERT_TRUE(writer.EndChunk());
    ASSERT_TRUE(writer.Finish());

    const std::string root =
            Chunk(1, 1, "\x01") + Chunk(2, 2, "\xFE\xFF\xFF\xFF") + Chunk(3, 3, "\x08\x07\x06\x05\x04\x03\x02\x01") +
            Chunk(4, 4, std::string("\x00\x00\xC0\x3F", 4)) + Chunk(5, 6, std::string("h\xC3\xA9\x00", 4)) +
            Chunk(6, 6, std::string(1, '\0')) + Chunk(7, 7, std::string("\xAA\xBB\x00", 3)) +
            Chunk(8, 0, Chunk(9, 0, Chunk(10, 2, std::string("\x07\x00\x00\x00", 4))));
    const std::string expected = Stream(root);
    ASSERT_EQ(expected, BufferBytes(buffer));

    OpenedStream stream(expected);
    ASSERT_TRUE(stream.opened);
    ChunkCursor top;
    ASSERT_TRUE(top.OpenTop(stream.reader));
    bool flag = false;
    int32_t number = 0;
    float real = 0;
    GuardedBytes bytes(8); // the reads write into blocks that end at a no-access page
    LString text;
    ChunkHeader& h = top.Current();
    EXPECT_EQ(0, h.index);
    ASSERT_TRUE(h.ReadBool(flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(top.Next());
    EXPECT_EQ(1, h.index);
    ASSERT_TRUE(h.ReadInt(number));
    EXPECT_EQ(-2, number);
    ASSERT_TRUE(top.Next());
    ASSERT_TRUE(h.ReadBytes(bytes.data(), 8));
    EXPECT_EQ(0x08, bytes.data()[0]);
    EXPECT_EQ(0x01, bytes.data()[7]);
    ASSERT_TRUE(top.Next());
    ASSERT_TRUE(h.ReadFloat(real));
    EXPECT_EQ(1.5f, real);
    ASSERT_TRUE(top.Next());
    ASSERT_TRUE(h.ReadString(text));
    EXPECT_STREQ(L"h\u00e9", text.Text());
    ASSERT_TRUE(top.Next());
    EXPECT_EQ(1u, h.payloadLength);
    ASSERT_TRUE(h.ReadString(text));
    EXPECT_STREQ(L"", text.Text());
    ASSERT_TRUE(top.Next());
    EXPECT_EQ(7, h.valueType);
    ASSERT_TRUE(h.SkipPayload());
    ASSERT_TRUE(top.Next());
    EXPECT_EQ(8, h.tag);
    ChunkCursor outer;
    ASSERT_TRUE(outer.OpenChild(stream.reader, h));
    ChunkCursor inner;
    ASSERT_TRUE(inner.OpenChild(stream.reader, outer.Current()));
    ASSERT_TRUE(inner.Current().ReadInt(number));
    EXPECT_EQ(7, number);
    EXPECT_FALSE(inner.Next());
    EXPECT_FALSE(outer.Next());
    EXPECT_FALSE(top.Next());
    EXPECT_TRUE(stream.reader.CheckEnd());
}

TEST(ChunkWriter, FileFormUsesKindFortyFiveAndRevisionOne)
{
    TempFilePath file;
    {
        LFileWriteStream output;
        ChunkWriter writer;
        EXPECT_FALSE(writer.Begin(output)); // no file yet
        output.Attach(file.CreateForWriting());
        ASSERT_TRUE(writer.Begin(output));
        ASSERT_TRUE(writer.WriteFloat(1006, -0.25f));
        ASSERT_TRUE(writer.Finish());
    }
    const std::string expected =
            StreamHeader(45, 1) + Chunk(0, 0, Chunk(1006, 4, std::string("\x00\x00\x80\xBE", 4))) + "lsdf";
    EXPECT_EQ(expected, file.Read());

    LFileReadStream input;
    ASSERT_TRUE(input.Open(file.c_str()));
    ChunkReader reader;
    EXPECT_FALSE(reader.Open(input, 21));
    ASSERT_TRUE(reader.Open(input, 45));
    EXPECT_EQ(1, reader.Revision());
}

TEST(ChunkWriter, PreparedChunksInOrderAreWrittenAtOnceAndTheRestAtFinish)
{
    // Each prepared chunk has tag 100 + its place in the list and one byte of payload, its place
    // again; the writer puts a marker chunk (tag 1) after Begin, so chunks before it were written
    // by Begin and those after it by Finish.
    struct Prepared {
        uint32_t order;
        bool hasBytes;
    };
    struct Case {
        std::vector<Prepared> queue;
        std::vector<uint16_t> expectedTags; // in file order, 1 being the marker
    } cases[] = {
            {{{0, true}, {1, true}, {2, true}}, {100, 101, 102, 1}},
            {{{0, true}, {2, true}, {3, true}}, {100, 1, 101, 102}},
            {{{1, true}, {0, true}}, {1, 100, 101}},
            {{{0, false}, {1, true}, {3, false}, {4, true}}, {101, 1, 103}},
            {{}, {1}},
    };
    for (const Case& c : cases) {
        PreparedChunkQueue queue;
        for (size_t i = 0; i < c.queue.size(); ++i) {
            const uint8_t byte = static_cast<uint8_t>(i);
            const uint16_t valueType = i % 2 ? kChunkBytes : kChunkBool;
            ASSERT_TRUE(queue.Add(static_cast<uint16_t>(100 + i), valueType, c.queue[i].order,
                                  c.queue[i].hasBytes ? &byte : nullptr, 1));
        }
        TempFilePath file;
        {
            LFileWriteStream output;
            output.Attach(file.CreateForWriting());
            ChunkWriter writer;
            ASSERT_TRUE(writer.Begin(output, queue));
            EXPECT_EQ(queue.head, nullptr); // the writer holds the queue now
            ASSERT_TRUE(writer.WriteInt32(1, -1));
            ASSERT_TRUE(writer.Finish());
        }

        LFileReadStream input;
        ASSERT_TRUE(input.Open(file.c_str()));
        ChunkReader reader;
        ASSERT_TRUE(reader.Open(input, kChunkStreamKindFile));
        std::vector<uint16_t> tags;
        ChunkCursor top;
        for (bool more = top.OpenTop(reader); more; more = top.Next()) {
            ChunkHeader& h = top.Current();
            tags.push_back(h.tag);
            if (h.tag == 1)
                continue;
            const uint16_t place = h.tag - 100;
            EXPECT_EQ(h.valueType, place % 2 ? kChunkBytes : kChunkBool);
            uint8_t byte = 0xFF;
            ASSERT_TRUE(h.ReadBytes(&byte, 1));
            EXPECT_EQ(byte, place);
            EXPECT_EQ(h.payloadLength, 1u);
        }
        EXPECT_EQ(tags, c.expectedTags) << c.queue.size();
        EXPECT_TRUE(reader.CheckEnd());
    }
}

TEST(ChunkWriter, PreparedChunksStayWithTheCallerWhenTheStreamCannotBegin)
{
    PreparedChunkQueue queue;
    const uint8_t byte = 7;
    ASSERT_TRUE(queue.Add(5, kChunkBytes, 0, &byte, 1));
    LFileWriteStream output; // no file
    ChunkWriter writer;
    EXPECT_FALSE(writer.Begin(output, queue));
    ASSERT_NE(queue.head, nullptr);
    EXPECT_EQ(queue.head, queue.tail);
    EXPECT_EQ(queue.head->bytes.data[0], 7);
    queue.DropFirst();
    EXPECT_EQ(queue.head, nullptr);
    EXPECT_EQ(queue.tail, nullptr);
    queue.DropFirst(); // an empty queue does nothing
}

TEST(ChunkWriter, StickyFailureAndBalancedChunks)
{
    LBuffer buffer;
    LMemoryWriteStream unbound;
    ChunkWriter failed;
    EXPECT_FALSE(failed.Begin(unbound));
    EXPECT_FALSE(failed.WriteInt32(1, 1));
    EXPECT_FALSE(failed.Finish());

    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    EXPECT_FALSE(writer.EndChunk()); // only the root is open: Finish closes it
    ASSERT_TRUE(writer.Finish());
    const uint32_t size = buffer.size;
    EXPECT_FALSE(writer.WriteInt32(1, 1));
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(size, buffer.size);

    ChunkWriter unbalanced;
    ASSERT_TRUE(unbalanced.Begin(output));
    ASSERT_TRUE(unbalanced.BeginContainer(3));
    EXPECT_FALSE(unbalanced.Finish()); // an open child would leave a wrong length
    EXPECT_FALSE(unbalanced.IsGood());
}

TEST(ChunkWriter, RefusalsToCloseEarlyLeaveTheOutputAsItWas)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    ASSERT_TRUE(writer.WriteInt32(1, 5));

    // EndChunk never closes the root: nothing is written and the writer goes on.
    const std::string beforeEnd = BufferBytes(buffer);
    EXPECT_FALSE(writer.EndChunk());
    EXPECT_EQ(beforeEnd, BufferBytes(buffer));
    EXPECT_TRUE(writer.IsGood());

    // Finish with an inner chunk open: its length stays unpatched, no trailer comes, the writer fails.
    ASSERT_TRUE(writer.BeginContainer(2));
    ASSERT_TRUE(writer.WriteInt32(3, 6));
    const std::string beforeFinish = BufferBytes(buffer);
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(beforeFinish, BufferBytes(buffer));
    EXPECT_FALSE(writer.IsGood());
    EXPECT_FALSE(writer.EndChunk());
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(beforeFinish, BufferBytes(buffer));
    // The root and the open container both keep the zero length they were begun with.
    const std::string payload =
            Chunk(1, 2, "\x05\x00\x00\x00"s) + ChunkWithLength(2, 0, 0, Chunk(3, 2, "\x06\x00\x00\x00"s));
    EXPECT_EQ(StreamHeader(21, 0) + ChunkWithLength(0, 0, 0, payload), BufferBytes(buffer));
}

TEST(ChunkReader, OpenChecksHeaderKindAndRoot)
{
    const std::string good = Chunk(0, 0, "");
    const struct {
        const char* what;
        std::string bytes;
        bool opens;
    } cases[] = {
            {"plain", StreamHeader(21, 0) + good + "lsdf", true},
            {"any revision", StreamHeader(21, 9) + good + "lsdf", true},
            {"wrong magic", "lsdg" + StreamHeader(21, 0).substr(4) + good + "lsdf", false},
            {"version 2", StreamHeader(21, 0, 2) + good + "lsdf", false},
            {"other kind", StreamHeader(22, 0) + good + "lsdf", false},
            {"root tag 1", StreamHeader(21, 0) + Chunk(1, 0, "") + "lsdf", false},
            {"root type 7", StreamHeader(21, 0) + Chunk(0, 7, "") + "lsdf", false},
            {"empty file", "", false},
            {"header cut", StreamHeader(21, 0).substr(0, 7), false},
            {"root header cut", StreamHeader(21, 0) + good.substr(0, 11), false},
            {"root past the end", StreamHeader(21, 0) + ChunkWithLength(0, 0, 100, "") + "lsdf", false},
            {"root length huge", StreamHeader(21, 0) + ChunkWithLength(0, 0, ~0ull, "") + "lsdf", false},
    };
    for (Source source : kSources) {
        for (const auto& c : cases) {
            OpenedStream stream(c.bytes, 21, source);
            EXPECT_EQ(c.opens, stream.opened) << c.what;
            EXPECT_EQ(c.opens, stream.reader.IsGood()) << c.what;
            if (c.opens) {
                EXPECT_EQ(c.bytes[10], static_cast<char>(stream.reader.Revision())) << c.what;
            }
        }
    }
    // No bytes at all.
    ChunkReader reader;
    EXPECT_FALSE(reader.Open(nullptr, 100, 21));
}

TEST(ChunkReader, CraftedAndTruncatedStreamsFailCleanly)
{
    const std::string valid = Chunk(1, 2, "\x05\x00\x00\x00"s);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
            // A child whose length runs past its container (the root says 14 bytes, the chunk 40).
            {"past container", StreamHeader(21, 0) + ChunkWithLength(0, 0, 14, ChunkWithLength(1, 7, 40, "ab")) +
                                       std::string(40, 'x') + "lsdf"},
            // A length that would wrap the position round (a "negative" skip).
            {"wrapping length", Stream(valid + ChunkWithLength(2, 7, ~0ull - 15, ""))},
            // A text that claims far more than the file holds.
            {"huge text", Stream(valid + ChunkWithLength(3, 6, 0x7FFFFFFFull, "abc"))},
            // Cut inside the second chunk's header, and cut before the trailer.
            {"cut in a header", Stream(valid + valid).substr(0, 24 + 12 + 4 + 6)},
            {"cut before the trailer", Stream(valid).substr(0, 24 + 16)},
            {"wrong trailer", Stream(valid).substr(0, 24 + 16) + "lsdX"},
            {"container past the file", Stream(ChunkWithLength(4, 0, 1000, valid))},
    };
    for (Source source : kSources)
        for (const auto& c : cases) {
            OpenedStream stream(c.bytes, 21, source);
            if (!stream.opened)
                continue; // refused at the root: clean too
            ChunkCursor top;
            int seen = 0;
            for (top.OpenTop(stream.reader); top.IsValid() && seen < 100; top.Next()) {
                ++seen;
                LString text;
                if (top.Current().valueType == 0) {
                    ChunkCursor child;
                    for (child.OpenChild(stream.reader, top.Current()); child.IsValid(); child.Next()) {
                    }
                } else if (top.Current().valueType == 6) {
                    EXPECT_FALSE(top.Current().ReadString(text)) << c.what;
                }
            }
            EXPECT_LT(seen, 100) << c.what;
            EXPECT_FALSE(stream.reader.CheckEnd()) << c.what;
        }
}

TEST(ChunkCursor, PartlyReadChunksAreLeftAtTheirEndAndReadsStayInside)
{
    const std::string root = Chunk(1, 3, "\x01\x00\x00\x00\x02\x00\x00\x00"s) + Chunk(2, 1, "\x01") +
                             Chunk(3, 0, Chunk(4, 2, "\x09\x00\x00\x00"s) + Chunk(5, 2, "\x0A\x00\x00\x00"s)) +
                             Chunk(6, 2, "\x0B\x00\x00\x00"s);
    for (Source source : kSources) {
        OpenedStream stream(Stream(root), 21, source);
        ASSERT_TRUE(stream.opened);
        ChunkCursor top;
        ASSERT_TRUE(top.OpenTop(stream.reader));
        int32_t value = 0;
        ASSERT_TRUE(top.Current().ReadInt(value)); // the first half of an 8-byte payload
        EXPECT_EQ(1, value);
        ASSERT_TRUE(top.Next());
        EXPECT_EQ(2, top.Current().tag);
        value = 77;
        EXPECT_FALSE(top.Current().ReadInt(value)); // 4 bytes from a 1-byte payload
        EXPECT_EQ(77, value);
        ASSERT_TRUE(top.Next());
        ChunkCursor child;
        ASSERT_TRUE(child.OpenChild(stream.reader, top.Current()));
        EXPECT_EQ(4, child.Current().tag); // left after its first chunk
        ASSERT_TRUE(top.Next());
        EXPECT_EQ(6, top.Current().tag);
        ASSERT_TRUE(top.Current().ReadInt(value));
        EXPECT_EQ(11, value);
        EXPECT_FALSE(top.Next());
        EXPECT_TRUE(stream.reader.CheckEnd());
    }
}

TEST(ChunkHeader, TextReadsTheirEdges)
{
    const std::string longText(2000, 'q');
    const std::string root = Chunk(1, 6, "") + Chunk(2, 6, "abc") + Chunk(3, 6, longText + '\0') +
                             Chunk(4, 6, std::string("x\0yz\0", 5)) + Chunk(5, 1, "\x02");
    OpenedStream stream(Stream(root));
    ASSERT_TRUE(stream.opened);
    ChunkCursor top;
    ASSERT_TRUE(top.OpenTop(stream.reader));
    LString text(L"unchanged");
    EXPECT_FALSE(top.Current().ReadString(text)); // zero-length payload
    ASSERT_TRUE(top.Next());
    ASSERT_TRUE(top.Current().ReadString(text));
    EXPECT_STREQ(L"ab", text.Text()); // the last byte is taken as the terminator
    ASSERT_TRUE(top.Next());
    GuardedBytes guarded(260 * sizeof(wchar_t));
    wchar_t* buffer = guarded.wide();
    ASSERT_TRUE(top.Current().ReadStringToBuffer(buffer));
    EXPECT_EQ(std::wstring(259, L'q'), buffer);
    ASSERT_TRUE(top.Next());
    ASSERT_TRUE(top.Current().ReadStringToBuffer(buffer));
    EXPECT_STREQ(L"x", buffer);
    ASSERT_TRUE(top.Next());
    bool flag = false;
    ASSERT_TRUE(top.Current().ReadBool(flag)); // the input stood at the end of each text
    EXPECT_TRUE(flag);
    EXPECT_FALSE(top.Next());
    EXPECT_TRUE(stream.reader.CheckEnd());
}

TEST(ChunkCursor, ProgressFollowsThePayloadPositions)
{
    // Range of 12 + 4 + 12 + 8 = 36 bytes.
    const std::string root = Chunk(1, 2, "\x01\x00\x00\x00"s) + Chunk(2, 7, "12345678");
    OpenedStream stream(Stream(root));
    ASSERT_TRUE(stream.opened);
    ChunkCursor top;
    ASSERT_TRUE(top.OpenTop(stream.reader));
    EXPECT_DOUBLE_EQ(12.0 / 36.0, top.GetProgress());
    EXPECT_DOUBLE_EQ(4.0 / 36.0, top.GetChunkShare());
    ASSERT_TRUE(top.Next());
    EXPECT_DOUBLE_EQ(28.0 / 36.0, top.GetProgress());
    EXPECT_DOUBLE_EQ(8.0 / 36.0, top.GetChunkShare());
    EXPECT_FALSE(top.Next());
    EXPECT_TRUE(stream.reader.CheckEnd());
}

namespace {

// Walks every chunk of a stream the way the program's readers do, reading values and descending into
// containers; returns whether the trailer check passed.
bool WalkWholeStream(const std::string& bytes, Source source = Source::File)
{
    OpenedStream stream(bytes, 21, source);
    if (!stream.opened)
        return false;
    struct Walker {
        ChunkReader& reader;
        GuardedBytes buffer{260 * sizeof(wchar_t)};
        void Walk(ChunkCursor& cursor, int depth)
        {
            for (; cursor.IsValid(); cursor.Next()) {
                ChunkHeader& h = cursor.Current();
                LString text;
                int32_t number;
                if (h.valueType == 0 && depth < 64) {
                    ChunkCursor child;
                    child.OpenChild(reader, h);
                    Walk(child, depth + 1);
                } else if (h.valueType == 6) {
                    if (h.tag & 1)
                        h.ReadString(text);
                    else
                        h.ReadStringToBuffer(buffer.wide());
                } else if (h.valueType == 2) {
                    h.ReadInt(number);
                }
            }
        }
    } walker{stream.reader};
    ChunkCursor top;
    top.OpenTop(stream.reader);
    walker.Walk(top, 0);
    return stream.reader.CheckEnd();
}

} // namespace

TEST(ChunkReader, EveryTruncationAndEveryFlippedByteEndsCleanly)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    writer.WriteInt32(2, 5);
    writer.BeginContainer(10);
    writer.WriteString(3, L"layer");
    writer.BeginContainer(11);
    writer.WriteUtf8(4, "deep text");
    writer.WriteFloat(5, 2.0f);
    writer.EndChunk();
    writer.EndChunk();
    writer.WriteBytes(7, "\x01\x02\x03", 3);
    ASSERT_TRUE(writer.Finish());
    const std::string whole = BufferBytes(buffer);
    for (Source source : kSources) {
        ASSERT_TRUE(WalkWholeStream(whole, source));
        for (size_t length = 0; length < whole.size(); ++length)
            EXPECT_FALSE(WalkWholeStream(whole.substr(0, length), source)) << "cut at " << length;
        for (size_t at = 0; at < whole.size(); ++at) {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x80);
            WalkWholeStream(damaged, source); // any answer, but it must come back
        }
    }
}
