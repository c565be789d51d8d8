#include "document/strokes/EraseStroke.h"

#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

const bool kGdiplusEraseStroke = RegisterGdiplusSession();

// A stroke whose centre line runs through (x, 0) and (x + 10, 5); its width tells strokes apart.
void AddStrokeEraseStroke(EraseMaskList& list, float width, bool withOutline = false)
{
    EditablePath line(800, 600);
    line.AddPoint(PathPoint::NewAt(LPointF{width, 0}), false, false);
    line.AddPoint(PathPoint::NewAt(LPointF{width + 10, 5}), false, false);
    LGdipPath outline;
    if (withOutline)
        outline.AddRectangle(1, 2, 30, 40);
    EraseStroke stroke(line, width, 25.0f, 0x00123456, 200, withOutline ? &outline : nullptr, nullptr, withOutline,
                       false);
    list.AddStroke(stroke);
}

LPointF Mapped(const EraseStroke& stroke, float x, float y)
{
    stroke.transform.TransformPoint(x, y);
    return LPointF{x, y};
}

bool SameTransforms(const EraseMaskList& a, const EraseMaskList& b)
{
    const EraseStroke* s = a.head;
    const EraseStroke* t = b.head;
    for (; s && t; s = s->next, t = t->next) {
        for (int i = 0; i < 16; ++i) {
            if (std::fabs(s->transform.m[i] - t->transform.m[i]) > 1e-4f)
                return false;
        }
    }
    return !s && !t;
}

std::string WriteList(const EraseMaskList& list, LTaskContext* progress, int* result = nullptr)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    EXPECT_TRUE(writer.Begin(output));
    const int written = list.Write(writer, progress);
    if (result)
        *result = written;
    EXPECT_TRUE(writer.Finish());
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
}

// Reads the first chunk 19 of a stream into list through file; false when the stream does not open.
bool ReadList(const std::string& bytes, EraseMaskList& list, const TempFilePath& file)
{
    file.Write(bytes);
    LFileReadStream input;
    if (!input.Open(file.c_str()))
        return false;
    ChunkReader reader;
    if (!reader.Open(input, kChunkStreamKindMemory))
        return false;
    ChunkCursor top;
    for (bool more = top.OpenTop(reader); more; more = top.Next()) {
        if (top.Current().tag == kChunkEraseStrokes) {
            EXPECT_EQ(0, list.Read(reader, top.Current()));
            return true;
        }
    }
    return true;
}

bool ReadList(const std::string& bytes, EraseMaskList& list)
{
    TempFilePath file;
    return ReadList(bytes, list, file);
}

// The tags of the chunks that follow one another from start to end of a written stream.
std::string ChildTags(const std::string& bytes, size_t start, size_t end)
{
    std::string tags;
    for (size_t at = start; at + 12 <= end;) {
        uint16_t tag;
        uint64_t length;
        std::memcpy(&tag, bytes.data() + at, 2);
        std::memcpy(&length, bytes.data() + at + 4, 8);
        tags += std::to_string(tag) + " ";
        at += 12 + length;
    }
    return tags;
}

} // namespace

TEST(EraseMaskList, SoftnessIsAPercentageOfTheWidthRoundedHalfAway)
{
    EditablePath line(10, 10);
    struct Case {
        float width;
        float percent;
        int32_t softness;
    } cases[] = {{20, 25, 5}, {10, 25, 3}, {10, 24, 2}, {7, 0, 0}, {3, 50, 2}};
    for (const Case& c : cases) {
        EraseStroke stroke(line, c.width, c.percent, 0, 255, nullptr, nullptr, false, false);
        EXPECT_EQ(c.softness, stroke.softness) << c.width << " x " << c.percent << "%";
    }
}

TEST(EraseMaskList, FitToBoundsOffsetsThenScalesAboutTheNewCorner)
{
    EraseMaskList list;
    AddStrokeEraseStroke(list, 1);
    list.FitToBounds(LRectF{0, 0, 100, 50}, LRectF{10, 20, 210, 70}, 10);
    // Offset by (10, 20), then scaled by (210 / 110, 1) about (5, 15).
    const float sx = 210.0f / 110.0f;
    const LPointF origin = Mapped(*list.head, 0, 0);
    EXPECT_NEAR(5 + 5 * sx, origin.x, 1e-3f);
    EXPECT_NEAR(20, origin.y, 1e-3f);
    const LPointF corner = Mapped(*list.head, 100, 50);
    EXPECT_NEAR(5 + 105 * sx, corner.x, 1e-3f);
    EXPECT_NEAR(70, corner.y, 1e-3f);

    // Same size, moved: an offset only.
    EraseMaskList moved;
    AddStrokeEraseStroke(moved, 1);
    moved.FitToBounds(LRectF{0, 0, 100, 50}, LRectF{-7, 3, 93, 53}, 10);
    EXPECT_FLOAT_EQ(1.0f, moved.head->transform.m[0]);
    EXPECT_FLOAT_EQ(1.0f, moved.head->transform.m[5]);
    EXPECT_FLOAT_EQ(-7.0f, moved.head->transform.m[12]);
    EXPECT_FLOAT_EQ(3.0f, moved.head->transform.m[13]);
}

TEST(EraseMaskList, TransformsComposeAndNoOpsLeaveThemUntouched)
{
    EraseMaskList list;
    AddStrokeEraseStroke(list, 1);
    AddStrokeEraseStroke(list, 2);
    list.Offset(3, 4);
    list.Rotate(90, 0, 0); // (1, 0) + (3, 4) = (4, 4), turned clockwise on the canvas: (-4, 4)
    const LPointF p = Mapped(*list.head, 1, 0);
    EXPECT_NEAR(-4.0f, p.x, 1e-4f);
    EXPECT_NEAR(4.0f, p.y, 1e-4f);

    EraseMaskList before;
    before.CopyFrom(list);
    list.Rotate(0, 5, 5);
    list.Offset(0, 0);
    list.ScaleAbout(1, 1, 7, 7);
    EXPECT_EQ(0, std::memcmp(before.head->transform.m, list.head->transform.m, sizeof(LMatrix4)));
    EXPECT_TRUE(SameTransforms(before, list));

    list.ScaleAbout(2, 3, 1, 1);
    const LPointF q = Mapped(*list.head, 1, 0);
    EXPECT_NEAR(-9.0f, q.x, 1e-4f);
    EXPECT_NEAR(10.0f, q.y, 1e-4f);
}

TEST(EraseMaskList, FlipInTheElementsTurnedFrame)
{
    EraseMaskList flipped;
    AddStrokeEraseStroke(flipped, 1);
    flipped.Offset(2, 3);
    EraseMaskList expected;
    expected.CopyFrom(flipped);

    flipped.Flip(true, 50, 40, 30);
    expected.Rotate(-30, 50, 40);
    expected.ScaleAbout(-1, 1, 50, 40);
    expected.Rotate(30, 50, 40);
    EXPECT_TRUE(SameTransforms(expected, flipped));

    EraseMaskList vertical;
    AddStrokeEraseStroke(vertical, 1);
    vertical.Flip(false, 50, 40, 0);
    const LPointF p = Mapped(*vertical.head, 10, 10);
    EXPECT_NEAR(10.0f, p.x, 1e-4f);
    EXPECT_NEAR(70.0f, p.y, 1e-4f);

    EraseMaskList empty;
    empty.Flip(true, 1, 1, 0);
    EXPECT_EQ(nullptr, empty.head);
}

TEST(EraseMaskList, WritesAndReadsBackInReverseOrder)
{
    EraseMaskList list;
    AddStrokeEraseStroke(list, 30, true); // C
    AddStrokeEraseStroke(list, 20);       // B
    AddStrokeEraseStroke(list, 10);       // A, the head
    list.head->transform.m[12] = 12.5f;
    list.head->clear = 1;

    int result = -1;
    const std::string bytes = WriteList(list, nullptr, &result);
    EXPECT_EQ(0, result);
    // Stream header 12, root header 12, chunk 19 header 12: the strokes' chunks follow.
    EXPECT_EQ("20 20 20 ", ChildTags(bytes, 36, bytes.size() - 4));
    // A stroke without outline points has no chunk 25 or 33; the one with an outline has a 25.
    uint64_t firstLength;
    std::memcpy(&firstLength, bytes.data() + 40, 8);
    EXPECT_EQ("1015 1016 1018 1008 1012 5 12 ", ChildTags(bytes, 48, 48 + firstLength));

    EraseMaskList read;
    ASSERT_TRUE(ReadList(bytes, read));
    ASSERT_EQ(3u, read.GetCount());
    const EraseStroke* c = read.head;
    const EraseStroke* a = c->next->next;
    EXPECT_FLOAT_EQ(30.0f, c->width);
    EXPECT_FLOAT_EQ(20.0f, c->next->width);
    EXPECT_FLOAT_EQ(10.0f, a->width);
    EXPECT_EQ(8, c->softness); // 25 % of 30, rounded
    EXPECT_EQ(3, a->softness); // 25 % of 10 = 2.5, rounded away from zero and kept as pixels
    EXPECT_EQ(1, c->area);
    EXPECT_EQ(0, c->clear);
    EXPECT_EQ(1, a->clear);
    EXPECT_EQ(0x00123456u, a->colour);
    EXPECT_EQ(200, a->alpha);
    EXPECT_FLOAT_EQ(12.5f, a->transform.m[12]);
    EXPECT_FLOAT_EQ(1.0f, a->transform.m[15]);
    EXPECT_EQ(800u, a->centreLine.referenceWidth);
    EXPECT_EQ(600u, a->centreLine.referenceHeight);
    ASSERT_EQ(2u, a->centreLine.GetPointCount());
    EXPECT_TRUE(a->centreLine.Last()->position.Equals(LPointF{20, 5}));
    EXPECT_TRUE(a->centreLine.Last()->incoming.Equals(LPointF{20, 5}));
    EXPECT_FALSE(a->outline.HasPoints());
    EXPECT_FALSE(a->secondOutline.HasPoints());
    EXPECT_EQ(c->outline.PointCount(), list.head->next->next->outline.PointCount());
    LRectF box;
    c->outline.GetBoundsRect(box);
    EXPECT_FLOAT_EQ(1.0f, box.left);
    EXPECT_FLOAT_EQ(42.0f, box.bottom);
}

TEST(EraseMaskList, AStopAfterTheFirstStrokeWritesOne)
{
    class StopAfterFirst : public LNullTaskContext {
    public:
        bool IsStopRequested() override { return true; }
    } stop;
    EraseMaskList list;
    AddStrokeEraseStroke(list, 1);
    AddStrokeEraseStroke(list, 2);
    AddStrokeEraseStroke(list, 3);
    int result = -1;
    const std::string bytes = WriteList(list, &stop, &result);
    EXPECT_EQ(1, result);
    EXPECT_EQ("20 ", ChildTags(bytes, 36, bytes.size() - 4));
    EraseMaskList read;
    ASSERT_TRUE(ReadList(bytes, read));
    ASSERT_EQ(1u, read.GetCount());
    EXPECT_FLOAT_EQ(3.0f, read.head->width);
}

TEST(EraseMaskList, MissingValuesTakeTheDefaults)
{
    // A chunk 19 holding one empty chunk 20 and an unknown chunk 7.
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    writer.BeginContainer(kChunkEraseStrokes);
    writer.WriteInt32(7, 1);
    writer.BeginContainer(kChunkEraseStroke);
    writer.WriteInt32(4242, 9);
    writer.EndChunk();
    writer.EndChunk();
    ASSERT_TRUE(writer.Finish());
    EraseMaskList read;
    ASSERT_TRUE(ReadList(std::string(reinterpret_cast<const char*>(buffer.data), buffer.size), read));
    ASSERT_EQ(1u, read.GetCount());
    const EraseStroke& s = *read.head;
    EXPECT_FLOAT_EQ(1.0f, s.width);
    EXPECT_EQ(0, s.softness);
    EXPECT_EQ(0u, s.colour);
    EXPECT_EQ(255, s.alpha);
    EXPECT_EQ(0, s.area);
    EXPECT_EQ(0u, s.centreLine.GetPointCount());
    LMatrix4 identity;
    identity.SetIdentity();
    EXPECT_EQ(0, std::memcmp(identity.m, s.transform.m, sizeof(identity.m)));
}

TEST(EraseMaskList, TruncatedAndBitFlippedRecordsReadWithoutFault)
{
    EraseMaskList list;
    AddStrokeEraseStroke(list, 5, true);
    AddStrokeEraseStroke(list, 6);
    const std::string bytes = WriteList(list, nullptr);
    // The chunk-19 payload, rewrapped at every cut with the container lengths made to match, so the
    // reader reaches the cut instead of refusing the stream at its root.
    const std::string head = bytes.substr(0, 12);
    const std::string payload = bytes.substr(36, bytes.size() - 40);
    auto wrap = [&](const std::string& inner) {
        auto header = [](uint16_t tag, uint64_t length) {
            std::string h(12, '\0');
            std::memcpy(&h[0], &tag, 2);
            std::memcpy(&h[4], &length, 8);
            return h;
        };
        return head + header(0, inner.size() + 12) + header(kChunkEraseStrokes, inner.size()) + inner + "lsdf";
    };
    TempFilePath file;
    for (size_t cut = 0; cut < payload.size(); ++cut) {
        EraseMaskList read;
        ReadList(wrap(payload.substr(0, cut)), read, file);
        EXPECT_LE(read.GetCount(), 2u);
    }
    // Every byte flipped once, the mask turning through a low bit, the high bit and all bits.
    const unsigned char masks[3] = {0x01, 0x80, 0xFF};
    for (size_t at = 0; at < payload.size(); ++at) {
        std::string flipped = payload;
        flipped[at] = static_cast<char>(flipped[at] ^ masks[at % 3]);
        EraseMaskList read;
        ReadList(wrap(flipped), read, file);
        EXPECT_LE(read.GetCount(), 2u);
    }
}

TEST(EraseMaskList, CopiesAreDeepAndKeepTheOrder)
{
    EraseMaskList list;
    AddStrokeEraseStroke(list, 1, true);
    AddStrokeEraseStroke(list, 2);
    EraseMaskList copy;
    AddStrokeEraseStroke(copy, 9); // replaced by the copy
    copy.CopyFrom(list);
    ASSERT_EQ(2u, copy.GetCount());
    EXPECT_FLOAT_EQ(2.0f, copy.head->width);
    EXPECT_FLOAT_EQ(1.0f, copy.head->next->width);
    EXPECT_NE(list.head->centreLine.First(), copy.head->centreLine.First());
    EXPECT_EQ(list.head->next->outline.PointCount(), copy.head->next->outline.PointCount());
    EXPECT_NE(list.head->next->outline.path, copy.head->next->outline.path);
}

TEST(EraseMaskList, DamagedTransformsAndWidthsAreHeldToWhatPathsTake)
{
    // Three strokes, read back in reverse: a transform with a non-finite entry and width; huge
    // entries and a huge width; a negative width.
    float withNan[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    withNan[12] = std::nanf("");
    float huge[16] = {3e38f, 0, 0, 0, 0, -3e38f, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    ASSERT_TRUE(writer.Begin(output));
    writer.BeginContainer(kChunkEraseStrokes);
    const struct {
        const float* matrix;
        float width;
    } strokes[] = {{withNan, INFINITY}, {huge, 3e38f}, {huge, -2}};
    for (const auto& stroke : strokes) {
        writer.BeginContainer(kChunkEraseStroke);
        writer.WriteBytes(kTagEraseTransform, stroke.matrix, 64);
        writer.WriteFloat(kTagEraseWidth, stroke.width);
        writer.EndChunk();
    }
    writer.EndChunk();
    ASSERT_TRUE(writer.Finish());
    EraseMaskList read;
    ASSERT_TRUE(ReadList(std::string(reinterpret_cast<const char*>(buffer.data), buffer.size), read));
    ASSERT_EQ(3u, read.GetCount());

    const EraseStroke& negative = *read.head;
    EXPECT_EQ(0.0f, negative.width);
    const EraseStroke& big = *negative.next;
    EXPECT_EQ(kMaxRecordMagnitude, big.width);
    EXPECT_EQ(kMaxRecordMagnitude, big.transform.m[0]);
    EXPECT_EQ(-kMaxRecordMagnitude, big.transform.m[5]);
    EXPECT_EQ(5.0f, big.transform.m[12]);
    const EraseStroke& notFinite = *big.next;
    EXPECT_EQ(1.0f, notFinite.width);
    LMatrix4 identity;
    identity.SetIdentity();
    EXPECT_EQ(0, std::memcmp(identity.m, notFinite.transform.m, sizeof(identity.m)));
}
