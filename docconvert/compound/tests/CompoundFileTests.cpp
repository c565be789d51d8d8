// The compound-file container: headers and tables read from hand-built files, damaged files refused
// without large allocations, the tree and directory-order look-ups, re-allocation between the mini
// stream and regular sectors, and saved files read back.
#include "docconvert/compound/CompoundFile.h"
#include "docconvert/compound/tests/CompoundFixture.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>

namespace cf = compound_fixture;

namespace {

std::string StreamText(const CompoundStream* stream)
{
    if (!stream || !stream->data.data)
        return {};
    return std::string(reinterpret_cast<const char*>(stream->data.data), stream->data.size);
}

std::string Pattern(size_t n, char seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(seed + i % 23);
    return s;
}

class CompoundFiles : public ScratchFolderTest {
protected:
    bool OpenBytes(CompoundFile& file, const std::string& bytes)
    {
        return file.Open(WriteScratchFile(L"in.cfb", bytes).c_str());
    }
};

} // namespace

TEST_F(CompoundFiles, ReadsSmallAndLargeStreamsInBothVersions)
{
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const std::string big = Pattern(5000, 'a');
        const cf::Built built = cf::Build(cf::Streams({{"Small", "tiny stream"}, {"Big", big}}, version));
        CompoundFile file;
        ASSERT_TRUE(OpenBytes(file, built.bytes));
        EXPECT_EQ(version == 4 ? 4096u : 512u, file.SectorSize());
        EXPECT_EQ("tiny stream", StreamText(file.FindStream("Small", 0)));
        const CompoundStream* stream = file.FindStream("Big", 0);
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ(kCompoundRegularChain, stream->kind);
        EXPECT_EQ(big, StreamText(stream));
        EXPECT_EQ(nullptr, file.FindStream("Big", 5001));
        EXPECT_EQ(nullptr, file.FindStream("big", 0));
    }
}

TEST_F(CompoundFiles, DamagedFilesAreRefused)
{
    const cf::Built good = cf::Build(cf::Streams({{"One", "x"}}));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
            {"511 bytes", good.bytes.substr(0, 511)},
            {"eighth signature byte",
             [&] {
                 std::string s = good.bytes;
                 s[7] = 0;
                 return s;
             }()},
            {"major version 5",
             [&] {
                 std::string s = good.bytes;
                 cf::Put16(s, 26, 5);
                 return s;
             }()},
            {"byte order",
             [&] {
                 std::string s = good.bytes;
                 cf::Put16(s, 28, 0xFEFF);
                 return s;
             }()},
            {"version 3 with 4096-byte sectors",
             [&] {
                 std::string s = good.bytes;
                 cf::Put16(s, 30, 12);
                 return s;
             }()},
            // 2^31 - 1 FAT sectors in a small file: refused before any table is sized.
            {"huge FAT sector count",
             [&] {
                 std::string s = good.bytes;
                 cf::Put32(s, 44, 0x7FFFFFFF);
                 return s;
             }()},
            {"FAT sector beyond the file",
             [&] {
                 std::string s = good.bytes;
                 cf::Put32(s, 76, 1000);
                 return s;
             }()},
            {"no mini FAT",
             [&] {
                 cf::Layout layout = cf::Streams({{"Big", Pattern(4096, 'q')}});
                 layout.miniFat = false;
                 return cf::Build(layout).bytes;
             }()},
            {"negative directory sector",
             [&] {
                 std::string s = good.bytes;
                 cf::Put32(s, 48, uint32_t(-2));
                 return s;
             }()},
            {"name of U+0100",
             [&] {
                 std::string s = good.bytes;
                 cf::Put16(s, good.EntryOffset(1), 0x0100);
                 return s;
             }()},
            {"name length above 64",
             [&] {
                 std::string s = good.bytes;
                 cf::Put16(s, good.EntryOffset(1) + 64, 66);
                 return s;
             }()},
            {"DIFAT chain longer than its room",
             [&] {
                 // 110 FAT sectors claimed, DIFAT sectors that name themselves.
                 cf::Layout layout = cf::Streams({{"One", "x"}});
                 layout.fatSectors = 110;
                 cf::Built b = cf::Build(layout);
                 cf::Put32(b.bytes, 68, 0);
                 cf::Put32(b.bytes, 72, 50);
                 for (uint32_t i = 0; i < 128; ++i)
                     cf::Put32(b.bytes, b.SectorOffset(0) + 4 * i, 0);
                 return b.bytes;
             }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundFile file;
        EXPECT_FALSE(OpenBytes(file, c.bytes));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(nullptr, file.FindStream("One", 0));
        EXPECT_TRUE(file.Fat().empty());
    }
}

TEST_F(CompoundFiles, HighNamesKeepLowBytesAndLoopsEnd)
{
    cf::Built built = cf::Build(cf::Streams({{"Ab", "named"}, {"Loop", Pattern(4096, 'k')}}));
    // U+0141 keeps its low byte 'A'.
    cf::Put16(built.bytes, built.EntryOffset(1), 0x0141);
    // The big stream's second sector points back at its first: a loop.
    const uint32_t first = uint32_t(built.starts[2]);
    cf::Put32(built.bytes, built.FatOffset(first + 1), first);
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(file, built.bytes));
    EXPECT_EQ("named", StreamText(file.FindStream("Ab", 0)));
    const CompoundStream* loop = file.FindStream("Loop", 0);
    ASSERT_NE(nullptr, loop);
    EXPECT_EQ(4096u, loop->data.size);
    std::vector<int32_t> chain;
    CollectCompoundChain(file.Fat(), int32_t(first), chain);
    EXPECT_EQ(file.Fat().size(), chain.size());
}

TEST_F(CompoundFiles, OpensWith109FatSectorsAndNoDifat)
{
    cf::Layout layout = cf::Streams({{"One", "payload"}});
    layout.fatSectors = 109;
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(file, cf::Build(layout).bytes));
    EXPECT_EQ(109u * 128u, file.Fat().size());
    EXPECT_EQ("payload", StreamText(file.FindStream("One", 0)));
}

TEST_F(CompoundFiles, TreeSearchBeforeDirectoryOrder)
{
    // Root -> storage "Store" (child: "Doc" inside it); a second "Doc" at the top level comes first in
    // directory order but is reached by the tree only after the storage.
    cf::Layout layout;
    cf::Entry top{"Doc", "top level", 2, -1, -1, -1};
    cf::Entry store{"Store", "", 1, 1, -1, 3};
    cf::Entry inner{"Doc", "inside the storage, longer", 2, -1, -1, -1};
    layout.entries = {top, store, inner};
    layout.rootChild = 2;
    // The tree: Store (length 12) -> left sibling top "Doc" (8): equal length, names equal.
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(file, cf::Build(layout).bytes));
    EXPECT_EQ("top level", StreamText(file.FindStream("Doc", 0)));
    // Too small for the tree's find: directory order then gives the first large enough.
    EXPECT_EQ("inside the storage, longer", StreamText(file.FindStream("Doc", 10)));

    // Only reachable through the storage's child link.
    layout.entries[1].left = -1;
    CompoundFile second;
    ASSERT_TRUE(OpenBytes(second, cf::Build(layout).bytes));
    EXPECT_EQ("inside the storage, longer", StreamText(second.FindStream("Doc", 0)));
}

TEST_F(CompoundFiles, ReallocatesBetweenMiniAndRegularAndSaves)
{
    const std::string doc(3620, 'w');
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(file, cf::Build(cf::Streams({{"WordDocument", doc}, {"Data", "z"}})).bytes));
    ASSERT_TRUE(file.ReallocateStream("WordDocument", 5000));
    CompoundStream* stream = file.FindStream("WordDocument", 0);
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(kCompoundRegularChain, stream->kind);
    const std::string grown = Pattern(5000, 'G');
    ASSERT_TRUE(stream->data.CopyFrom(grown.data(), uint32_t(grown.size())));
    std::vector<int32_t> chain;
    CollectCompoundChain(file.Fat(), stream->start, chain);
    EXPECT_EQ(10u, chain.size());
    // The old mini sectors are free again.
    for (int32_t m = 0; m < 57; ++m)
        EXPECT_EQ(kCompoundFree, file.MiniFat()[m]) << m;

    const std::wstring path = PathOf(L"saved.cfb");
    LNullTaskContext task;
    ASSERT_TRUE(file.Save(path.c_str(), &task));
    CompoundFile back;
    ASSERT_TRUE(back.Open(path.c_str()));
    EXPECT_EQ(grown, StreamText(back.FindStream("WordDocument", 0)));
    EXPECT_EQ("z", StreamText(back.FindStream("Data", 0)));

    ASSERT_TRUE(back.ReallocateStream("WordDocument", 0));
    EXPECT_EQ(kCompoundEndOfChain, back.Directory()[1].start);
    EXPECT_FALSE(back.ReallocateStream("Missing", 10));
}

TEST_F(CompoundFiles, GrowingTablesSavesWholeChains)
{
    // A small stream grown inside the mini stream, then to 300 KB, which needs more FAT sectors than one.
    cf::Layout layout = cf::Streams({{"A", "a"}});
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(file, cf::Build(layout).bytes));
    ASSERT_TRUE(file.ReallocateStream("A", 3000));
    CompoundStream* a = file.FindStream("A", 0);
    ASSERT_NE(nullptr, a);
    const std::string small = Pattern(3000, 'm');
    ASSERT_TRUE(a->data.CopyFrom(small.data(), uint32_t(small.size())));
    LNullTaskContext task;
    const std::wstring path = PathOf(L"grown.cfb");
    ASSERT_TRUE(file.Save(path.c_str(), &task));
    CompoundFile back;
    ASSERT_TRUE(back.Open(path.c_str()));
    EXPECT_EQ(small, StreamText(back.FindStream("A", 0)));

    // A stream of 300 KB needs 600 sectors: five FAT sectors.
    const std::string large = Pattern(300000, 'L');
    ASSERT_TRUE(back.ReallocateStream("A", uint32_t(large.size())));
    a = back.FindStream("A", 0);
    ASSERT_NE(nullptr, a);
    ASSERT_TRUE(a->data.CopyFrom(large.data(), uint32_t(large.size())));
    EXPECT_GE(back.Header().fatSectors, 5u);
    const std::wstring path2 = PathOf(L"large.cfb");
    ASSERT_TRUE(back.Save(path2.c_str(), &task));
    CompoundFile third;
    ASSERT_TRUE(third.Open(path2.c_str()));
    EXPECT_EQ(large, StreamText(third.FindStream("A", 0)));
}

TEST_F(CompoundFiles, MiniFatGrowsToExactChains)
{
    // Two streams of 60 mini sectors fill most of the one mini FAT sector (128 entries); each seed
    // grown to 60 more sectors then needs another mini FAT sector.
    const std::string part = Pattern(60 * 64, 'P');
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(
            file, cf::Build(cf::Streams({{"P0", part}, {"P1", part}, {"S1", "1"}, {"S2", "2"}, {"S3", "3"}})).bytes));
    LNullTaskContext task;
    const struct {
        const char* seed;
        uint32_t miniFatSectors;
    } steps[] = {{"S1", 2}, {"S2", 2}, {"S3", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.seed);
        ASSERT_TRUE(file.ReallocateStream(step.seed, uint32_t(part.size())));
        CompoundStream* stream = file.FindStream(step.seed, 0);
        ASSERT_NE(nullptr, stream);
        ASSERT_TRUE(stream->data.CopyFrom(part.data(), uint32_t(part.size())));
        const std::wstring path = PathOf(L"mini.cfb");
        ASSERT_TRUE(file.Save(path.c_str(), &task));
        CompoundFile back;
        ASSERT_TRUE(back.Open(path.c_str()));
        EXPECT_EQ(step.miniFatSectors, back.Header().miniFatSectors);
        std::vector<int32_t> chain;
        CollectCompoundChain(back.Fat(), back.Header().firstMiniFatSector, chain);
        EXPECT_EQ(step.miniFatSectors, chain.size());
        EXPECT_EQ(part, StreamText(back.FindStream("P1", 0)));
        EXPECT_EQ(part, StreamText(back.FindStream(step.seed, 0)));
    }
}

TEST_F(CompoundFiles, SaveStopsWithoutTouchingTheFile)
{
    CompoundFile file;
    ASSERT_TRUE(OpenBytes(file, cf::Build(cf::Streams({{"One", "x"}})).bytes));
    const std::wstring path = WriteScratchFile(L"kept.cfb", "old content");
    StoppedContext stopped;
    EXPECT_FALSE(file.Save(path.c_str(), &stopped));
    EXPECT_EQ("old content", ReadWholeFile(path));
    CompoundFile closed;
    LNullTaskContext task;
    EXPECT_FALSE(closed.Save(path.c_str(), &task));
}

TEST_F(CompoundFiles, FormerCrashersOpenGrowAndSaveSafely)
{
    // Inputs that once made the container fault or ask for close to a gigabyte (a damaged DIFAT count).
    for (const wchar_t* name : {L"compound\\crasher-1.cfb", L"compound\\crasher-2.cfb", L"compound\\crasher-3.cfb"}) {
        const std::wstring path = TestDataPath(name);
        if (path.empty())
            GTEST_SKIP() << "QUORVEL_TEST_DATA is not set";
        CompoundFile file;
        if (!file.Open(path.c_str()))
            continue;
        if (file.Directory().size() > 1 && file.Directory()[1].nameLength)
            file.ReallocateStream(file.Directory()[1].name, 5000);
        LNullTaskContext task;
        const std::wstring saved = PathOf(L"again.cfb");
        if (file.Save(saved.c_str(), &task)) {
            CompoundFile again;
            EXPECT_TRUE(again.Open(saved.c_str()));
        }
    }
}
