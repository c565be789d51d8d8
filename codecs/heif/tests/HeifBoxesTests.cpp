#include <gtest/gtest.h>

#include "codecs/heif/HeifBoxes.h"
#include "codecs/heif/tests/HeifTestSupport.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "testsupport/ScratchFolder.h"

#include <string>

using namespace heiftest;

namespace {

// Reads the primary image of bytes held in memory; the tables and tiles are freed afterwards.
struct PrimaryRead {
    bool ok = false;
    HeifPrimaryImage image;
    std::vector<std::string> tiles;
    uint32_t idatSize = 0;

    explicit PrimaryRead(const std::string& bytes)
    {
        LMemoryReadStream stream;
        stream.SetMemory(bytes.data(), bytes.size());
        HeifStreamSource source(&stream);
        HeifItemTables tables;
        ok = ReadHeifPrimaryImage(source, tables, image);
        for (HevcTile* tile = image.tiles; tile; tile = tile->next)
            tiles.emplace_back(reinterpret_cast<const char*>(tile->bitstream), tile->size);
        idatSize = tables.idatSize;
        FreeHevcTiles(image.tiles);
        FreeHeifItemTables(tables);
    }
};

const std::string kStart("\0\0\0\1", 4);

class HeifBoxesFile : public ScratchFolderTest {};

TEST(HeifBoxes, SingleImageTileHasParameterSetsAndStartCodes)
{
    const PrimaryRead read(SingleImage(1).Build());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.image.width, 40u);
    EXPECT_EQ(read.image.height, 20u);
    EXPECT_EQ(read.image.rotation, 90);
    EXPECT_EQ(read.image.columns, 1u);
    EXPECT_EQ(read.image.rows, 1u);
    ASSERT_EQ(read.tiles.size(), 1u);
    // Only the first SPS of the two; the lengths in the data became start codes.
    EXPECT_EQ(read.tiles[0], ParameterSets() + kStart + "abc" + kStart + "de");
}

TEST_F(HeifBoxesFile, FileAndMemoryStreamsReadAlike)
{
    const std::string bytes = GridImage().Build();
    const std::wstring path = WriteScratchFile(L"grid.heic", bytes);
    LFileReadStream* stream = new LFileReadStream;
    ASSERT_TRUE(stream->Open(path.c_str()));
    HeifStreamSource source(stream);
    HeifItemTables tables;
    HeifPrimaryImage image;
    ASSERT_TRUE(ReadHeifPrimaryImage(source, tables, image));
    std::vector<std::string> tiles;
    for (HevcTile* tile = image.tiles; tile; tile = tile->next)
        tiles.emplace_back(reinterpret_cast<const char*>(tile->bitstream), tile->size);
    FreeHevcTiles(image.tiles);
    FreeHeifItemTables(tables);
    stream->Release();

    const PrimaryRead memory(bytes);
    ASSERT_TRUE(memory.ok);
    EXPECT_EQ(tiles, memory.tiles);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1], ParameterSets() + kStart + "R" + kStart + "r");
}

TEST(HeifBoxes, GridDescriptorAndReferences)
{
    struct Case {
        const char* name;
        TestFile file;
        uint32_t tiles;
    };
    const Case cases[] = {
            {"16-bit sizes", GridImage(), 2},
            {"32-bit sizes", GridImage("dimg", true), 2},
            // The first reference of the grid is not "dimg": no tiles, no failure.
            {"first reference is cdsc", GridImage("cdsc"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimaryRead read(c.file.Build());
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.image.width, 60u);
        EXPECT_EQ(read.image.height, 16u);
        EXPECT_EQ(read.image.columns, 2u);
        EXPECT_EQ(read.image.rows, 1u);
        EXPECT_EQ(read.tiles.size(), c.tiles);
        EXPECT_GT(read.idatSize, 0u);
    }
}

TEST(HeifBoxes, GridOfMoreReferencesThanCellsKeepsTheCells)
{
    TestFile file = GridImage();
    file.references = Box("dimg", Be16(1) + Be16(4) + Be16(2) + Be16(3) + Be16(2) + Be16(3));
    const PrimaryRead read(file.Build());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.tiles.size(), 2u);
}

TEST(HeifBoxes, PropertyEdgeCases)
{
    // Association index 0 is ignored; a later association of the same kind wins; irot keeps its
    // low two bits.
    TestFile file = SingleImage();
    file.properties.push_back(SpatialExtentBox(7, 9));
    file.properties.push_back(Box("irot", std::string(1, char(0xFF))));
    file.items[0].properties = {0, 1, 2, 3, 4};
    const PrimaryRead read(file.Build());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.image.width, 7u);
    EXPECT_EQ(read.image.height, 9u);
    EXPECT_EQ(read.image.rotation, 270);
}

TEST(HeifBoxes, LastBoxOfSizeZero)
{
    // Size 0 after a meta box with children ends the walk with success; before one it fails.
    std::string tail = Be32(0) + "free";
    TestFile file = SingleImage();
    file.trailing = tail;
    EXPECT_TRUE(PrimaryRead(file.Build()).ok);
    EXPECT_FALSE(PrimaryRead(Box("ftyp", "heic") + tail + file.Build()).ok);
}

TEST(HeifBoxes, DamagedFilesFail)
{
    const std::string good = SingleImage().Build();
    auto replaced = [&](const std::string& find, const std::string& with) {
        std::string bytes = good;
        const size_t at = bytes.find(find);
        EXPECT_NE(at, std::string::npos) << find;
        if (at != std::string::npos)
            bytes.replace(at, find.size(), with);
        return bytes;
    };
    TestFile idatOutside = GridImage();
    idatOutside.items[0].data = "\0\0";
    TestFile wrongIndex = SingleImage();
    wrongIndex.items[0].properties = {1, 2, 3};
    TestFile ilocVersion3 = SingleImage();
    ilocVersion3.ilocVersion = 3;
    TestFile notHevc = SingleImage();
    notHevc.items[0].type = "av01";
    TestFile iinfTooSmall = SingleImage();
    iinfTooSmall.extraMetaChildren = Be32(4) + "iinf";
    TestFile metaChildPastMeta = SingleImage();
    metaChildPastMeta.extraMetaChildren = Be32(64) + "free";
    const uint32_t fileSize = uint32_t(good.size());
    // The one extent of the item in "iloc": offset and length.
    const uint32_t dataAt = uint32_t(good.find(TileData("abc", "de")));
    const std::string extent = Be32(dataAt) + Be32(uint32_t(TileData("abc", "de").size()));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
            {"empty", ""},
            {"truncated in meta", good.substr(0, 200)},
            {"truncated in mdat", good.substr(0, good.size() - 2)},
            {"top-level box smaller than its header", Be32(5) + "ftyp" + good},
            {"64-bit size smaller than its header", Be32(1) + "ftyp" + Be64(12) + good},
            {"64-bit size past the file", Be32(1) + "ftyp" + Be64(uint64_t(1) << 40) + good},
            {"child box smaller than its header", iinfTooSmall.Build()},
            {"child box past its parent", metaChildPastMeta.Build()},
            {"association index above the property count", wrongIndex.Build()},
            {"iloc version 3 has no locations", ilocVersion3.Build()},
            {"primary item not hvc1", notHevc.Build()},
            {"idat extent outside the payload", idatOutside.Build()},
            {"extent sum above the file size", replaced(extent, Be32(dataAt) + Be32(fileSize + 1))},
            {"extent count past the iloc box", replaced(Be16(1) + extent, Be16(0xFFFF) + extent)},
            {"hvcC unit longer than its box", replaced(Be16(3) + "S22", Be16(0x7FFF) + "S22")},
            {"hvcC array count past its box",
             replaced(std::string(1, char(0x80 | 34)) + Be16(1), std::string(1, char(0x80 | 34)) + Be16(0xFFFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PrimaryRead(c.bytes).ok);
    }
}

TEST(HeifBoxes, ReferenceCountPastTheBoxFails)
{
    TestFile file = GridImage();
    file.references = Box("dimg", Be16(1) + Be16(0xFFFF) + Be16(2) + Be16(3));
    EXPECT_FALSE(PrimaryRead(file.Build()).ok);
    file.references = Box("dimg", Be16(1) + Be16(2) + Be16(2) + Be16(3)) + Be32(3) + "di";
    EXPECT_FALSE(PrimaryRead(file.Build()).ok);
}

TEST(HeifBoxes, ReadBoxHeaderAndNumbers)
{
    struct HeaderCase {
        std::string bytes;
        bool ok;
        uint64_t size;
    };
    const HeaderCase headers[] = {
            {Be32(20) + "meta", true, 20},
            {Be32(1) + "mdat" + Be64(0x123456789ull), true, 0x123456789ull},
            {Be32(0) + "mdat", true, 0},
            {Be32(20) + "met", false, 0},
            {Be32(1) + "mdat" + Be32(1), false, 0},
    };
    for (const HeaderCase& c : headers) {
        LMemoryReadStream stream;
        stream.SetMemory(c.bytes.data(), c.bytes.size());
        HeifStreamSource source(&stream);
        uint32_t type = 0;
        uint64_t size = 99;
        EXPECT_EQ(ReadBoxHeader(source, type, size), c.ok) << c.bytes.size();
        if (c.ok) {
            EXPECT_EQ(size, c.size);
            EXPECT_EQ(type, c.bytes[4] == 'm' && c.bytes[5] == 'e' ? HeifFourCc("meta") : HeifFourCc("mdat"));
        }
    }

    const std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
    struct NumberCase {
        uint32_t count;
        bool ok;
        uint64_t value;
    };
    const NumberCase numbers[] = {
            {0, true, 0},
            {3, true, 0x010203},
            {8, true, 0x0102030405060708ull},
            {9, false, 0},
    };
    for (const NumberCase& c : numbers) {
        LMemoryReadStream stream;
        stream.SetMemory(bytes.data(), bytes.size());
        HeifStreamSource source(&stream);
        uint64_t value = 77;
        EXPECT_EQ(ReadBigEndianN(source, c.count, value), c.ok) << c.count;
        EXPECT_EQ(value, c.ok ? c.value : 77u);
    }
    LMemoryReadStream shortStream;
    shortStream.SetMemory(bytes.data(), 2);
    HeifStreamSource shortSource(&shortStream);
    uint64_t value = 0;
    EXPECT_FALSE(ReadBigEndianN(shortSource, 4, value));

    uint8_t version = 0;
    uint32_t flags = 0;
    LMemoryReadStream full;
    full.SetMemory("\x02\x00\x00\x05", 4);
    HeifStreamSource fullSource(&full);
    ASSERT_TRUE(ReadFullBoxHeader(fullSource, version, flags));
    EXPECT_EQ(version, 2);
    EXPECT_EQ(flags, 5u);
}

TEST(HeifBoxes, ImageGridDescriptor)
{
    struct Case {
        std::string bytes;
        bool ok;
        uint32_t columns, rows, width, height;
    };
    const Case cases[] = {
            {std::string{0, 0, 1, 2} + Be16(300) + Be16(200), true, 3, 2, 300, 200},
            {std::string{0, 1, 0, char(0xFF)} + Be32(70000) + Be32(5), true, 256, 1, 70000, 5},
            {std::string{0, 0, 1, 2} + Be16(300), false, 0, 0, 0, 0},
            {std::string{0, 1, 1, 2} + Be16(300) + Be16(200), false, 0, 0, 0, 0},
            {std::string{0, 0}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HeifGrid grid;
        ASSERT_EQ(ParseImageGrid(reinterpret_cast<const uint8_t*>(c.bytes.data()), uint32_t(c.bytes.size()), grid),
                  c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.outputWidth, c.width);
        EXPECT_EQ(grid.outputHeight, c.height);
    }
}

TEST(HeifBoxes, ItemInfosAndItemDataRestoreThePosition)
{
    const std::string bytes = GridImage().Build();
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    HeifStreamSource source(&stream);
    HeifItemTables tables;
    uint32_t primary = 0;
    ASSERT_TRUE(ParseHeifMeta(source, tables, primary));
    EXPECT_EQ(primary, 1u);
    EXPECT_EQ(FindItemInfo(tables, 1).itemType, HeifFourCc("grid"));
    EXPECT_EQ(FindItemInfo(tables, 3).itemType, HeifFourCc("hvc1"));
    const HeifItemInfo missing = FindItemInfo(tables, 42);
    EXPECT_EQ(missing.itemId, 42u);
    EXPECT_EQ(missing.itemType, 0u);

    source.Seek(5);
    HeifBytes data;
    ASSERT_TRUE(ReadItemData(source, tables, 3, data));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data), data.size), TileData("R", "r"));
    EXPECT_EQ(source.Tell(), 5u);
    EXPECT_FALSE(ReadItemData(source, tables, 42, data));
    EXPECT_EQ(data.size, TileData("R", "r").size()) << "a failed read keeps the old block";
    FreeHeifItemTables(tables);
}

} // namespace
