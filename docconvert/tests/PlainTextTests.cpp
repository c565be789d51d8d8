// The plain-text reader's encodings and line breaks, the plain-text writer's tables and list numbers,
// and the XML writer, each through files as ConvertDocument uses them.
#include "docconvert/PlainText.h"
#include "docconvert/tests/TokenDump.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

using docconvert_tests::DocBuilder;
using docconvert_tests::DumpTokens;

namespace {

using PlainLines = std::vector<std::string>;

class PlainTextFiles : public ScratchFolderTest {
protected:
    PlainLines ReadTokens(const std::string& bytes)
    {
        const std::wstring path = WriteScratchFile(L"in.txt", bytes);
        ConvertedDocument document;
        LNullTaskContext task;
        EXPECT_TRUE(ReadPlainText(path.c_str(), document, &task));
        return DumpTokens(document);
    }
};

} // namespace

TEST_F(PlainTextFiles, ReaderEncodingsAndLineBreaks)
{
    const struct {
        const char* name;
        std::string bytes;
        PlainLines tokens;
    } cases[] = {
            {"mark only", "\xEF\xBB\xBF", {}},
            {"UTF-8 with mark",
             "\xEF\xBB\xBF"
             "caf\xC3\xA9",
             {"Text:caf<00E9>"}},
            {"UTF-8 without mark", "caf\xC3\xA9", {"Text:caf<00E9>"}},
            {"UTF-16 LE, also under the UTF-32 mark", std::string("\xFF\xFE\x00\x00\x41\x00", 6), {}},
            {"UTF-16 LE",
             std::string("\xFF\xFE\x41\x00\x0D\x00\x0A\x00\x42\x00", 10),
             {"Text:A", "LineBreak", "Text:B"}},
            {"UTF-16 BE", std::string("\xFE\xFF\x00\x41\x00\x42", 6), {"Text:AB"}},
            {"not UTF-8: ANSI", "\xC3\x28", {"Text:<00C3>("}},
            {"breaks", "a\r\n\r\nb\r\n", {"Text:a", "LineBreak", "LineBreak", "Text:b"}},
            {"LF CR and lone breaks",
             "a\n\rb\rc\nd",
             {"Text:a", "LineBreak", "Text:b", "LineBreak", "Text:c", "LineBreak", "Text:d"}},
            {"text ends at a zero byte", std::string("ab\0cd", 5), {"Text:ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, ReadTokens(c.bytes)) << c.name;
}

TEST_F(PlainTextFiles, ReaderAppendsAndFailsOnMissingFile)
{
    ConvertedDocument document;
    DocBuilder(document).Text(L"before");
    const std::wstring path = WriteScratchFile(L"in.txt", "after");
    ASSERT_TRUE(ReadPlainText(path.c_str(), document, nullptr));
    EXPECT_EQ((PlainLines{"Text:before", "Text:after"}), DumpTokens(document));
    EXPECT_FALSE(ReadPlainText(PathOf(L"missing.txt").c_str(), document, nullptr));
}

TEST_F(PlainTextFiles, WriterTablesListsAndSkippedHeaders)
{
    ConvertedDocument document;
    DocBuilder b(document);
    b.Int(DocKind::HeaderBegin, 2).Text(L"header").Add(DocKind::HeaderEnd);
    b.Text(L"Intro").Add(DocKind::ParagraphEnd);
    b.Add(DocKind::TableBegin);
    const wchar_t* cells[] = {L"cell1", L"cell2", L"cell3", L"cell4"};
    for (int r = 0; r < 2; ++r) {
        b.Add(DocKind::RowBegin);
        for (int c = 0; c < 2; ++c)
            b.Add(DocKind::CellBegin).Text(cells[r * 2 + c]).Add(DocKind::ParagraphEnd).Add(DocKind::CellEnd);
        b.Add(DocKind::RowEnd);
    }
    b.Add(DocKind::TableEnd);
    // A decimal level 0 and a "%1.%2" level 1: 1, 2, 2.1, 2.2, 3; then a bullet list.
    b.Add(DocKind::ListBegin).Level(0, kListDecimal).Level(1, kListDecimal, L"%1.%2");
    b.Int(DocKind::ListLevel, 0).Add(DocKind::ListItem).Text(L"one");
    b.Add(DocKind::ListItem).Text(L"two");
    b.Int(DocKind::ListLevel, 1).Add(DocKind::ListItem).Text(L"two.one");
    b.Add(DocKind::ListItem).Text(L"two.two");
    b.Int(DocKind::ListLevel, 0).Add(DocKind::ListItem).Text(L"three");
    b.Add(DocKind::ListEnd);
    b.Add(DocKind::ListBegin).Int(DocKind::ListLevel, 300).Add(DocKind::ListItem).Text(L"deep");
    b.Add(DocKind::ListEnd);
    b.Add(DocKind::ListBegin).Level(0, kListUpperRoman).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"i").Add(DocKind::ListItem).Text(L"ii").Add(DocKind::ListEnd);

    const std::wstring path = PathOf(L"out.txt");
    ASSERT_TRUE(WritePlainText(path.c_str(), document, nullptr));
    const std::string expected = "\xEF\xBB\xBF"
                                 "Intro\r\n"
                                 "\r\ncell1\tcell2\t\r\n\r\ncell3\tcell4\t\r\n\r\n"
                                 "\r\n1. one\r\n2. two\r\n     2.1 two.one\r\n     2.2 two.two\r\n3. three"
                                 "\r\n" +
                                 std::string(255 * 5, ' ') +
                                 "* deep"
                                 "\r\nI. i\r\nII. ii";
    EXPECT_EQ(expected, ReadWholeFile(path));
}

TEST_F(PlainTextFiles, WritersKeepTheOldFileWhenStoppedOrUnwritable)
{
    ConvertedDocument document;
    DocBuilder(document).Text(L"new");
    const std::wstring path = WriteScratchFile(L"out.txt", "old");
    StoppedContext stopped;
    EXPECT_FALSE(WritePlainText(path.c_str(), document, &stopped));
    EXPECT_FALSE(WriteContentXml(path.c_str(), document, &stopped));
    EXPECT_EQ("old", ReadWholeFile(path));
    EXPECT_FALSE(WritePlainText(PathOf(L"no folder\\out.txt").c_str(), document, nullptr));
    EXPECT_FALSE(WriteContentXml(PathOf(L"no folder\\out.xml").c_str(), document, nullptr));
}

TEST_F(PlainTextFiles, ContentXmlParagraphsAndEscapes)
{
    ConvertedDocument document;
    DocBuilder b(document);
    b.Text(L"Tom & \"Jerry\" <3").Add(DocKind::ParagraphEnd);
    b.Add(DocKind::LineBreak);
    b.Add(DocKind::ListBegin).Add(DocKind::ListItem).Text(L"a").Add(DocKind::ListItem).Text(L"b");
    b.Add(DocKind::ListEnd).Int(DocKind::FooterBegin, 2).Text(L"footer").Add(DocKind::FooterEnd).Text(L"open");
    const std::wstring path = PathOf(L"out.xml");
    ASSERT_TRUE(WriteContentXml(path.c_str(), document, nullptr));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Content>\n"
              "<p>Tom &amp; &quot;Jerry&quot; &lt;3</p><p></p><p>a</p><p>b</p><p>open</p></Content>",
              ReadWholeFile(path));
}
