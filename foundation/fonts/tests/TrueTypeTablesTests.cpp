// The table objects of TrueType font files, read from byte-built tables.
#include "foundation/fonts/TrueTypeTables.h"

#include "testsupport/GuardedBytes.h"
#include "testsupport/TrueTypeTestFont.h"

#include <gtest/gtest.h>

using test_fonts::Bytes;
using test_fonts::Put16;
using test_fonts::Put32;

namespace {

bool ReadTableFrom(TrueTypeTable& table, const Bytes& bytes, uint32_t length)
{
    const GuardedBytes block(bytes.data(), bytes.size());
    FontReadStream stream(block.data(), block.size());
    return table.Read(stream, length);
}

Bytes WrittenBy(TrueTypeTable& table, uint32_t& length)
{
    FontWriteStream out;
    length = table.Write(out);
    return Bytes(out.Bytes(), out.Bytes() + out.Size());
}

} // namespace

TEST(TrueTypeTables, HeadNeedsItsFiftyFourBytes)
{
    const Bytes head = test_fonts::TestFont().Head();
    ASSERT_EQ(54u, head.size());
    TrueTypeHeadTable cut;
    EXPECT_FALSE(ReadTableFrom(cut, Bytes(head.begin(), head.begin() + 53), 53));

    Bytes longer = head;
    longer.resize(60, 0xEE);
    TrueTypeHeadTable table;
    GuardedBytes block(longer.data(), longer.size());
    FontReadStream stream(block.data(), block.size());
    ASSERT_TRUE(table.Read(stream, 60));
    EXPECT_EQ(54u, stream.Position());
    EXPECT_EQ(1000, table.unitsPerEm);
    EXPECT_EQ(1, table.indexToLocFormat);

    uint32_t length = 0;
    const Bytes written = WrittenBy(table, length);
    EXPECT_EQ(54u, length);
    ASSERT_EQ(56u, written.size()); // padded to a multiple of 4 with zeros
    EXPECT_EQ(Bytes(head.begin(), head.end()), Bytes(written.begin(), written.begin() + 54));
    EXPECT_EQ(0, written[54] | written[55]);
}

TEST(TrueTypeTables, HheaAndMaxpVersions)
{
    Bytes hhea = test_fonts::TestFont().Hhea();
    TrueTypeHheaTable good;
    EXPECT_TRUE(ReadTableFrom(good, hhea, 36));
    hhea[1] = 2; // version 2.0
    TrueTypeHheaTable wrongVersion;
    EXPECT_FALSE(ReadTableFrom(wrongVersion, hhea, 36));

    Bytes maxp05;
    Put32(maxp05, 0x00005000);
    Put16(maxp05, 77);
    TrueTypeMaxpTable maxp;
    ASSERT_TRUE(ReadTableFrom(maxp, maxp05, 6));
    EXPECT_EQ(77, maxp.numGlyphs);
    uint32_t length = 0;
    const Bytes written = WrittenBy(maxp, length);
    EXPECT_EQ(6u, length);
    EXPECT_EQ(8u, written.size());
    TrueTypeMaxpTable shortMaxp; // version 1.0 needs 32 bytes
    EXPECT_FALSE(ReadTableFrom(shortMaxp, test_fonts::TestFont().Maxp(), 20));
}

TEST(TrueTypeTables, RawTablesPadAndKeepTheirLength)
{
    const Bytes bytes = {1, 2, 3, 4, 5};
    TrueTypeRawTable table(MakeFontTag("prep"));
    EXPECT_EQ(0x70726570u, table.Tag());
    ASSERT_TRUE(ReadTableFrom(table, bytes, 5));
    uint32_t length = 0;
    const Bytes written = WrittenBy(table, length);
    EXPECT_EQ(5u, length);
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 0, 0, 0}), written);
    TrueTypeRawTable past(MakeFontTag("cvt "));
    EXPECT_FALSE(ReadTableFrom(past, bytes, 6));
}

TEST(TrueTypeTables, NameRecordsKeepTheirFirstBytes)
{
    // Record 0: a Macintosh name of 300 bytes; record 1: a Windows name of 600 bytes; record 2 on
    // platform 2, passed over.
    Bytes table;
    Put16(table, 0);
    Put16(table, 3);
    Put16(table, 6 + 3 * 12);
    const uint16_t platforms[] = {1, 3, 2};
    const uint16_t lengths[] = {300, 600, 4};
    const uint16_t ids[] = {1, 4, 4};
    uint16_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        Put16(table, platforms[i]);
        Put16(table, 0);
        Put16(table, 0);
        Put16(table, ids[i]);
        Put16(table, lengths[i]);
        Put16(table, offset);
        offset = uint16_t(offset + lengths[i]);
    }
    for (int i = 0; i < 300; ++i)
        table.push_back(uint8_t('a' + i % 26));
    for (int i = 0; i < 300; ++i)
        Put16(table, 0x0391 + i % 20);
    Put16(table, 'x');
    Put16(table, 'y');
    TrueTypeNameTable name;
    ASSERT_TRUE(ReadTableFrom(name, table, uint32_t(table.size())));
    ASSERT_EQ(3, name.recordCount);
    EXPECT_EQ(258, name.records[0].length);
    EXPECT_EQ(258, name.records[1].length);

    wchar_t text[260];
    ASSERT_TRUE(TrueTypeNameTable::GetName(&name, text, 1));
    EXPECT_EQ(258u, wcslen(text));
    EXPECT_EQ(L'a', text[0]);
    ASSERT_TRUE(TrueTypeNameTable::GetName(&name, text, 4));
    EXPECT_EQ(129u, wcslen(text)); // the 258 bytes kept
    EXPECT_EQ(L'\x0391', text[0]);
    EXPECT_FALSE(TrueTypeNameTable::GetName(&name, text, 6));
    EXPECT_EQ(0, text[0]);
    EXPECT_FALSE(TrueTypeNameTable::GetName(nullptr, text, 1));

    uint32_t length = 0;
    const Bytes written = WrittenBy(name, length);
    EXPECT_EQ(table.size(), length);
    EXPECT_EQ(table, Bytes(written.begin(), written.begin() + long(table.size())));

    // A string past the table's end fails the table.
    Bytes cut(table.begin(), table.end() - 10);
    TrueTypeNameTable damaged;
    EXPECT_FALSE(ReadTableFrom(damaged, cut, uint32_t(cut.size())));
}

TEST(TrueTypeTables, OS2VersionsConsumeTheirSize)
{
    const Bytes v3 = test_fonts::TestFont().Os2();
    ASSERT_EQ(96u, v3.size());
    TrueTypeOS2Table table;
    ASSERT_TRUE(ReadTableFrom(table, v3, 96));
    EXPECT_EQ(900, table.usWinAscent);
    EXPECT_EQ(700, table.sCapHeight);
    uint32_t length = 0;
    EXPECT_EQ(v3, WrittenBy(table, length));
    EXPECT_EQ(96u, length);

    TrueTypeOS2Table cut;
    EXPECT_FALSE(ReadTableFrom(cut, v3, 90));
    Bytes v1(v3.begin(), v3.begin() + 86);
    v1[1] = 1;
    TrueTypeOS2Table version1;
    EXPECT_TRUE(ReadTableFrom(version1, v1, 86));
    EXPECT_EQ(86u, WrittenBy(version1, length).size() - 2);
}

TEST(TrueTypeTables, CoversCharacterOnlyForTheFirstBitOfEachWord)
{
    TrueTypeOS2Table table;
    struct Case {
        wchar_t character;
        uint32_t words[4];
        bool covered;
    } cases[] = {
            {L'A', {1, 0, 0, 0}, true},
            {L'A', {0, 0, 0, 0}, false},
            {L'\x00E9', {2, 0, 0, 0}, false},         // bit 1 set, still false
            {L'\x0400', {1u << 9, 0, 0, 0}, false},   // bit 9 set, still false
            {L'\x2070', {0, 1, 0, 0}, true},          // bit 32
            {L'\xFE20', {0, 0, 1, 0}, true},          // bit 64
            {L'\x1A00', {0, 0, 0, 1}, true},          // bit 96
            {L'\x0800', {~0u, ~0u, ~0u, ~0u}, false}, // in no block
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i)
            table.ulUnicodeRange[i] = c.words[i];
        EXPECT_EQ(c.covered, TrueTypeOS2Table::CoversCharacter(&table, c.character)) << int(c.character);
    }
    EXPECT_FALSE(TrueTypeOS2Table::CoversCharacter(nullptr, L'A'));
}

TEST(TrueTypeTables, MetricsAndLocations)
{
    Bytes hmtx;
    for (uint16_t advance : {500, 600}) {
        Put16(hmtx, advance);
        Put16(hmtx, 10);
    }
    Put16(hmtx, 7);
    TrueTypeHmtxTable metrics(3, 2);
    ASSERT_TRUE(ReadTableFrom(metrics, hmtx, uint32_t(hmtx.size())));
    EXPECT_EQ(600, metrics.metrics[1].advanceWidth);
    EXPECT_EQ(7, metrics.bearings[0]);
    uint32_t length = 0;
    EXPECT_EQ(10u, (WrittenBy(metrics, length), length));
    TrueTypeHmtxTable missingPair(3, 2);
    EXPECT_FALSE(ReadTableFrom(missingPair, Bytes(hmtx.begin(), hmtx.begin() + 6), 6));

    Bytes shortLoca;
    for (uint16_t half : {0, 10, 10, 25})
        Put16(shortLoca, half);
    TrueTypeLocaTable loca(false, 3);
    ASSERT_TRUE(ReadTableFrom(loca, shortLoca, 8));
    EXPECT_EQ(50u, loca.offsets[3]); // doubled
    EXPECT_EQ(shortLoca, WrittenBy(loca, length));
    EXPECT_EQ(8u, length);
    TrueTypeLocaTable tooShort(false, 3);
    EXPECT_FALSE(ReadTableFrom(tooShort, shortLoca, 6));
}
