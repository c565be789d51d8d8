// The .docx writer: the body's runs, lists, tables, pictures and section references as written into the
// package's parts, and a package that the reader takes back with its words, bold and list numbers.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/docx/DocxReader.h"
#include "docconvert/docx/DocxWriter.h"
#include "docconvert/package/ZipPackage.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/tests/ZipComponentTest.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

using docconvert_tests::DocBuilder;
using docconvert_tests::DumpTokens;

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class DocxWriting : public ZipComponentTest {
protected:
    // Writes the document and unpacks the package; the part's text by its path in the package.
    std::string Part(const wchar_t* name) { return ReadWholeFile(PathOf(L"unpacked\\") + name); }
    void Write(const ConvertedDocument& document)
    {
        const std::wstring output = PathOf(L"out.docx");
        ASSERT_TRUE(WriteDocxDocument(output.c_str(), document, nullptr));
        const std::wstring folder = PathOf(L"unpacked");
        CreateDirectoryW(folder.c_str(), nullptr);
        ASSERT_EQ(0, UnpackPackage(output.c_str(), folder.c_str(), nullptr));
    }
};

} // namespace

TEST_F(DocxWriting, RunsCloseOnAFormattingChangeAndTextIsEscaped)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Add(DocKind::BoldOn)
            .Text(L"Bold")
            .Add(DocKind::BoldOff)
            .Name(DocKind::TextColorOn, L"FF0000")
            .Text(L" a<b & c\x01\x03")
            .Name(DocKind::TextColorOn, L"auto")
            .Add(DocKind::ParagraphEnd)
            .Add(DocKind::AlignCenter)
            .Text(L"next")
            .Add(DocKind::ParagraphEnd);
    Write(document);
    const std::string body = Part(L"word\\document.xml");
    EXPECT_NE(std::string::npos,
              body.find("<w:p><w:pPr></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Bold</w:t></w:r>"
                        "<w:r><w:rPr><w:color w:val=\"ff0000\"/></w:rPr><w:t xml:space=\"preserve\"> a&lt;b &amp; c "
                        "</w:t></w:r></w:p>"))
            << body;
    // "auto" clears the colour; the alignment stays with the next paragraph.
    EXPECT_NE(std::string::npos,
              body.find("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr></w:rPr><w:t xml:space=\"preserve\">"
                        "next</w:t>"))
            << body;
    EXPECT_NE(std::string::npos, body.find("<w:pgMar w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\" "
                                           "w:top=\"1440\"/>"));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n", body.substr(0, 57));
}

TEST_F(DocxWriting, EveryListItemHasItsOwnNumbering)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Add(DocKind::ListBegin)
            .Level(0, kListDecimal, L"%1.")
            .Level(1, kListDecimal, L"%2.")
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"one")
            .Int(DocKind::ListLevel, 1)
            .Add(DocKind::ListItem)
            .Text(L"inner")
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"two")
            .Add(DocKind::ListItem)
            .Text(L"three")
            .Add(DocKind::ListEnd);
    Write(document);
    const std::string numbering = Part(L"word\\numbering.xml");
    EXPECT_EQ(4u, CountOf(numbering, "<w:abstractNum "));
    std::vector<std::string> starts;
    for (size_t at = numbering.find("<w:start w:val=\""); at != std::string::npos;
         at = numbering.find("<w:start w:val=\"", at + 1))
        starts.push_back(numbering.substr(at + 16, numbering.find('"', at + 16) - at - 16));
    EXPECT_EQ(std::vector<std::string>({"1", "1", "2", "3"}), starts);
    for (int id = 1; id <= 4; ++id)
        EXPECT_NE(std::string::npos, numbering.find("<w:num w:numId=\"" + std::to_string(id) + "\">")) << id;
    const std::string body = Part(L"word\\document.xml");
    EXPECT_NE(std::string::npos, body.find("<w:ilvl w:val=\"1\" /><w:numId w:val=\"2\" />"));
    EXPECT_NE(std::string::npos, body.find("<w:ilvl w:val=\"0\" /><w:numId w:val=\"4\" />"));

    // Without list items the numbering part is empty.
    ConvertedDocument plain;
    std::string empty;
    WriteDocxNumbering(plain, empty);
    EXPECT_EQ("", empty);
}

TEST_F(DocxWriting, TablesTakeTheWidestRowAndPicturesFitTheText)
{
    ConvertedDocument document;
    DocBuilder builder(document);
    builder.Add(DocKind::TableBegin);
    for (int cells : {2, 3, 1}) {
        builder.Add(DocKind::RowBegin);
        for (int i = 0; i < cells; ++i) {
            builder.Add(DocKind::CellBegin);
            if (cells == 3 && i == 0)
                builder.Name(DocKind::ShadingOn, L"D9D9D9").Text(L"shaded").Add(DocKind::ParagraphEnd);
            builder.Add(DocKind::CellEnd);
        }
        builder.Add(DocKind::RowEnd);
    }
    builder.Add(DocKind::TableEnd);
    auto* picture = new PicturePayload;
    picture->Init();
    picture->width = 10;
    picture->height = 5;
    wcscpy(picture->fileType, L"jpg");
    ASSERT_TRUE(picture->SetBytes("\xFF\xD8\xFF\xD9", 4));
    builder.Append(DocKind::Picture, picture);
    Write(document);

    const std::string body = Part(L"word\\document.xml");
    EXPECT_EQ(3u, CountOf(body, "<w:gridCol w:w=\"3120\" w:type=\"dxa\"/>"));
    EXPECT_EQ(6u, CountOf(body, "<w:tc>"));
    EXPECT_EQ(5u, CountOf(body, "<w:p></w:p></w:tc>")) << "cells without paragraphs";
    EXPECT_NE(std::string::npos, body.find("w:fill=\"d9d9d9\"/></w:tcPr>"));
    // 10 inches on a 6.5-inch text width: 9,360 twips x 635 EMU, the height scaled alike.
    EXPECT_NE(std::string::npos, body.find("<wp:extent cx=\"5943600\" cy=\"2971800\"/>")) << body;
    EXPECT_EQ("\xFF\xD8\xFF\xD9", Part(L"word\\media\\image1.jpeg"));
    EXPECT_NE(std::string::npos, Part(L"word\\_rels\\document.xml.rels").find("Id=\"rId7\""));
}

TEST_F(DocxWriting, FootersAndHeadersGetPartsAndReferences)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Int(DocKind::FooterBegin, 0)
            .Text(L"first footer")
            .Add(DocKind::FooterEnd)
            .Int(DocKind::HeaderBegin, 1)
            .Text(L"even header")
            .Add(DocKind::HeaderEnd)
            .Text(L"body")
            .Add(DocKind::ParagraphEnd);
    Write(document);
    const std::string body = Part(L"word\\document.xml");
    EXPECT_NE(std::string::npos,
              body.find("<w:footerReference r:id=\"rId7\" w:type=\"first\"/> "
                        "<w:headerReference r:id=\"rId8\" w:type=\"even\"/> <w:titlePg/></w:sectPr>"))
            << body;
    EXPECT_NE(std::string::npos, Part(L"word\\footer1.xml").find(">first footer</w:t>"));
    EXPECT_NE(std::string::npos, Part(L"word\\header1.xml").find("<w:hdr "));
    const std::string settings = Part(L"word\\settings.xml");
    EXPECT_NE(std::string::npos, settings.find("<w:evenAndOddHeaders /> </w:settings>"));
    EXPECT_NE(std::string::npos, Part(L"[Content_Types].xml").find("PartName=\"/word/header1.xml\"/>  </Types>"));
}

TEST_F(DocxWriting, ReaderTakesBackWordsBoldAndLists)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Add(DocKind::BoldOn)
            .Text(L"Strong")
            .Add(DocKind::BoldOff)
            .Add(DocKind::ParagraphEnd)
            .Add(DocKind::ListBegin)
            .Level(0, kListDecimal, L"%1.", 4)
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"four")
            .Add(DocKind::ListEnd);
    const std::wstring output = PathOf(L"round.docx");
    ASSERT_TRUE(WriteDocxDocument(output.c_str(), document, nullptr));
    ConvertedDocument back;
    ASSERT_TRUE(ReadDocxDocument(output.c_str(), back, L".txt", nullptr));
    const std::vector<std::string> tokens = DumpTokens(back);
    const std::vector<std::string> expected = {
            "Other:Times New Roman",  "BoldOn", "Text:Strong", "BoldOff", "ParagraphEnd", "ListBegin",
            "ListLevelDefinition:0/8"};
    ASSERT_GE(tokens.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(tokens.begin(), tokens.begin() + 7));
    EXPECT_NE(tokens.end(), std::find(tokens.begin(), tokens.end(), "Text:four"));

    // A stopped write leaves the old file.
    const std::wstring old = WriteScratchFile(L"old.docx", "old");
    StoppedContext stopped;
    EXPECT_FALSE(WriteDocxDocument(old.c_str(), document, &stopped));
    EXPECT_EQ("old", ReadWholeFile(old));
}
