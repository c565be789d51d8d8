// The .odt writer: paragraphs and spans under numbered automatic styles, blanks, escaping, lists that
// continue an earlier one, tables, pictures, and the package with its stored mimetype first.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/odt/OdtWriter.h"
#include "docconvert/package/ZipPackage.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/tests/ZipComponentTest.h"
#include "foundation/markup/LXmlNode.h"

#include <gtest/gtest.h>

using docconvert_tests::DocBuilder;

namespace {

class OdtWriting : public ZipComponentTest {
protected:
    // Writes the document, unpacks it and returns content.xml's office:text.
    std::string WriteText(const ConvertedDocument& document)
    {
        const std::wstring output = PathOf(L"out.odt");
        EXPECT_TRUE(WriteOdtDocument(output.c_str(), document, nullptr));
        const std::wstring folder = PathOf(L"unpacked");
        CreateDirectoryW(folder.c_str(), nullptr);
        EXPECT_EQ(0, UnpackPackage(output.c_str(), folder.c_str(), nullptr));
        m_content = ReadWholeFile(folder + L"\\content.xml");
        const size_t from = m_content.find("<office:text>\n");
        const size_t to = m_content.find("</office:text>");
        return from == std::string::npos || to == std::string::npos ? m_content
                                                                    : m_content.substr(from + 14, to - from - 14);
    }

    // content.xml of the last WriteText parses without an error.
    void ExpectWellFormedContent()
    {
        wchar_t error[260] = {};
        LXmlNode root;
        EXPECT_EQ(0, root.LoadFromFile(PathOf(L"unpacked\\content.xml").c_str(), error));
        EXPECT_STREQ(L"", error);
    }

    std::string m_content;
};

} // namespace

TEST_F(OdtWriting, TextUnderParagraphAndSpanStyles)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Add(DocKind::ParagraphEnd) // before the first text: nothing
            .Text(L"Hello")
            .Add(DocKind::BoldOn)
            .Text(L" a   b c")
            .Add(DocKind::BoldOff)
            .Add(DocKind::ParagraphEnd)
            .Text(L"\t\tx<&\u00C2\u00BB\u00C4\u00E2\u00A2\x03\x15\x0B")
            .Add(DocKind::ParagraphEnd);
    const std::string text = WriteText(document);
    EXPECT_EQ("<text:p text:style-name=\"P1\">\nHello<text:span text:style-name=\"T1\"> a<text:s text:c=\"3\"/>b c"
              "</text:span></text:p>\n"
              "<text:p text:style-name=\"P2\">\n<text:tab /><text:tab />x&lt;&amp;\u00C2\u00BB\u00C4\u00E2\u00A2\n"
              "</text:p>\n",
              text);
    const size_t p1 = m_content.find("<style:style style:name=\"P1\" style:family=\"paragraph\" "
                                     "style:parent-style-name=\"Standard\">");
    ASSERT_NE(std::string::npos, p1) << m_content;
    const std::string style = m_content.substr(p1, m_content.find("</style:style>", p1) - p1);
    for (const char* attribute :
         {"fo:line-height=\"100%\"", "fo:text-align=\"start\"", "fo:font-size=\"12.00pt\"", "fo:color=\"#000000\""})
        EXPECT_NE(std::string::npos, style.find(attribute)) << attribute;
    EXPECT_NE(std::string::npos, m_content.find("<style:style style:name=\"T1\" style:family=\"text\" >"));
    const size_t t1 = m_content.find("style:name=\"T1\"");
    EXPECT_NE(std::string::npos, m_content.find("fo:font-weight=\"bold\"", t1));
    EXPECT_NE(std::string::npos, m_content.find("style:name=\"PageBreak\""));
}

TEST_F(OdtWriting, ListContinuedFromAnEarlierOne)
{
    ConvertedDocument document;
    DocBuilder builder(document);
    builder.Add(DocKind::ListBegin).Level(0, kListDecimal, L"%1.", 1).Int(DocKind::ListLevel, 0);
    for (const wchar_t* item : {L"one", L"two", L"three"})
        builder.Add(DocKind::ListItem).Text(item);
    builder.Add(DocKind::ListEnd).Text(L"between").Add(DocKind::ParagraphEnd);
    builder.Add(DocKind::ListBegin).Level(0, kListDecimal, L"%1.", 4).Int(DocKind::ListLevel, 0);
    builder.Add(DocKind::ListItem).Text(L"four").Add(DocKind::ListEnd);
    const std::string text = WriteText(document);
    EXPECT_NE(std::string::npos, text.find("<text:list xml:id=\"list0\" text:style-name=\"L0\">")) << text;
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(std::string::npos, text.find("<text:list-item text:start-value=\"" + std::to_string(n) + "\">"));
    EXPECT_NE(std::string::npos, text.find("<text:list xml:id=\"list1\" text:continue-list=\"list0\" "
                                           "text:continue-numbering=\"true\" text:style-name=\"L0\">"));
    EXPECT_NE(std::string::npos, text.find("<text:list-item text:start-value=\"4\">"));
    EXPECT_NE(std::string::npos, m_content.find("<text:list-level-style-number text:level=\"1\" style:num-suffix=\".\" "
                                                "style:num-format=\"1\">"));
}

TEST_F(OdtWriting, TablesAndPictures)
{
    ConvertedDocument document;
    DocBuilder builder(document);
    builder.Text(L"before");
    builder.Add(DocKind::TableBegin);
    for (int row = 0; row < 2; ++row) {
        builder.Add(DocKind::RowBegin);
        for (int cell = 0; cell < 3; ++cell) {
            builder.Add(DocKind::CellBegin);
            if (row == 0 && cell == 0)
                builder.Text(L"filled");
            builder.Add(DocKind::CellEnd);
        }
        builder.Add(DocKind::RowEnd);
    }
    builder.Add(DocKind::TableEnd);
    auto* picture = new PicturePayload;
    picture->Init();
    picture->width = 10;
    picture->height = 5;
    wcscpy(picture->fileType, L"PNG");
    ASSERT_TRUE(picture->SetBytes("\x89PNG", 4));
    builder.Append(DocKind::Picture, picture);
    const std::string text = WriteText(document);
    EXPECT_NE(std::string::npos, text.find("</text:p>\n<table:table table:name=\"Table1\""))
            << "the open paragraph closes first";
    EXPECT_NE(std::string::npos, text.find("<table:table-column table:number-columns-repeated=\"3\"/>"));
    EXPECT_EQ(6u, [&] {
        size_t n = 0;
        for (size_t at = text.find("<table:table-cell "); at != std::string::npos;
             at = text.find("<table:table-cell ", at + 1))
            ++n;
        return n;
    }());
    EXPECT_NE(std::string::npos, text.find("<text:p><text:span text:style-name=\"P")) << "an empty cell's paragraph";
    EXPECT_NE(std::string::npos, text.find("svg:height=\"3.250000in\" svg:width=\"6.500000in\"")) << text;
    EXPECT_NE(std::string::npos, text.find("xlink:href=\"Pictures/Image1.png\""));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"unpacked\\Pictures\\Image1.png")));
    const std::string manifest = ReadWholeFile(PathOf(L"unpacked\\META-INF\\manifest.xml"));
    EXPECT_NE(std::string::npos, manifest.find("manifest:full-path=\"Pictures/Image1.png\""));
    EXPECT_EQ(std::string::npos, manifest.find("meta.xml")) << "only what the package holds";
}

TEST_F(OdtWriting, PackageStartsWithTheStoredMimetype)
{
    ConvertedDocument document;
    DocBuilder(document).Text(L"x");
    const std::wstring output = PathOf(L"x.odt");
    ASSERT_TRUE(WriteOdtDocument(output.c_str(), document, nullptr));
    const std::string bytes = ReadWholeFile(output);
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ(0, bytes[8] | bytes[9]) << "stored";
    EXPECT_EQ(0, bytes[28] | bytes[29]) << "no extra field";
    EXPECT_EQ("mimetypeapplication/vnd.oasis.opendocument.text", bytes.substr(30, 47));
}

// A long document's styles and body go to content.xml in pieces; a font named only near the end is
// still declared ahead of the styles, and every paragraph arrives once, in order.
TEST_F(OdtWriting, LongDocumentWrittenInPieces)
{
    constexpr int kParagraphs = 6000;
    ConvertedDocument document;
    DocBuilder builder(document);
    const std::wstring filler(180, L'w');
    for (int i = 0; i < kParagraphs; ++i) {
        if (i == kParagraphs - 2)
            builder.Append(DocKind::FontOn, MakeNamePair(L"Late Face", L"Late Face"));
        builder.Add(i % 2 ? DocKind::BoldOn : DocKind::BoldOff)
                .Text((L"para" + std::to_wstring(i) + L" " + filler).c_str())
                .Add(DocKind::ParagraphEnd);
    }
    const std::string text = WriteText(document);
    ASSERT_GT(m_content.size(), 3u << 20) << "styles and body each larger than a piece";
    ExpectWellFormedContent();
    size_t at = 0;
    for (int i = 0; i < kParagraphs; ++i) {
        const size_t found = text.find(">\npara" + std::to_string(i) + " ", at);
        ASSERT_NE(std::string::npos, found) << "paragraph " << i;
        at = found + 1;
    }
    const size_t face = m_content.find("<style:font-face style:name=\"Late Face\"");
    EXPECT_LT(face, m_content.find("</office:font-face-decls>"));
    EXPECT_NE(std::string::npos, m_content.find("style:name=\"P" + std::to_string(kParagraphs) + "\""));
    EXPECT_EQ(m_content.size() - 27, m_content.find("</office:document-content>")) << "once, at the end";
}

// A font name whose escaped form is longer than a formatted line once was is written whole.
TEST_F(OdtWriting, LongFontNamesWrittenWhole)
{
    const std::wstring name(250, L'\u6587');
    std::string escaped;
    EscapeOdtText(escaped, name.c_str(), name.size());
    ConvertedDocument document;
    DocBuilder(document).Append(DocKind::FontOn, MakeNamePair(name.c_str(), name.c_str())).Text(L"x");
    WriteText(document);
    ExpectWellFormedContent();
    EXPECT_NE(std::string::npos, m_content.find("svg:font-family=\"&apos;" + escaped + "&apos;\""));
    EXPECT_NE(std::string::npos, m_content.find("style:font-name=\"" + escaped + "\" style:font-name-asian=\"" +
                                                escaped + "\" style:font-name-complex=\"" + escaped + "\" "));
}
