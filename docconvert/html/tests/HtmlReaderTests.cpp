// The HTML reader through its token dump: paragraphs and headings, entities, fonts, links, lists,
// tables, hiding, character sets, pictures from data URIs, local files and the fetch function, and
// damaged input.
#include "docconvert/ConvertDocument.h"
#include "docconvert/html/HtmlReader.h"
#include "docconvert/tests/TokenDump.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

using docconvert_tests::DumpTokens;

namespace {

using HtmlLines = std::vector<std::string>;

HtmlLines HtmlTokens(const std::string& html, const wchar_t* folder = L"", const wchar_t* extension = L".html",
                     bool fetch = false)
{
    ConvertedDocument document;
    LNullTaskContext task;
    HtmlReadOptions options;
    options.fetchRemotePictures = fetch;
    EXPECT_TRUE(ReadHtmlBytes(reinterpret_cast<const uint8_t*>(html.data()), html.size(), folder, extension, document,
                              &task, options));
    HtmlLines lines = DumpTokens(document);
    size_t i = 0;
    for (const DocToken* token = document.tokens; token; token = token->next, ++i) {
        if (token->kind == DocKind::HyperlinkBegin)
            lines[i] = "HyperlinkBegin:" +
                       docconvert_tests::Narrow(static_cast<LinkPayload*>(token->payload)->target.Text());
        else if (token->kind == DocKind::HyperlinkEnd)
            lines[i] = "HyperlinkEnd";
    }
    return lines;
}

// The text tokens only, joined.
std::string HtmlText(const std::string& html)
{
    std::string text;
    for (const std::string& line : HtmlTokens(html)) {
        if (line.compare(0, 5, "Text:") == 0)
            text += line.substr(5);
    }
    return text;
}

// Answers every fetch from memory and counts them.
struct FakeFetch {
    static std::string answer;
    static int calls;
    static int Fetch(LTaskContext*, const char* url, uint32_t maxBytes, uint32_t timeoutMs, std::string& out)
    {
        ++calls;
        EXPECT_EQ(maxBytes, kHtmlPictureMaxBytes);
        EXPECT_EQ(timeoutMs, kHtmlPictureTimeoutMs);
        EXPECT_STREQ(url, "http://127.0.0.1:8080/p.bmp");
        out = answer;
        return 0;
    }
};
std::string FakeFetch::answer;
int FakeFetch::calls = 0;

class HtmlReaderFiles : public ScratchFolderTest {};

} // namespace

TEST(HtmlReader, TokensOfSmallDocuments)
{
    const struct {
        const char* name;
        std::string html;
        HtmlLines tokens;
    } cases[] = {
            {"two paragraphs",
             "<p>a</p><p>b</p>",
             {"Text:a", "AlignLeft", "FontSizeOn:24", "ParagraphEnd", "Text:b", "AlignLeft", "FontSizeOn:24"}},
            {"heading", "<h1>T</h1>", {"FontSizeOn:48", "BoldOn", "Text:T", "AlignLeft", "FontSizeOn:24", "BoldOff"}},
            {"pending paragraph end before the next text",
             "<h2>A</h2>x<br>",
             {"FontSizeOn:36", "BoldOn", "Text:A", "AlignLeft", "FontSizeOn:24", "BoldOff", "ParagraphEnd", "Text:x",
              "LineBreak"}},
            {"inline formats",
             "<b>b</b><i>i</i><u>u</u><sup>s</sup><br/>",
             {"BoldOn", "Text:b", "BoldOff", "ItalicOn", "Text:i", "ItalicOff", "UnderlineOn", "Text:u", "UnderlineOff",
              "VerticalPosition:1", "Text:s", "VerticalPosition:0", "LineBreak"}},
            {"font sizes",
             "<font size=\"+1\">a</font><font size=9>b</font><font size=0>c</font><hr>",
             {"FontSizeOn:24", "Text:a", "AlignLeft", "FontSizeOn:48", "Text:b", "AlignLeft", "FontSizeOn:24",
              "FontSizeOn:14", "Text:c", "AlignLeft", "FontSizeOn:24", "ParagraphEnd",
              "Text:____________________________________________________________", "LineBreak"}},
            {"font face only as the first attribute",
             "<font face=\"Arial\" color=\"#00ff00\">x</font><font color=red face=Arial>y</font><br>",
             {"FontOn:Arial", "TextColorOn:00ff00", "Text:x", "AlignLeft", "FontOff", "FontSizeOn:24", "TextColorOff",
              "TextColorOn:ff0000", "Text:y", "AlignLeft", "FontSizeOn:24", "TextColorOff", "LineBreak"}},
            {"absolute link",
             "<a href=\"http://example.com/x\">L</a><br>",
             {"HyperlinkBegin:http://example.com/x", "TextColorOn:0000ee", "Text:L", "AlignLeft", "FontSizeOn:24",
              "TextColorOff", "HyperlinkEnd", "LineBreak"}},
            {"relative link", "<a href=\"page.html\">L</a><br>", {"Text:L", "LineBreak"}},
            {"ordered list",
             "<ol start=\"3\"><li>a<li>b</ol>",
             {"ListBegin", "ListLevelDefinition:0/8", "ListLevel:0", "ListItem", "Text:a", "ListItem", "Text:b",
              "ListEnd"}},
            {"nested bullets",
             "<ul><li>a<ul><li>b</ul><li>c</ul>",
             {"ListBegin", "ListLevelDefinition:0/1", "ListLevel:0", "ListItem", "Text:a", "ListLevelDefinition:1/1",
              "ListLevel:1", "ListItem", "Text:b", "ListLevelDefinition:0/8", "ListLevel:0", "ListItem", "Text:c",
              "ListEnd"}},
            {"table in a cell ends the outer table",
             "<table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>",
             {"TableBegin", "RowBegin", "CellBegin", "Text:a", "CellEnd", "RowEnd", "TableEnd", "TableBegin",
              "RowBegin", "CellBegin", "Text:b", "CellEnd", "RowEnd", "TableEnd"}},
            {"cell widths normalised",
             "<table><tr><td width=\"30%\">a</td><td width=\"30%\">b</td></tr></table>",
             {"TableBegin", "RowBegin", "CellBegin:0.5/1", "Text:a", "CellEnd", "CellBegin:0.5/1", "Text:b", "CellEnd",
              "RowEnd", "TableEnd"}},
            {"script holding a comment opener",
             "<p>a</p>\n<script>\nvar s = \"<!--\";\n</script>\n<p>b</p>",
             {"Text:a", "AlignLeft", "FontSizeOn:24", "ParagraphEnd", "Text:b", "AlignLeft", "FontSizeOn:24"}},
            {"comment holding a script opener", "x<!-- <script> -->y<br>", {"Text:xy", "LineBreak"}},
            {"body drops what came before, title dropped",
             "<html><head><title>T</title><style>p {}</style></head>junk<body>x<br>",
             {"Text:x", "LineBreak"}},
            {"class hides up to its end tag",
             "<style>.hide { display: none }</style><body><div class=\"hide\">a<div>b</div>c</div>d<br>",
             {"Text:c", "Text:d", "LineBreak"}},
            {"style hides nested elements of its name",
             "<body><span style=\"display:none\">a<span>b</span>c</span>d<br>",
             {"AlignLeft", "FontSizeOn:24", "Text:d", "LineBreak"}},
            {"no tag", "only text", {}},
            {"text after the last tag", "<b>x</b>tail", {"BoldOn", "Text:x", "BoldOff"}},
            {"image without a quoted src", "<img src=a.png>x<br>", {"Text:x", "LineBreak"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlTokens(c.html), c.tokens) << c.name;
}

TEST(HtmlReader, ListLevelDefinitionCarriesTextAndStart)
{
    const std::string html = "<ol start=\"3\"><li>a</ol><ol><li>b</ol>";
    ConvertedDocument document;
    ASSERT_TRUE(ReadHtmlBytes(reinterpret_cast<const uint8_t*>(html.data()), html.size(), L"", L".html", document,
                              nullptr));
    std::vector<const ListLevelDef*> definitions;
    for (const DocToken* token = document.tokens; token; token = token->next) {
        if (token->kind == DocKind::ListLevelDefinition)
            definitions.push_back(&static_cast<const ListLevelPayload*>(token->payload)->def);
    }
    // The second list defines its level again, from 1.
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_STREQ(definitions[0]->text, L"%1.");
    EXPECT_EQ(definitions[0]->start, 3);
    EXPECT_EQ(definitions[0]->level, 0);
    EXPECT_EQ(definitions[0]->format, 8);
    EXPECT_EQ(definitions[1]->start, 1);
}

TEST(HtmlReader, EntitiesAndBlanks)
{
    EXPECT_EQ(HtmlText("\xEF\xBB\xBF<b>AT&T &#65;&#x41; a&#160;b&nbsp;c\xC2\xA0"
                       "d &lt;&amp;&quot;</b>"),
              "AT&T AA a b<00A0>c d <&\"");
    EXPECT_EQ(HtmlText("<b>&#0; &#</b>"), "&#0; &#");
    // A reference far longer than any real one is dropped with the rest of the text it swallows.
    EXPECT_EQ(HtmlText("<b>x&#" + std::string(10000, '1') + ";y</b>"), "xy");
    EXPECT_EQ(HtmlText("<b>&#128512;</b>"), "<D83D><DE00>");
}

TEST(HtmlReader, CharacterSets)
{
    // UTF-16 little-endian with its mark.
    const std::string ascii = "<p>h\xE9llo</p>";
    std::string utf16 = "\xFF\xFE";
    for (const char c : ascii) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(HtmlText(utf16), "h<00E9>llo");
    // A meta charset applies to the pieces after it.
    EXPECT_EQ(HtmlText("<meta charset=\"windows-1251\"><b>\xC0</b>"), "<0410>");
    EXPECT_EQ(HtmlText("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><b>\xC3\xA9</b>"),
              "<00E9>");
    EXPECT_EQ(HtmlText("\xEF\xBB\xBF<b>\xE2\x82\xAC</b>"), "<20AC>");
    const std::string longCharset = "<meta content=\"charset=" + std::string(5000, 'u') + "\"><b>x</b>";
    EXPECT_EQ(HtmlText(longCharset), "x");
}

TEST(HtmlReader, DataUriPicturesAndTheirSize)
{
    const std::string bmp = docconvert_tests::TinyBmp();
    LByteString base64;
    EncodeBase64(base64, bmp.data(), uint32_t(bmp.size()), kBase64NoLineBreaks);
    const std::string uri = std::string("data:image/bmp;base64,") + base64.Text();
    ConvertedDocument document;
    const std::string html = "<img src=\"" + uri + "\" width=\"144\" height=\"72\"><img src=\"" + uri +
                             "\"><img src=\"data:image/bmp;charset=x;base64,AAAA\"><img src=\"data:text/plain;base64,"
                             "AAAA\">";
    ASSERT_TRUE(ReadHtmlBytes(reinterpret_cast<const uint8_t*>(html.data()), html.size(), L"", L".html", document,
                              nullptr));
    std::vector<const PicturePayload*> pictures;
    for (const DocToken* token = document.tokens; token; token = token->next) {
        if (token->kind == DocKind::Picture)
            pictures.push_back(static_cast<const PicturePayload*>(token->payload));
    }
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_STREQ(pictures[0]->fileType, L"png");
    EXPECT_DOUBLE_EQ(pictures[0]->width, 2.0);
    EXPECT_DOUBLE_EQ(pictures[0]->height, 1.0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pictures[0]->bytes), 4), "\x89PNG");
    // Without a size the pixels at 72 dots per inch.
    EXPECT_DOUBLE_EQ(pictures[1]->width, 2.0 / 72);
}

TEST_F(HtmlReaderFiles, LocalPicturesAndStyleSheetsStayInTheFolder)
{
    CreateDirectoryW(PathOf(L"doc").c_str(), nullptr);
    WriteScratchFile(L"doc\\p.bmp", docconvert_tests::TinyBmp());
    WriteScratchFile(L"outside.bmp", docconvert_tests::TinyBmp());
    WriteScratchFile(L"doc\\s.css", ".gone {\r\n display: none }\r\n");
    WriteScratchFile(L"outside.css", ".out { display: none }");
    const std::wstring folder = PathOf(L"doc");
    const HtmlLines tokens =
            HtmlTokens("<link rel=\"stylesheet\" href=\"s.css\"><link rel=\"stylesheet\" href=\"../outside.css\">"
                       "<img src=\"p.bmp\"><img src=\"../outside.bmp\"><img recindex=\"p.bmp\">"
                       "<img src=\"C:\\windows\\x.bmp\"><i class=\"gone\">a</i><i class=\"out\">b</i><br>",
                       folder.c_str());
    const HtmlLines expected = {"Picture:png", "Picture:png", "ItalicOn", "Text:b", "ItalicOff", "LineBreak"};
    EXPECT_EQ(tokens, expected);
}

TEST(HtmlReader, RemotePicturesGoThroughTheFetchFunction)
{
    const std::string bmp = docconvert_tests::TinyBmp();
    const std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: image/bmp\r\n";
    const std::string html = "<img src=\"http://127.0.0.1:8080/p.bmp\">";
    const HtmlPictureFetch old = SetHtmlPictureFetch(&FakeFetch::Fetch);
    const struct {
        const char* name;
        std::string answer;
        bool fetch;
        int calls;
        HtmlLines tokens;
    } cases[] = {
            {"good answer", headers + "Content-Length: 70\r\n\r\n" + bmp, true, 1, {"Picture:png"}},
            {"field off", headers + "\r\n" + bmp, false, 0, {}},
            {"no headers", bmp, true, 1, {}},
            {"length above the body", headers + "Content-Length: 900\r\n\r\n" + bmp, true, 1, {}},
            {"short body", headers + "\r\n" + bmp.substr(0, 20), true, 1, {}},
            {"not found", "HTTP/1.1 404 Not Found\r\nContent-Type: image/bmp\r\n\r\n" + bmp, true, 1, {}},
            {"not a picture", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html>", true, 1, {}},
    };
    for (const auto& c : cases) {
        FakeFetch::answer = c.answer;
        FakeFetch::calls = 0;
        EXPECT_EQ(HtmlTokens(html, L"", L".html", c.fetch), c.tokens) << c.name;
        EXPECT_EQ(FakeFetch::calls, c.calls) << c.name;
    }
    // At most 100 fetches a document.
    FakeFetch::answer = "HTTP/1.1 404 Not Found\r\n\r\n";
    FakeFetch::calls = 0;
    std::string many;
    for (int i = 0; i < 120; ++i)
        many += html;
    HtmlTokens(many, L"", L".html", true);
    EXPECT_EQ(FakeFetch::calls, kHtmlPictureMaxFetches);
    SetHtmlPictureFetch(old);
}

TEST_F(HtmlReaderFiles, ConversionEntryReadsHtmlAndRefusesXhtml)
{
    const std::wstring input = WriteScratchFile(L"page.html", "<html><body><p>Hello <b>world</b></p></body></html>\n");
    const std::wstring output = PathOf(L"page.txt");
    const std::wstring xhtml = WriteScratchFile(L"page.xhtml", "<p>x</p>");
    auto convert = [](const std::wstring& in, const std::wstring& out, uint16_t& code) {
        ConversionRequest* request = ConversionRequest::Create(in.c_str(), out.c_str());
        int result = -1;
        request->AddRef();
        ConvertDocument(&result, nullptr, request);
        code = request->code;
        request->Release();
        return result;
    };
    uint16_t code = 0;
    EXPECT_EQ(convert(input, output, code), 0);
    EXPECT_NE(ReadWholeFile(output).find("Hello world"), std::string::npos);
    EXPECT_EQ(convert(xhtml, PathOf(L"x.txt"), code), 2);
    EXPECT_EQ(code, kConversionUnsupported);
}
