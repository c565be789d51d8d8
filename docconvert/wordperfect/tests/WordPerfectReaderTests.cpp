// The WordPerfect reader on hand-built document streams inside compound files: headers that are
// refused, the WordPerfect 6, 5 and 4.2 walks, and extended characters through the character-set table.
#include "docconvert/compound/tests/CompoundFixture.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/wordperfect/WordPerfectReader.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>

namespace {

using WpTokens = std::vector<std::string>;

// The 16-byte prefix header of a WordPerfect file, the document area right after it.
std::string WpHeader(uint8_t fileType, uint8_t major, uint16_t encryption)
{
    std::string h("\xFFWPC", 4);
    h += std::string("\x10\0\0\0", 4); // document start 16
    h += char(1);                      // product
    h += char(fileType);
    h += char(major);
    h += char(0);
    h += char(encryption & 0xFF);
    h += char(encryption >> 8);
    h += std::string(2, '\0');
    return h;
}

class WordPerfectFiles : public ScratchFolderTest {
protected:
    void TearDown() override
    {
        SetWordPerfectCharsetPathForTesting(nullptr);
        ScratchFolderTest::TearDown();
    }

    WpTokens Read(const std::string& stream, bool* ok)
    {
        const compound_fixture::Built built =
                compound_fixture::Build(compound_fixture::Streams({{"PerfectOffice_MAIN", stream}, {"Other", "x"}}));
        const std::wstring path = WriteScratchFile(L"doc.wpd", built.bytes);
        ConvertedDocument document;
        *ok = ReadWordPerfectDocument(path.c_str(), document);
        return docconvert_tests::DumpTokens(document);
    }
};

} // namespace

TEST_F(WordPerfectFiles, HeadersThatAreRefused)
{
    const std::string area = "ab";
    const struct {
        const char* name;
        std::string stream;
    } cases[] = {
            {"file type 0x0B", WpHeader(0x0B, 2, 0) + area},
            {"encryption 1", WpHeader(0x0A, 2, 1) + area},
            {"encrypted signature", std::string("\xFE\xFF\x61\x61", 4) + std::string(12, '\0') + area},
            {"document start beyond the stream", WpHeader(0x0A, 2, 0)},
            {"no code of any version", "plain letters only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        EXPECT_EQ(WpTokens{}, Read(c.stream, &ok));
        EXPECT_FALSE(ok);
    }
    // The same stream bytes outside a compound file.
    const std::wstring plain = WriteScratchFile(L"plain.wpd", WpHeader(0x0A, 2, 0) + area);
    ConvertedDocument document;
    EXPECT_FALSE(ReadWordPerfectDocument(plain.c_str(), document));
    EXPECT_EQ(nullptr, document.tokens);
}

TEST_F(WordPerfectFiles, DocumentAreasOfEachVersion)
{
    const std::string wp6 = WpHeader(0x0A, 2, 0);
    const std::string wp5 = WpHeader(0x0A, 0, 0);
    const struct {
        const char* name;
        std::string stream;
        WpTokens tokens;
    } cases[] = {
            // A hard return: 0xD0, subfunction 4, length 8 (the four bytes read count), four more bytes.
            {"hard return",
             wp6 + "ab" + std::string("\xD0\x04\x08\x00\x00\x00\x08\xD0", 8) + "c",
             {"Text:ab", "LineBreak", "Text:c"}},
            {"soft return sub 1 and tab function 0xDF",
             wp6 + "x" + std::string("\xD0\x01\x04\x00", 4) + "y" + std::string("\xDF\x00\x04\x00", 4) + "z",
             {"Text:x", "LineBreak", "Text:y", "Tab", "Text:z"}},
            {"0x0F is e acute, 0x80 a blank, 0x83 a hyphen, 0x90 nothing",
             wp6 + "\x0F\x80\x83\x90!",
             {"Text:<00E9> -!"}},
            {"0xCC ends a line, 0xB3 goes the WordPerfect 5 way (dropped)",
             wp6 + "a\xCC"
                   "b\xB3",
             {"Text:a", "LineBreak", "Text:b"}},
            {"fixed function 0xF1 skipped whole",
             wp6 + "a" + std::string("\xF1\x01\x02\x03\xF1", 5) + "b",
             {"Text:ab"}},
            {"0xFF runs to the next 0xFF",
             wp6 + "a\xFF"
                   "hidden\xFF"
                   "b",
             {"Text:ab"}},
            {"function past the end keeps what was read",
             wp6 + "kept" + std::string("\xD1\x00\x40\x00\x00", 5),
             {"Text:kept"}},
            {"WordPerfect 5: 0x0A ends a line, 0xC3 skipped, 0xDC 1 ends a line",
             wp5 +
                     "a\x0A"
                     "b" +
                     std::string("\xC3\x01\xC3", 3) + "c" + std::string("\xDC\x01\x00\x00", 4) + "d",
             {"Text:a", "LineBreak", "Text:bc", "LineBreak", "Text:d"}},
            {"WordPerfect 4.2: tab, line end, a six-byte code",
             std::string("ab\x09"
                         "c\x0D") +
                     std::string("\xC0\x01\x02\x03\x04\xC0", 6) + "d",
             {"Text:ab", "Tab", "Text:c", "LineBreak", "Text:d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(c.tokens, Read(c.stream, &ok));
        EXPECT_TRUE(ok);
    }
}

TEST_F(WordPerfectFiles, ExtendedCharactersThroughTheTable)
{
    const std::string euro = WpHeader(0x0A, 2, 0) + std::string("\xF0\x19\x04\xF0", 4) + "|" +
                             std::string("\xF0\x05\x04\xF0", 4) + std::string("\xF0\x07\x04\xF0", 4);
    const std::wstring table = WriteScratchFile(L"table.enc", "; comment 4,5,167\r\n"
                                                              "  4 ,25, 8364  \n\r"
                                                              "4,5,?167\r"
                                                              "\n"
                                                              "4,7,191 trailing words\n");
    SetWordPerfectCharsetPathForTesting(table.c_str());
    bool ok = false;
    EXPECT_EQ(WpTokens{"Text:<20AC>|?<00BF>"}, Read(euro, &ok));
    EXPECT_TRUE(ok);

    SetWordPerfectCharsetPathForTesting(PathOf(L"missing.enc").c_str());
    EXPECT_EQ(WpTokens{"Text:?|??"}, Read(euro, &ok));
}

TEST_F(WordPerfectFiles, InstalledTableMapsTheTypographicSet)
{
    // The test data folder is docconvert/tests/data; the table lies beside the reader.
    const std::wstring path = TestDataPath(L"..\\..\\wordperfect\\data\\wpdcharset6.enc");
    if (path.empty())
        GTEST_SKIP() << "QUORVEL_TEST_DATA is not set";
    SetWordPerfectCharsetPathForTesting(path.c_str());
    bool ok = false;
    // Set 4: 72 the euro sign, 22 the copyright sign; set 1: 41 e acute.
    EXPECT_EQ(WpTokens{"Text:<20AC><00A9><00E9>"},
              Read(WpHeader(0x0A, 2, 0) + std::string("\xF0\x48\x04\xF0\xF0\x16\x04\xF0\xF0\x29\x01\xF0", 12), &ok));
}

TEST_F(WordPerfectFiles, TableFoundBesideTheProgram)
{
    // No path set for testing: the reader takes doc\wpdcharset6.enc from the test program's folder, where
    // the build puts it as it does beside quorvel.exe.
    SetWordPerfectCharsetPathForTesting(nullptr);
    bool ok = false;
    EXPECT_EQ(WpTokens{"Text:<20AC>"}, Read(WpHeader(0x0A, 2, 0) + std::string("\xF0\x48\x04\xF0", 4), &ok));
    EXPECT_TRUE(ok);
}

TEST(WordPerfectText, TrimBlanksOnlyRemovesSpaces)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}};
    for (const auto& c : cases) {
        char buffer[32];
        strcpy(buffer, c.in);
        TrimBlanksA(buffer);
        EXPECT_STREQ(c.out, buffer) << c.in;
    }
}
