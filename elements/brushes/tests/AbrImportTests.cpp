#include "elements/brushes/AbrImport.h"

#include "foundation/memory/LMemory.h"
#include "imaging/brush/CustomBrushStyle.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kAbrGdiplus = RegisterGdiplusSession();

// Big-endian fields of an .abr file, built field by field.
struct AbrBytes {
    std::string bytes;
    AbrBytes& U16(uint32_t v)
    {
        bytes += static_cast<char>(v >> 8 & 0xFF);
        bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    AbrBytes& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
    AbrBytes& Byte(uint32_t v)
    {
        bytes += static_cast<char>(v);
        return *this;
    }
    AbrBytes& Text(const std::string& s)
    {
        bytes += s;
        return *this;
    }
};

// The body of a brush after its bounds: depth, compression, pixels.
std::string Pixels(uint32_t depth, bool rle, const std::string& data)
{
    AbrBytes b;
    b.U16(depth).Byte(rle ? 1 : 0).Text(data);
    return b.bytes;
}

// A version 1 or 2 sampled brush of the given 32-bit bounds and body.
std::string SampledBrush(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right, const std::string& body,
                         uint32_t nameCount = 1)
{
    AbrBytes after;
    after.U32(0).U16(25); // misc, spacing
    after.U32(nameCount); // name: one character "A"
    for (uint32_t i = 0; i < nameCount && i < 4; ++i)
        after.U16('A');
    after.Byte(1);                     // antialiasing
    after.U16(0).U16(0).U16(0).U16(0); // short bounds
    after.U32(top).U32(left).U32(bottom).U32(right);
    after.Text(body);
    AbrBytes brush;
    brush.U16(2).U32(static_cast<uint32_t>(after.bytes.size())).Text(after.bytes);
    return brush.bytes;
}

std::string ComputedBrush()
{
    AbrBytes b;
    b.U16(1).U32(6).U32(0).U16(0); // type 1, size 6, six bytes of settings
    return b.bytes;
}

// A version 6 brush with the short prefix of a second header word of 1.
std::string V6Brush(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right, const std::string& body)
{
    AbrBytes inner;
    inner.Text(std::string(47, 'p')).U32(top).U32(left).U32(bottom).U32(right).Text(body);
    AbrBytes brush;
    brush.U32(static_cast<uint32_t>(inner.bytes.size())).Text(inner.bytes);
    while (brush.bytes.size() % 4 != 0)
        brush.Byte(0);
    return brush.bytes;
}

std::string V6File(const std::string& brushes, const char* section = "samp")
{
    AbrBytes f;
    f.U16(6).U16(1).Text("8BIM").Text(section).U32(static_cast<uint32_t>(brushes.size())).Text(brushes);
    return f.bytes;
}

std::string V12File(uint32_t version, const std::string& brushes)
{
    AbrBytes f;
    f.U16(version).U16(0).Text(brushes);
    return f.bytes;
}

// Opening the file and the brush lists take a few small blocks of their own, whatever the file holds.
constexpr size_t kFixedOverhead = 1024;

size_t g_largestRequest = 0;
bool RecordRequest(size_t size)
{
    g_largestRequest = size > g_largestRequest ? size : g_largestRequest;
    return true;
}

struct ImportResult {
    int result = -1;
    AbrReader reader;
    RecordingTaskContext task;
    size_t largestRequest = 0;
};

void Import(const std::string& bytes, ImportResult& out)
{
    TempFilePath file;
    file.Write(bytes);
    g_largestRequest = 0;
    const AllocationObserver old = SetAllocationObserverForTesting(RecordRequest);
    out.result = ImportAbrFile(file.c_str(), &out.task, out.reader);
    SetAllocationObserverForTesting(old);
    out.largestRequest = g_largestRequest;
}

uint32_t AlphaAt(LImage& image, int x, int y)
{
    return image.GetPixels()[static_cast<size_t>(y) * image.rowStride0 + 4 * x + 3];
}

} // namespace

TEST(AbrImport, VersionOneSkipsComputedBrushesAndKeepsFileOrder)
{
    // 2 x 1 raw, then 3 x 2 run-length (row 0: a repeat of 3, row 1: a literal of 2 and a -128 no-op,
    // which counts as one byte of the row and adds nothing; the last pixel stays 0), then 1 x 1 raw.
    AbrBytes rle;
    rle.U16(2).U16(4);                    // row byte counts
    rle.Byte(0xFE).Byte(0x40);            // -2: 0x40 three times
    rle.Byte(0x01).Byte(0x10).Byte(0x20); // 1: two literal bytes
    rle.Byte(0x80);                       // -128: nothing
    const std::string file = V12File(1, ComputedBrush() + SampledBrush(0, 0, 1, 2, Pixels(8, false, "\x11\x22")) +
                                                SampledBrush(5, 5, 7, 8, Pixels(8, true, rle.bytes)) +
                                                SampledBrush(0, 0, 1, 1, Pixels(8, false, "\xFF")));
    ImportResult r;
    Import(file, r);
    ASSERT_EQ(0, r.result);
    ASSERT_EQ(3u, r.reader.v12Brushes.size());
    EXPECT_EQ(L"A", std::wstring(r.reader.v12Brushes[0].name.Text()));
    const uint8_t expected[] = {0x40, 0x40, 0x40, 0x10, 0x20, 0x00};
    ASSERT_EQ(6u, r.reader.v12Brushes[1].pixels.Count());
    EXPECT_EQ(0, memcmp(expected, r.reader.v12Brushes[1].pixels.Get(), 6));

    CustomBrushStyle* list = nullptr;
    RecordingTaskContext task;
    ConvertAbrBrushes(r.reader, &task, list);
    ASSERT_NE(nullptr, list);
    const int widths[] = {2, 3, 1};
    const CustomBrushStyle* style = list;
    for (int width : widths) {
        ASSERT_NE(nullptr, style);
        EXPECT_EQ(width, style->GetSourceStamp()->format.width);
        style = style->next;
    }
    EXPECT_EQ(nullptr, style);
    EXPECT_EQ(0x22u, AlphaAt(*list->GetSourceStamp(), 1, 0));
    EXPECT_EQ(0x20u, AlphaAt(*list->next->GetSourceStamp(), 1, 1));
    EXPECT_EQ(0u, list->next->GetSourceStamp()->GetPixels()[0]); // black
    ASSERT_EQ(3u, task.statuses.size());
    EXPECT_EQ(L"Loading brush #3 out of 3", task.statuses[2]);
    FreeBrushStampList(list);
    EXPECT_EQ(nullptr, list);
}

TEST(AbrImport, HeaderAndVersionFailures)
{
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::wstring error; // empty: no message
    };
    const Case cases[] = {
            {"version 3", V12File(3, ""), 2,
             L"This is an unsupported .abr file (version 3). Supported versions include 1, 2, and 6."},
            {"version -1", V12File(0xFFFF, ""), 2,
             L"This is an unsupported .abr file (version -1). Supported versions include 1, 2, and 6."},
            {"short header", std::string("\0\x01\0", 3), 2, L"Failed to read .abr header"},
            {"v6 without samp", V6File(V6Brush(0, 0, 1, 1, Pixels(8, false, "\x01")), "desc"), 2, L""},
            {"v2 without brushes", V12File(2, ComputedBrush()), 2,
             L"Failed to read any brushes. This file could be corrupt."},
            {"v6 only bad brushes", V6File(V6Brush(0, 0, 1, 1, Pixels(16, false, "\x01\x02"))), 2,
             L"Failed to read any brushes"},
    };
    for (const Case& c : cases) {
        ImportResult r;
        Import(c.bytes, r);
        EXPECT_EQ(c.result, r.result) << c.name;
        if (c.error.empty())
            EXPECT_TRUE(r.task.errors.empty()) << c.name;
        else
            EXPECT_EQ(std::vector<std::wstring>{c.error}, r.task.errors) << c.name;
    }
    ImportResult missing;
    EXPECT_EQ(2, ImportAbrFile(L"Z:\\no\\such\\brushes.abr", &missing.task, missing.reader));
    EXPECT_EQ(std::vector<std::wstring>{L"Failed to open .arb file for reading."}, missing.task.errors);
}

TEST(AbrImport, TallVersionTwoBrushEndsReading)
{
    const std::string ok = SampledBrush(0, 0, 1, 1, Pixels(8, false, "\x05"));
    ImportResult r;
    Import(V12File(2, ok + SampledBrush(0, 0, 20000, 1, Pixels(8, false, "")) + ok), r);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(1u, r.reader.v12Brushes.size());
}

TEST(AbrImport, VersionSixReadsBrushesAndDropsOtherDepths)
{
    AbrBytes rle;
    rle.U16(2).Byte(0x81).Byte(0x7F); // -127: 0x7F 128 times
    const std::string file = V6File(V6Brush(0, 0, 1, 2, Pixels(8, false, "\x01\x02")) +
                                    V6Brush(0, 0, 1, 1, Pixels(16, false, "\x01\x02")) +
                                    V6Brush(0, 0, 1, 128, Pixels(8, true, rle.bytes)));
    ImportResult r;
    Import(file, r);
    ASSERT_EQ(0, r.result);
    ASSERT_EQ(2u, r.reader.v6Brushes.size());
    EXPECT_EQ(128, r.reader.v6Brushes[1].Width());
    EXPECT_EQ(0x7F, r.reader.v6Brushes[1].pixels.Get()[127]);
    EXPECT_EQ(L"Loading brush #1", r.task.statuses.front());
}

// Sizes from the file are refused before anything of their size is allocated.
TEST(AbrImport, HostileSizesAreRefusedWithoutLargeAllocations)
{
    AbrBytes pastFile;
    pastFile.U16(0xFFFF).U16(0xFFFF); // row counts far past the file
    AbrBytes tooWide;
    tooWide.U16(4).U16(4).Byte(0x81).Byte(1).Byte(0x81).Byte(1); // 2 rows of 4 bytes for 16384-wide rows
    AbrBytes overflow;
    overflow.U16(2).Byte(0x81).Byte(7); // 128 bytes into a row of 2
    struct Case {
        const char* name;
        std::string brush;
    };
    const Case cases[] = {
            {"width 2^31", SampledBrush(0, 0, 1, 0x80000000u, Pixels(8, false, "\x01"))},
            {"width 16385", SampledBrush(0, 0, 1, 16385, Pixels(8, false, "\x01"))},
            {"negative top", SampledBrush(0xFFFFFFF0u, 0, 1, 1, Pixels(8, false, "\x01"))},
            {"negative left and right", SampledBrush(0, 0xFFFFFFF0u, 1, 0xFFFFFFF8u, Pixels(8, false, "\x01"))},
            {"empty width", SampledBrush(0, 4, 1, 4, Pixels(8, false, ""))},
            {"raw pixels past the brush", SampledBrush(0, 0, 16384, 16384, Pixels(8, false, "\x01\x02"))},
            {"row counts past the file", SampledBrush(0, 0, 2, 2, Pixels(8, true, pastFile.bytes))},
            {"rows that cannot fill the width", SampledBrush(0, 0, 2, 16384, Pixels(8, true, tooWide.bytes))},
            {"run past the buffer", SampledBrush(0, 0, 1, 2, Pixels(8, true, overflow.bytes))},
            {"name count 2^30", SampledBrush(0, 0, 1, 1, Pixels(8, false, "\x01"), 0x40000000u)},
    };
    for (const Case& c : cases) {
        const std::string file = V12File(1, c.brush);
        ImportResult r;
        Import(file, r);
        EXPECT_EQ(2, r.result) << c.name;
        EXPECT_TRUE(r.reader.v12Brushes.empty()) << c.name;
        EXPECT_LE(r.largestRequest, file.size() + kFixedOverhead) << c.name;
    }
}

// Every prefix of valid files ends without a fault; the reads stay inside the file.
TEST(AbrImport, EveryTruncationEndsCleanly)
{
    AbrBytes rle;
    rle.U16(3).U16(2).Byte(0x01).Byte(9).Byte(8).Byte(0xFF).Byte(7);
    const std::string files[] = {
            V12File(2, ComputedBrush() + SampledBrush(0, 0, 2, 2, Pixels(8, false, "\x01\x02\x03\x04")) +
                               SampledBrush(0, 0, 2, 2, Pixels(8, true, rle.bytes))),
            V6File(V6Brush(0, 0, 2, 2, Pixels(8, true, rle.bytes)) + V6Brush(0, 0, 1, 1, Pixels(8, false, "\x01"))),
    };
    for (const std::string& file : files) {
        for (size_t length = 0; length < file.size(); ++length) {
            ImportResult r;
            Import(file.substr(0, length), r);
            EXPECT_NE(1, r.result) << length;
            EXPECT_LE(r.largestRequest, file.size() + kFixedOverhead) << length;
            for (const AbrBrush& brush : r.reader.v12Brushes)
                EXPECT_EQ(static_cast<uint64_t>(brush.Width()) * brush.Height(), brush.pixels.Count()) << length;
        }
    }
}

TEST(AbrImport, StopRequestCancels)
{
    ImportResult r;
    TempFilePath file;
    file.Write(V12File(1, SampledBrush(0, 0, 1, 1, Pixels(8, false, "\x01"))));
    RecordingTaskContext stopping(0);
    EXPECT_EQ(1, ImportAbrFile(file.c_str(), &stopping, r.reader));
}
