// TrueType font files: the directory and its checks, glyph marking through composites, the subset file and
// its checksums, collections and the family name.
#include "foundation/fonts/TrueTypeFont.h"

#include "testsupport/GuardedBytes.h"
#include "testsupport/TrueTypeTestFont.h"

#include <gtest/gtest.h>

#include <memory>

using test_fonts::Bytes;
using test_fonts::Put16;
using test_fonts::Put32;
using test_fonts::TestFont;

namespace {

bool OpenBytes(TrueTypeFont& font, const Bytes& bytes)
{
    const GuardedBytes block(bytes.data(), bytes.size());
    return OpenFontFromMemory(font, block.data(), block.size());
}

uint32_t WordSum(const uint8_t* bytes, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= size; i += 4)
        sum += test_fonts::BigEndianWord(bytes + i);
    return sum;
}

} // namespace

TEST(TrueTypeFont, ReadsEveryTableOfAFont)
{
    const TestFont built = test_fonts::MakeTestFont(12);
    TrueTypeFont font;
    ASSERT_TRUE(OpenBytes(font, built.Build()));
    EXPECT_EQ(10u, font.directoryCount);
    ASSERT_TRUE(font.os2 && font.cmap && font.glyf && font.head && font.hhea && font.hmtx && font.loca && font.maxp &&
                font.name && font.post);
    EXPECT_EQ(12, font.maxp->numGlyphs);
    EXPECT_EQ(13u, font.loca->count);
    EXPECT_EQ(12u, font.GlyphUsageCount());
    uint32_t length = 0;
    EXPECT_NE(0u, font.FindTable(MakeFontTag("glyf"), length));
    EXPECT_EQ(font.glyf->Length(), length);
    EXPECT_EQ(0u, font.FindTable(MakeFontTag("kern"), length));
    EXPECT_EQ(0u, length);
    // Metrics per 1000 units: win ascent 900, descent 250; the advance of glyph 3 is 503.
    EXPECT_DOUBLE_EQ(900, font.Ascent());
    EXPECT_DOUBLE_EQ(-250, font.Descent());
    EXPECT_DOUBLE_EQ(0, font.LineGap()); // 90 + 800 + 200 - 1150 is below 0
    EXPECT_DOUBLE_EQ(503, font.GlyphAdvance(3));
    EXPECT_DOUBLE_EQ(511, font.GlyphAdvance(5000)); // past the pairs: the last advance
}

TEST(TrueTypeFont, ReadTableDispatchNeedsTheTablesBefore)
{
    const TestFont built = test_fonts::MakeTestFont(4);
    const Bytes loca = built.LocaGlyf().first;
    const Bytes hmtx = built.Hmtx();
    TrueTypeFont font;
    FontReadStream locaStream(loca.data(), loca.size());
    EXPECT_TRUE(font.ReadTable(MakeFontTag("loca"), locaStream, uint32_t(loca.size())));
    EXPECT_EQ(nullptr, font.loca);
    FontReadStream hmtxStream(hmtx.data(), hmtx.size());
    EXPECT_FALSE(font.ReadTable(MakeFontTag("hmtx"), hmtxStream, uint32_t(hmtx.size())));
    EXPECT_EQ(nullptr, font.hmtx);
    FontReadStream other(hmtx.data(), hmtx.size());
    EXPECT_TRUE(font.ReadTable(MakeFontTag("kern"), other, 4));
}

TEST(TrueTypeFont, RefusesDamagedFontsWhole)
{
    TestFont base = test_fonts::MakeTestFont(6);
    const Bytes good = base.Build();

    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in the directory", Bytes(good.begin(), good.begin() + 40)});
    cases.push_back({"cut in the tables", Bytes(good.begin(), good.end() - 30)});
    Bytes pastEnd = good;
    Put32(pastEnd, 0); // grow, then point the first entry's length past the end
    pastEnd[12 + 12] = 0x7F;
    cases.push_back({"a table past the end", pastEnd});
    Bytes noTables = good;
    noTables[4] = noTables[5] = 0;
    cases.push_back({"no tables", noTables});
    {
        TestFont f = base;
        f.numberOfHMetrics = 9; // more pairs than glyphs
        cases.push_back({"numberOfHMetrics above numGlyphs", f.Build()});
    }
    {
        TestFont f = base;
        Bytes hhea = f.Hhea();
        hhea[34] = hhea[35] = 0;
        f.replaced.push_back({"hhea", hhea});
        cases.push_back({"numberOfHMetrics 0", f.Build()});
    }
    {
        TestFont f = base;
        Bytes loca = f.LocaGlyf().first;
        loca[8 + 3] = 0xF0; // glyph 2 starts after glyph 3
        f.replaced.push_back({"loca", loca});
        cases.push_back({"loca falling", f.Build()});
    }
    {
        TestFont f = base;
        Bytes loca = f.LocaGlyf().first;
        loca[loca.size() - 2] = 0x7F; // the last glyph ends past glyf
        f.replaced.push_back({"loca", loca});
        cases.push_back({"loca past glyf", f.Build()});
    }
    for (const Case& c : cases) {
        TrueTypeFont font;
        EXPECT_FALSE(OpenBytes(font, c.bytes)) << c.what;
    }
    // Every prefix of the file: no fault, and no success before the whole file is there.
    for (size_t n = 0; n + 4 < good.size(); n += 7) {
        TrueTypeFont font;
        EXPECT_FALSE(OpenBytes(font, Bytes(good.begin(), good.begin() + long(n)))) << n;
    }
}

TEST(TrueTypeFont, MarkingFollowsCompositesWithinLimits)
{
    TestFont built = test_fonts::MakeTestFont(12);
    built.glyphs[5] = test_fonts::CompositeGlyph({7, 9});
    built.glyphs[8] = test_fonts::CompositeGlyph({8}); // contains itself
    // 10 -> 11 -> 10: a loop of two.
    built.glyphs[10] = test_fonts::CompositeGlyph({11});
    built.glyphs[11] = test_fonts::CompositeGlyph({10, 400}); // and a component past the glyph count
    TrueTypeFont font;
    ASSERT_TRUE(OpenBytes(font, built.Build()));

    EXPECT_FALSE(font.MarkGlyphUsed(5, 'A'));
    EXPECT_TRUE(font.IsGlyphUsed(5) && font.IsGlyphUsed(7) && font.IsGlyphUsed(9));
    EXPECT_EQ('A', font.GlyphUnicode(5));
    EXPECT_EQ(0, font.GlyphUnicode(7));
    EXPECT_TRUE(font.MarkGlyphUsed(7, 'B')); // marked before: takes its own character now
    EXPECT_EQ('B', font.GlyphUnicode(7));
    EXPECT_TRUE(font.MarkGlyphUsed(7, 'C'));
    EXPECT_EQ('B', font.GlyphUnicode(7));
    EXPECT_EQ(3u, font.UsedCount());

    EXPECT_FALSE(font.MarkGlyphUsed(8, 0));
    EXPECT_FALSE(font.MarkGlyphUsed(10, 0));
    EXPECT_TRUE(font.IsGlyphUsed(11));
    EXPECT_FALSE(font.MarkGlyphUsed(12, 0));
    EXPECT_EQ(6u, font.UsedCount());

    // A chain of 100 composites, each of the next: marking stops 16 levels down.
    TestFont deep = test_fonts::MakeTestFont(102);
    for (uint16_t i = 1; i <= 100; ++i)
        deep.glyphs[i] = test_fonts::CompositeGlyph({uint16_t(i + 1)});
    TrueTypeFont chain;
    ASSERT_TRUE(OpenBytes(chain, deep.Build()));
    chain.MarkGlyphUsed(1, 'x');
    EXPECT_EQ(17u, chain.UsedCount());
    EXPECT_TRUE(chain.IsGlyphUsed(17));
    EXPECT_FALSE(chain.IsGlyphUsed(18));
}

TEST(TrueTypeFont, SubsetKeepsGlyphIdsAndOnlyUsedOutlines)
{
    TestFont built = test_fonts::MakeTestFont(1000);
    built.longLoca = false;
    TrueTypeFont font;
    ASSERT_TRUE(OpenBytes(font, built.Build()));
    for (uint32_t glyph : {3u, 500u, 999u})
        font.MarkGlyphUsed(glyph, uint16_t(glyph));
    FontWriteStream out;
    ASSERT_TRUE(font.WriteSubset(out));

    // Offset table of 10 tables: searchRange 128, entrySelector 3, rangeShift 32.
    const uint8_t* bytes = out.Bytes();
    EXPECT_EQ(10, BigEndian16(bytes + 4));
    EXPECT_EQ(128, BigEndian16(bytes + 6));
    EXPECT_EQ(3, BigEndian16(bytes + 8));
    EXPECT_EQ(32, BigEndian16(bytes + 10));
    // Every word of the file, checkSumAdjustment included, sums to the magic number.
    EXPECT_EQ(0xB1B0AFBAu, WordSum(bytes, out.Size()));

    TrueTypeFont subset;
    ASSERT_TRUE(OpenFontFromMemory(subset, bytes, out.Size()));
    ASSERT_EQ(1001u, subset.loca->count);
    const uint32_t* offsets = subset.loca->offsets;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < 1000; ++i) {
        const bool used = i == 3 || i == 500 || i == 999;
        EXPECT_EQ(used, offsets[i + 1] > offsets[i]) << i;
        if (used) {
            EXPECT_EQ(0, std::memcmp(subset.glyf->Bytes() + offsets[i], font.glyf->Bytes() + font.loca->offsets[i],
                                     offsets[i + 1] - offsets[i]));
        }
        kept += offsets[i + 1] - offsets[i];
    }
    EXPECT_EQ(subset.glyf->Length(), offsets[1000]);
    EXPECT_EQ(kept, offsets[1000]);
    // Each directory checksum is that of its table.
    for (uint32_t i = 0; i < subset.directoryCount; ++i) {
        const TrueTypeTableEntry& entry = subset.directory[i];
        Bytes table(bytes + entry.offset, bytes + entry.offset + ((entry.length + 3) & ~3u));
        if (entry.tag == MakeFontTag("head"))
            table[8] = table[9] = table[10] = table[11] = 0;
        EXPECT_EQ(entry.checkSum, WordSum(table.data(), table.size())) << i;
    }

    // A missing required table writes nothing; a failing write fails.
    TestFont withoutPost = test_fonts::MakeTestFont(4);
    withoutPost.dropped.push_back("post");
    TrueTypeFont partial;
    ASSERT_TRUE(OpenBytes(partial, withoutPost.Build()));
    FontWriteStream none;
    EXPECT_FALSE(partial.WriteSubset(none));
    EXPECT_EQ(0u, none.Size());
    FontWriteStream limited;
    limited.SetWriteLimitForTesting(300);
    EXPECT_FALSE(font.WriteSubset(limited));
}

TEST(TrueTypeFont, CollectionsAndFamilyNames)
{
    TestFont built = test_fonts::MakeTestFont(4);
    built.family = u"Collected Face";
    built.macStyle = 3;
    const Bytes face = built.Build();
    // A version 2.0 collection whose one face follows its 28-byte header (with the DSIG values); table
    // offsets count from the file's start, so the face's tables move by 28.
    Bytes collection;
    Put32(collection, MakeFontTag("ttcf"));
    Put32(collection, 0x00020000);
    Put32(collection, 1);
    Put32(collection, 28);
    Put32(collection, 0);
    Put32(collection, 0);
    Put32(collection, 0);
    Bytes moved = face;
    const uint16_t tables = BigEndian16(moved.data() + 4);
    for (uint16_t i = 0; i < tables; ++i) {
        uint8_t* field = moved.data() + 12 + 16 * i + 8;
        const uint32_t offset = BigEndian32(field) + 28;
        field[0] = uint8_t(offset >> 24);
        field[1] = uint8_t(offset >> 16);
        field[2] = uint8_t(offset >> 8);
        field[3] = uint8_t(offset);
    }
    Bytes file = collection;
    file.insert(file.end(), moved.begin(), moved.end());

    TrueTypeFont font;
    ASSERT_TRUE(OpenBytes(font, file));
    EXPECT_EQ(4, font.maxp->numGlyphs);

    wchar_t family[260];
    bool bold = false, italic = false;
    const GuardedBytes block(file.data(), file.size());
    ASSERT_TRUE(GetFontFamilyAndStyle(block.data(), block.size(), family, bold, italic));
    EXPECT_STREQ(L"Collected Face", family);
    EXPECT_TRUE(bold && italic);

    // A version 3 collection is refused; a plain file is read from its start.
    Bytes badVersion = file;
    badVersion[5] = 3;
    TrueTypeFont refused;
    EXPECT_FALSE(OpenBytes(refused, badVersion));
    ASSERT_TRUE(GetFontFamilyAndStyle(face.data(), face.size(), family, bold, italic));
    EXPECT_STREQ(L"Collected Face", family);
}
