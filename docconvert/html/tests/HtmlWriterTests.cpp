// The HTML writer: runs and their font styles, escaping, paragraphs, tables, lists, pictures and colours,
// each read back from the written page.
#include "docconvert/html/HtmlWriter.h"
#include "docconvert/tests/TokenDump.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

using docconvert_tests::DocBuilder;

namespace {

class HtmlWriterPages : public ScratchFolderTest {
protected:
    // The page's body element as written.
    std::string BodyOf(const ConvertedDocument& document, std::string* head = nullptr)
    {
        const std::wstring path = PathOf(L"page.html");
        HtmlWriterOptions options;
        LNullTaskContext task;
        EXPECT_EQ(WriteHtmlDocument(options, path.c_str(), document, &task), 0);
        const std::string page = ReadWholeFile(path);
        const size_t body = page.find("<body>");
        const size_t end = page.rfind("</html>");
        if (body == std::string::npos || end == std::string::npos)
            return "no body";
        if (head)
            *head = page.substr(0, body);
        return page.substr(body, end - body);
    }
};

} // namespace

TEST_F(HtmlWriterPages, RunsParagraphsAndEscaping)
{
    {
        ConvertedDocument document;
        DocBuilder(document).Text(L"<body>");
        std::string head;
        EXPECT_EQ(BodyOf(document, &head), "<body>\n&lt;body&gt;</body>");
        EXPECT_EQ(head.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"", 0), 0u);
    }
    {
        ConvertedDocument document;
        DocBuilder(document).Add(DocKind::BoldOn).Text(L"a & b < c \u00e9");
        EXPECT_EQ(BodyOf(document),
                  "<body>\n<p><font style=\"font-size:12.0pt;font-family:;background-color:#FFFFFF;font-weight:bold;"
                  "font-style:normal;color:#000000;\">a &amp; b &lt; c &#233;</font></p></body>");
    }
    {
        ConvertedDocument document;
        DocBuilder(document)
                .Text(L"one")
                .Add(DocKind::ParagraphEnd)
                .Add(DocKind::AlignCenter)
                .Text(L"\ttwo")
                .Add(DocKind::LineBreak)
                .Add(DocKind::ParagraphEnd)
                .Text(L"three");
        // Block elements end an open paragraph and an open font element, so the nesting stays valid HTML.
        const std::string plain = "<font style=\"font-size:12.0pt;font-family:;background-color:#FFFFFF;"
                                  "font-weight:normal;font-style:normal;color:#000000;\">";
        EXPECT_EQ(BodyOf(document), "<body>\none<br/>\n<p></p><div align=\"center\">" + plain +
                                            "&nbsp;&nbsp;&nbsp;two<br/>\n<br/>\n</font><p align=\"center\">" + plain +
                                            "three</font></p></div></body>");
    }
}

TEST_F(HtmlWriterPages, ColoursAndFontNamesAreInert)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Name(DocKind::TextColorOn, L"#ff0000")
            .Text(L"a")
            .Name(DocKind::TextColorOn, L"0x00ff00")
            .Text(L"b")
            .Name(DocKind::TextColorOn, L"auto")
            .Text(L"c")
            .Name(DocKind::TextColorOn, L"red\"><script>")
            .Append(DocKind::FontOn, MakeNamePair(L"x;}</style><script>", L""))
            .Text(L"d");
    const std::string body = BodyOf(document);
    EXPECT_NE(body.find("color:#ff0000;\">a"), std::string::npos);
    EXPECT_NE(body.find("color:#00ff00;\">b"), std::string::npos);
    EXPECT_NE(body.find("color:#000000;\">c"), std::string::npos);
    EXPECT_NE(body.find("font-family:x\\3b \\7d \\3c \\2f style\\3e \\3c script\\3e ;"), std::string::npos) << body;
    EXPECT_EQ(body.find("<script"), std::string::npos);
    EXPECT_EQ(body.find("red\""), std::string::npos);

    // A bullet font goes into the head's style element, escaped the same way.
    ConvertedDocument bullets;
    DocBuilder(bullets)
            .Add(DocKind::ListBegin)
            .Level(0, kListBullet, L"", 1)
            .Append(DocKind::ListBulletFont, MakeNamePair(L"x\";}</style><script>", L"\u2022"))
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"item")
            .Add(DocKind::ListEnd);
    std::string head;
    BodyOf(bullets, &head);
    EXPECT_NE(head.find("font-family:\"x\\22 \\3b \\7d \\3c \\2f style\\3e \\3c script\\3e \";"), std::string::npos)
            << head;
    EXPECT_EQ(head.find("<script"), std::string::npos) << head;
    EXPECT_EQ(head.find("</style>"), head.rfind("</style>")) << head;
}

TEST_F(HtmlWriterPages, TablesPicturesAndFormFields)
{
    ConvertedDocument document;
    auto* picture = new PicturePayload();
    picture->Init();
    wcscpy(picture->fileType, L"png");
    picture->width = 2;
    picture->height = 1;
    ASSERT_TRUE(picture->SetBytes("\x89PNG", 4));
    auto* field = new FormFieldPayload();
    wcscpy(field->value, L"\"/><script>");
    DocBuilder(document)
            .Add(DocKind::TableBegin)
            .Add(DocKind::RowBegin)
            .Add(DocKind::CellBegin)
            .Add(DocKind::CellEnd)
            .Add(DocKind::CellBegin)
            .Name(DocKind::ShadingOn, L"c0c0c0")
            .Text(L"x")
            .Add(DocKind::CellEnd)
            .Add(DocKind::RowEnd)
            .Add(DocKind::TableEnd)
            .Append(DocKind::Picture, picture)
            .Append(DocKind::FormField, field);
    const std::string body = BodyOf(document);
    EXPECT_NE(body.find("<table border=\"1\" cellspacing=\"0\">\n<tr><td>&nbsp;</td><td style=\"background-color: "
                        "#c0c0c0\">"),
              std::string::npos)
            << body;
    EXPECT_NE(body.find("<img width=\"200\" height=\"100\" src=\"data:image/png;base64,iVBORw==\"/>"),
              std::string::npos)
            << body;
    EXPECT_NE(body.find("<input type=\"text\" value=\"&quot;/&gt;&lt;script&gt;\" />"), std::string::npos) << body;
}

TEST_F(HtmlWriterPages, ListsNumberedByCounter)
{
    ConvertedDocument document;
    DocBuilder(document)
            .Add(DocKind::ListBegin)
            .Level(0, kListDecimal, L"%1.", 3)
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"a")
            .Add(DocKind::ListEnd)
            .Add(DocKind::ListBegin)
            .Level(0, kListUpperRoman, L"%1.", 1)
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"b")
            .Add(DocKind::ListItem)
            .Text(L"c")
            .Add(DocKind::ListEnd);
    const std::string body = BodyOf(document);
    EXPECT_NE(body.find("<ol class=\"lst_0_0\"><li class=\"lsti_0_0\" value=\"3\" style="), std::string::npos) << body;
    EXPECT_NE(body.find("<ol class=\"lst_1_0\"><li class=\"lsti_1_0\" value=\"1\" style="), std::string::npos) << body;
    EXPECT_NE(body.find("list-style-type:upper-roman;\">b</li><li class=\"lsti_1_0\" value=\"2\""), std::string::npos)
            << body;

    ConvertedDocument bad;
    DocBuilder(bad).Add(DocKind::ListBegin).Int(DocKind::ListLevel, 300);
    HtmlWriterOptions options;
    const std::wstring path = PathOf(L"bad.html");
    EXPECT_EQ(WriteHtmlDocument(options, path.c_str(), bad, nullptr), 2);
    EXPECT_FALSE(PathExists(path.c_str()));
}

TEST_F(HtmlWriterPages, StopKeepsTheOldFile)
{
    const std::wstring path = WriteScratchFile(L"old.html", "old");
    ConvertedDocument document;
    DocBuilder(document).Text(L"new");
    StoppedContext stopped;
    HtmlWriterOptions options;
    EXPECT_EQ(WriteHtmlDocument(options, path.c_str(), document, &stopped), 1);
    EXPECT_EQ(ReadWholeFile(path), "old");
}

TEST_F(HtmlWriterPages, TablesInListsAndParagraphEndsBetweenCells)
{
    // A reader may end a list while a table inside its item is still open, and end paragraphs between
    // cells: the page still nests as HTML expects.
    ConvertedDocument document;
    DocBuilder(document)
            .Add(DocKind::ListBegin)
            .Int(DocKind::ListLevel, 0)
            .Add(DocKind::ListItem)
            .Text(L"item")
            .Add(DocKind::TableBegin)
            .Add(DocKind::ListEnd)
            .Add(DocKind::RowBegin)
            .Add(DocKind::CellBegin)
            .Text(L"a")
            .Add(DocKind::CellEnd)
            .Add(DocKind::ParagraphEnd)
            .Add(DocKind::RowEnd)
            .Add(DocKind::ParagraphEnd)
            .Add(DocKind::TableEnd)
            .Text(L"after");
    const std::string body = BodyOf(document);
    EXPECT_NE(body.find("<tr><td>a</td></tr></table></li></ul>"), std::string::npos) << body;
    EXPECT_EQ(body.find("<tr><p>"), std::string::npos) << body;
    EXPECT_EQ(body.find("</td><br/>"), std::string::npos) << body;
}
