// The RTF reader through its token dump: destinations, formatting runs, colours, code pages and
// Unicode escapes, binary data, tables, lists, styles, and damaged input.
#include "docconvert/RtfReader.h"
#include "docconvert/tests/TokenDump.h"
#include "testsupport/ScratchFolder.h"
#include "text/styled/Rtf.h"

#include <gtest/gtest.h>

using docconvert_tests::RtfTokens;

namespace {

using ReaderLines = std::vector<std::string>;

const char kThreeColours[] = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

} // namespace

TEST(RtfReader, TokensOfSmallDocuments)
{
    const struct {
        const char* name;
        std::string rtf;
        ReaderLines tokens;
    } cases[] = {
            {"hello", "{\\rtf1\\ansi\\deff0 Hello\\par}", {"LeftIndent:0", "Text:Hello", "ParagraphEnd", "AlignLeft"}},
            {"starred destination skipped, unknown group kept",
             "{\\rtf1{\\*\\generator x;}{\\foo text}}",
             {"LeftIndent:0", "Text:text"}},
            {"tab ends the control word",
             "{\\rtf1 A\\tab B\\par}",
             {"LeftIndent:0", "Text:A", "Tab", "LeftIndent:0", "Text:B", "ParagraphEnd", "AlignLeft"}},
            {"bold run",
             "{\\rtf1{\\b bold} plain}",
             {"LeftIndent:0", "BoldOn", "Text:bold", "BoldOff", "LeftIndent:0", "Text: plain"}},
            {"colour index 0 and 2",
             std::string("{\\rtf1") + kThreeColours + "\\cf2 blue\\cf0 auto}",
             {"LeftIndent:0", "TextColorOn:0000ff", "Text:blue", "TextColorOff", "LeftIndent:0", "TextColorOff",
              "Text:auto", "TextColorOff"}},
            {"colour index without entry",
             std::string("{\\rtf1") + kThreeColours + "\\cf7 x}",
             {"LeftIndent:0", "Text:x", "TextColorOff"}},
            {"unicode escape drops its fallback",
             "{\\rtf1\\uc1\\u8364?\\u-255?}",
             {"LeftIndent:0", "Text:<20AC><FF01>"}},
            {"hex in a Western font",
             "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 caf\\'e9}",
             {"LeftIndent:0", "FontOn:Arial", "Text:caf<00E9>"}},
            {"double-byte code page",
             "{\\rtf1{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'82\\'a0}",
             {"LeftIndent:0", "FontOn:MS Mincho", "Text:<3042>"}},
            {"binary data with a zero byte",
             std::string("{\\rtf1{\\pict\\bin4 \0}{}", 22) + "} after}",
             {"LeftIndent:0", "Text: after"}},
            {"page break", "{\\rtf1 a\\page b}", {"LeftIndent:0", "Text:a", "PageBreak", "LeftIndent:0", "Text:b"}},
            {"alignment and indent",
             "{\\rtf1\\pard\\qc\\li720 mid\\par}",
             {"LeftIndent:36", "AlignCenter", "Text:mid", "ParagraphEnd", "AlignCenter"}},
            {"style based on a sized style",
             "{\\rtf1{\\stylesheet{\\s1\\fs28 Big;}{\\s2\\sbasedon1\\b Bold big;}}"
             "\\s2 x}",
             {"LeftIndent:0", "BoldOn", "FontSizeOn:28", "Text:x", "BoldOff"}},
            {"more closing braces than opening", "{\\rtf1 a}}}", {"LeftIndent:0", "Text:a"}},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(c.tokens, RtfTokens(c.rtf, &ok)) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
    // For ".html" output every second paragraph end in a row adds a line break.
    EXPECT_EQ((ReaderLines{"LeftIndent:0", "Text:a", "ParagraphEnd", "AlignLeft", "ParagraphEnd", "LineBreak",
                           "AlignLeft"}),
              RtfTokens("{\\rtf1 a\\par\\par}", nullptr, L".html"));
}

TEST(RtfReader, DamagedInputFailsOrStaysBounded)
{
    const struct {
        const char* name;
        std::string rtf;
        bool ok;
    } cases[] = {
            {"trailing backslash", "{\\rtf1 a\\", false},
            {"binary count past the end", "{\\rtf1{\\pict\\bin999999 ab", true},
            {"very long control word", "{\\rtf1\\" + std::string(400, 'a') + " x}", true},
            {"huge parameter", "{\\rtf1\\fs99999999999999999999 x\\u99999999999 y}", true},
            {"unterminated hex", "{\\rtf1\\'4", true},
            {"too deep", std::string(kMaxRtfGroupDepth + 1, '{'), false},
            {"as deep as allowed", std::string(kMaxRtfGroupDepth, '{') + "x", true},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        RtfTokens(c.rtf, &ok);
        EXPECT_EQ(c.ok, ok) << c.name;
    }
}

TEST(RtfReader, TablesCloseOnLastRowOrOnTextAfterThem)
{
    const std::string row = "\\trowd\\clcbpat1\\cellx1000\\cellx2000\\intbl a\\cell b\\cell";
    const ReaderLines twoRows = {"TableBegin",   "RowBegin",     "CellBegin", "ShadingOn:ff0000", "AlignLeft",
                                 "LeftIndent:0", "Text:a",       "CellEnd",   "ShadingOff",       "CellBegin",
                                 "AlignLeft",    "LeftIndent:0", "Text:b",    "CellEnd",          "RowEnd"};
    ReaderLines lastRow = twoRows;
    lastRow.push_back("TableEnd");
    EXPECT_EQ(lastRow, RtfTokens(std::string("{\\rtf1") + kThreeColours + row + "\\lastrow\\row}"));

    ReaderLines textAfter = twoRows;
    // \pard asks for the alignment again.
    textAfter.insert(textAfter.end(), {"TableEnd", "LeftIndent:0", "AlignLeft", "Text:after"});
    EXPECT_EQ(textAfter, RtfTokens(std::string("{\\rtf1") + kThreeColours + row + "\\row\\pard after}"));
}

TEST(RtfReader, ListItemsGetLevelDefinitionsFromTheirNumbers)
{
    const ReaderLines tokens = RtfTokens("{\\rtf1{\\listtext 1.\\tab}\\li360 one\\par{\\listtext 2.\\tab}two\\par"
                                         "\\pard after\\par}");
    // The number text's run opens and closes around nothing; the definition goes in front of the item.
    const ReaderLines expected = {"ListBegin",     "ListLevelDefinition:0/8",
                                  "ListLevel:0",   "ListItem",
                                  "LeftIndent:0",  "HighlightOff",
                                  "TextColorOff",  "LeftIndent:18",
                                  "Text:one",      "ParagraphEnd",
                                  "AlignLeft",     "ListLevelDefinition:0/8",
                                  "ListLevel:0",   "ListItem",
                                  "LeftIndent:18", "HighlightOff",
                                  "TextColorOff",  "LeftIndent:18",
                                  "Text:two",      "ParagraphEnd",
                                  "AlignLeft",     "ListEnd",
                                  "LeftIndent:0",  "AlignLeft",
                                  "Text:after",    "ParagraphEnd",
                                  "AlignLeft"};
    EXPECT_EQ(expected, tokens);
}

class RtfReaderFiles : public ScratchFolderTest {};

TEST_F(RtfReaderFiles, ReadsToTheFileLengthAndReplacesTheDocument)
{
    const std::wstring path = WriteScratchFile(L"in.rtf", std::string("{\\rtf1 a\0b}", 11));
    ConvertedDocument document;
    docconvert_tests::DocBuilder(document).Text(L"old");
    ASSERT_TRUE(ReadRtfDocument(document, path.c_str(), L".txt", nullptr));
    EXPECT_EQ((ReaderLines{"LeftIndent:0", "Text:a<0000>b"}).size(), docconvert_tests::DumpTokens(document).size());
    EXPECT_FALSE(ReadRtfDocument(document, PathOf(L"missing.rtf").c_str(), L".txt", nullptr));
}
