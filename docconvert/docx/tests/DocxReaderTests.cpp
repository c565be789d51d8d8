// The .docx reader on small packages built entry by entry: runs and their formatting, breaks, lists
// from the numbering part, tables, pictures and their targets, and the temporary folder left behind.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/docx/DocxReader.h"
#include "docconvert/tests/ConverterTempFolders.h"
#include "docconvert/tests/StoredZip.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/tests/ZipComponentTest.h"
#include "foundation/files/TempNames.h"

#include <gtest/gtest.h>

#include <set>

using docconvert_tests::BuildStoredZip;
using docconvert_tests::DumpTokens;
using docconvert_tests::StoredZipEntry;

namespace {

const char kDocxNamespaces[] = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                               "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                               "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

std::string DocxBody(const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + kDocxNamespaces + "><w:body>" +
           body + "</w:body></w:document>";
}

std::string DocxNumbering(const std::string& content)
{
    return std::string("<?xml version=\"1.0\"?><w:numbering ") + kDocxNamespaces + ">" + content + "</w:numbering>";
}

std::string DocxRelationships(const std::string& content)
{
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           content + "</Relationships>";
}

class DocxReading : public ZipComponentTest {
protected:
    // The tokens of a package holding word/document.xml with the body and the further entries.
    std::vector<std::string> Tokens(const std::string& body, std::vector<StoredZipEntry> more = {}, bool* ok = nullptr)
    {
        more.push_back({"word/document.xml", DocxBody(body)});
        const std::wstring path = WriteScratchFile(L"in.docx", BuildStoredZip(more));
        ConvertedDocument document;
        const bool read = ReadDocxDocument(path.c_str(), document, L".txt", nullptr);
        if (ok)
            *ok = read;
        else
            EXPECT_TRUE(read);
        m_margins = {document.marginLeft, document.marginRight, document.marginTop, document.marginBottom};
        return DumpTokens(document);
    }

    std::vector<int> m_margins;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(DocxReading, RunFormattingTogglesOnlyWhatChanges)
{
    const Lines tokens =
            Tokens("<w:p><w:pPr><w:sectPr><w:pgMar w:left=\"1000\" w:right=\"1100\" w:top=\"1200\"/>"
                   "</w:sectPr></w:pPr><w:r><w:rPr><w:b w:val=\"0\"/><w:i/></w:rPr><w:t>a</w:t></w:r>"
                   "<w:r><w:rPr><w:b/><w:b w:val=\"false\"/><w:u w:val=\"none\"/></w:rPr><w:t>b</w:t></w:r>"
                   "<w:r><w:rPr><w:b w:val=\"true\"/><w:u w:val=\"single\"/><w:sz w:val=\"28\"/>"
                   "<w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>c</w:t><w:tab/><w:cr/></w:r></w:p>");
    EXPECT_EQ(Lines({"ItalicOn", "Text:a", "ItalicOff", // w:b 0 while off: nothing
                     "BoldOn", "BoldOff", "Text:b",     // on, then off again; no underline
                     "BoldOn", "UnderlineOn", "FontSizeOn:28", "VerticalPosition:1", "Text:c", "Tab", "LineBreak",
                     "BoldOff", "UnderlineOff", "FontSizeOff", "ParagraphEnd", "VerticalPosition:0"}),
              tokens);
    EXPECT_EQ(std::vector<int>({1000, 1100, 1200, -1}), m_margins);
}

TEST_F(DocxReading, ColoursCountOnlyAsSixHexDigits)
{
    const struct {
        const char* properties;
        Lines expected; // the tokens between the paragraph's start and its text
    } cases[] = {
            {"<w:shd w:fill=\"000080\" w:color=\"auto\"/>", {"HighlightOn:000080", "TextColorOn:FFFFFF"}},
            {"<w:shd w:fill=\"FFFF00\" w:color=\"auto\"/>", {"HighlightOn:FFFF00", "TextColorOn:000000"}},
            {"<w:shd w:fill=\"auto\" w:color=\"auto\"/>", {}},
            {"<w:shd w:fill=\"12345\" w:color=\"00FF00\"/>", {"TextColorOn:00FF00"}},
            {"<w:color w:val=\"FF0000\"/>", {"TextColorOn:FF0000"}},
            {"<w:color w:val=\"red\"/>", {}},
            {"<w:color w:val=\"FF00001\"/>", {}},
            {"<w:highlight w:val=\"darkRed\"/>", {"RunShadingOn:770000"}},
            {"<w:highlight w:val=\"white\"/>", {"RunShadingOn:AAAAAA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        Lines tokens = Tokens(std::string("<w:p><w:r><w:rPr>") + c.properties + "</w:rPr><w:t>x</w:t></w:r></w:p>");
        const auto text = std::find(tokens.begin(), tokens.end(), "Text:x");
        ASSERT_NE(tokens.end(), text);
        EXPECT_EQ(c.expected, Lines(tokens.begin(), text));
    }
}

TEST_F(DocxReading, PageBreaksAndTheRenderedOnes)
{
    EXPECT_EQ(
            Lines({"Text:a", "PageBreak", "Text:b", "ParagraphEnd"}),
            Tokens("<w:p><w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:lastRenderedPageBreak/><w:t>b</w:t></w:r></w:p>"));
    EXPECT_EQ(Lines({"PageBreak", "Text:a", "ColumnBreak", "ParagraphEnd"}),
              Tokens("<w:p><w:r><w:lastRenderedPageBreak/><w:t>a</w:t><w:br w:type=\"column\"/></w:r></w:p>"));
    EXPECT_EQ(Lines({"Text:a", "ParagraphEnd"}), Tokens("<w:p><w:r><w:lastRenderedPageBreak/><w:t>a</w:t></w:r></w:p>"
                                                        "<w:sectPr><w:type w:val=\"continuous\"/></w:sectPr>"));
}

TEST_F(DocxReading, ListsFromTheNumberingPart)
{
    const std::string numbering = DocxNumbering(
            "<w:abstractNum w:abstractNumId=\"7\">"
            "<w:lvl w:ilvl=\"0\"><w:start w:val=\"3\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
            "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"none\"/><w:lvlText w:val=\"o\"/></w:lvl>"
            "<w:lvl w:ilvl=\"2\"><w:lvlText w:val=\"%3)\"/></w:lvl>"
            "</w:abstractNum>"
            "<w:abstractNum w:abstractNumId=\"9\"><w:lvl w:ilvl=\"0\"><w:numFmt "
            "w:val=\"bullet\"/></w:lvl></w:abstractNum>"
            "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/></w:num>"
            "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"9\"/></w:num>");
    auto item = [](const char* numId, const char* level, const char* text) {
        return std::string("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"") + level + "\"/><w:numId w:val=\"" + numId +
               "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
    };
    const Lines tokens = Tokens(item("1", "0", "a") + item("1", "1", "b") + item("2", "0", "c") +
                                        "<w:p><w:r><w:t>plain</w:t></w:r></w:p>" + item("5", "0", "d"),
                                {{"word/numbering.xml", numbering}});
    const Lines expected = {"ListBegin",
                            // Levels 0 to 2 as written (none with a text is a bullet, no format is upper roman), then
                            // six unread levels.
                            "ListLevelDefinition:0/8", "ListLevelDefinition:1/1", "ListLevelDefinition:2/2",
                            "ListLevelDefinition:3/64", "ListLevelDefinition:4/64", "ListLevelDefinition:5/64",
                            "ListLevelDefinition:6/64", "ListLevelDefinition:7/64", "ListLevelDefinition:8/64",
                            "ListLevel:0", "ListItem", "Text:a", "ListLevel:1", "ListItem", "Text:b",
                            // Another abstract numbering closes the list and opens its own.
                            "ListEnd", "ListBegin", "ListLevelDefinition:0/1", "ListLevelDefinition:1/64",
                            "ListLevelDefinition:2/64", "ListLevelDefinition:3/64", "ListLevelDefinition:4/64",
                            "ListLevelDefinition:5/64", "ListLevelDefinition:6/64", "ListLevelDefinition:7/64",
                            "ListLevelDefinition:8/64", "ListLevel:0", "ListItem", "Text:c", "ListEnd", "Text:plain",
                            "ParagraphEnd",
                            // An unknown numbering: one decimal "%1." level from 1.
                            "ListBegin", "ListLevelDefinition:0/8", "ListLevel:0", "ListItem", "Text:d", "ListEnd"};
    EXPECT_EQ(expected, tokens);
}

TEST_F(DocxReading, StylesOpenAndCloseAroundTheParagraph)
{
    const std::string styles =
            std::string("<?xml version=\"1.0\"?><w:styles ") + kDocxNamespaces +
            "><w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:line=\"276\"/></w:pPr></w:pPrDefault></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
            "<w:rPr><w:rFonts w:ascii=\"Arial\"/><w:b/><w:sz w:val=\"32\"/><w:color w:val=\"2E74B5\"/></w:rPr>"
            "</w:style></w:styles>";
    const Lines tokens = Tokens("<w:p><w:pPr><w:pStyle w:val=\"heading1\"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>",
                                {{"word/styles.xml", styles}});
    EXPECT_EQ(Lines({"Other:13", "AlignCenter", "FontOn:Arial", "FontSizeOn:32", "TextColorOn:2E74B5", "BoldOn",
                     "Text:Title", "AlignLeft", "ParagraphEnd", "BoldOff", "FontOff", "FontSizeOff", "TextColorOff"}),
              tokens);
}

TEST_F(DocxReading, TablesTakeGridAndCellWidths)
{
    const Lines tokens = Tokens(
            "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/><w:gridCol/></w:tblGrid>"
            "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"2500\" w:type=\"pct\"/><w:shd w:fill=\"D9D9D9\"/></w:tcPr>"
            "<w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
            "<w:tc><w:p/></w:tc><w:tc><w:tcPr><w:tcW w:w=\"500\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc>"
            "<w:tc><w:p/></w:tc><w:tc><w:tcPr><w:tcW w:w=\"50%\" w:type=\"pct\"/></w:tcPr><w:p/></w:tc></w:tr>"
            "</w:tbl>");
    EXPECT_EQ(Lines({"TableBegin",      "TableProperties", "RowBegin",        "CellBegin:0.5/1", "ShadingOn:D9D9D9",
                     "Text:a",          "ParagraphEnd",    "ShadingOff",      "CellEnd",         "CellBegin:2000/2",
                     "ParagraphEnd",    "CellEnd",         "CellBegin:500/2", "ParagraphEnd",    "CellEnd",
                     "CellBegin",       "ParagraphEnd",    "CellEnd", // a fourth cell beyond the grid has no width
                     "CellBegin:0.5/1", "ParagraphEnd",    "CellEnd",         "RowEnd",          "TableEnd"}),
              tokens);
}

TEST_F(DocxReading, PicturesOnlyFromInsideThePackage)
{
    const std::string bmp = docconvert_tests::TinyBmp();
    auto drawing = [](const char* id) {
        return std::string("<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic>"
                           "<a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"") +
               id + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    };
    WriteScratchFile(L"secret.png", bmp);
    const std::string rels = DocxRelationships(
            "<Relationship Id=\"rBmp\" Target=\"media/image1.bmp\"/>"
            "<Relationship Id=\"rUp\" Target=\"../../../secret.png\"/>"
            "<Relationship Id=\"rDrive\" Target=\"C:\\secret.png\"/>"
            "<Relationship Id=\"rWeb\" Target=\"http://example.com/x.png\" TargetMode=\"External\"/>");
    const Lines tokens =
            Tokens(drawing("rBmp") + drawing("rUp") + drawing("rDrive") + drawing("rWeb") + drawing("rMissing"),
                   {{"word/_rels/document.xml.rels", rels}, {"word/media/image1.bmp", bmp}});
    EXPECT_EQ(Lines({"Picture:png", "ParagraphEnd", "ParagraphEnd", "ParagraphEnd", "ParagraphEnd", "ParagraphEnd"}),
              tokens);
}

TEST_F(DocxReading, UnsafePackagesFailAsOpenErrorsAndLeaveNoFolder)
{
    const std::set<std::wstring> before = docconvert_tests::ConverterTempFolders();
    const struct {
        const char* name;
        std::vector<StoredZipEntry> entries;
    } cases[] = {
            {"parent", {{"word/document.xml", DocxBody("")}, {"..\\x", "x"}}},
            {"drive", {{"word/document.xml", DocxBody("")}, {"C:\\x", "x"}}},
            {"link", {{"word/document.xml", DocxBody("")}, {"l", "/etc/passwd", true}}},
            {"no main part", {{"word/other.xml", "<x/>"}}},
            {"not a zip", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring input =
                WriteScratchFile(L"bad.docx", c.entries.empty() ? std::string("not a zip") : BuildStoredZip(c.entries));
        ConversionRequest* request = ConversionRequest::Create(input.c_str(), PathOf(L"out.txt").c_str());
        request->AddRef();
        int result = -1;
        ConvertDocument(&result, nullptr, request);
        EXPECT_EQ(2, result);
        EXPECT_EQ(kConversionOpenError, request->code);
        request->Release();
        EXPECT_EQ(before, docconvert_tests::ConverterTempFolders());
    }
}
