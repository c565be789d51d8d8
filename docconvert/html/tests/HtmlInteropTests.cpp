// The program's side of html-interop.sh: converts the pages that LibreOffice, pandoc and a hand wrote
// (UTF-8, a Cyrillic code page, UTF-16) into text, LibreOffice's .docx into a page, and writes a page of
// our own (bold, colours, two lists, a table and a picture) whose words the script knows.
#include "docconvert/ConversionHelpers.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/html/HtmlWriter.h"
#include "docconvert/tests/InteropFolder.h"
#include "docconvert/tests/TokenDump.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const bool kHtmlInteropCodecs = RegisterImageCodecsSession();

} // namespace

TEST(HtmlInterop, ConvertsForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_HTML_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_HTML_INTEROP_OUT names the folder for html-interop.sh";
    ASSERT_TRUE(RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE));

    for (const wchar_t* name : {L"lo", L"pandoc", L"cyrillic", L"utf16"})
        EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, (std::wstring(name) + L".html").c_str(),
                                                              (std::wstring(name) + L"-ours.txt").c_str()))
                << name;
    EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"sample.docx", L"from-docx.html"));
    if (const char* xps = std::getenv("QUORVEL_HTML_INTEROP_XPS"); xps && *xps) {
        EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"sample.xps", L"xps-ours.txt"));
    }

    ConvertedDocument document;
    docconvert_tests::DocBuilder b(document);
    b.Text(L"Quorvel heading").Add(DocKind::ParagraphEnd);
    b.Add(DocKind::BoldOn).Text(L"Boldword").Add(DocKind::BoldOff).Text(L" then ");
    b.Add(DocKind::ItalicOn).Text(L"Italicword").Add(DocKind::ItalicOff).Text(L" and ");
    b.Name(DocKind::TextColorOn, L"ff0000").Text(L"Redword").Add(DocKind::TextColorOff).Text(L" and ");
    b.Append(DocKind::FontOn, MakeNamePair(L"x;}</style><script>", L"")).Text(L"Oddfont").Add(DocKind::FontOff);
    b.Add(DocKind::AlignCenter).Text(L" Centredword").Add(DocKind::ParagraphEnd).Add(DocKind::AlignLeft);
    b.Add(DocKind::ListBegin).Level(0, kListDecimal, L"%1.", 1).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"Numberedone").Add(DocKind::ListItem).Text(L"Numberedtwo").Add(DocKind::ListEnd);
    b.Add(DocKind::ListBegin).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"Bulletone").Add(DocKind::ListItem).Text(L"Bullettwo").Add(DocKind::ListEnd);
    b.Add(DocKind::TableBegin);
    const wchar_t* cells[] = {L"Cellone", L"Celltwo", L"Cellthree", L""};
    for (int r = 0; r < 2; ++r) {
        b.Add(DocKind::RowBegin);
        for (int c = 0; c < 2; ++c)
            b.Add(DocKind::CellBegin).Text(cells[r * 2 + c]).Add(DocKind::CellEnd);
        b.Add(DocKind::RowEnd);
    }
    b.Add(DocKind::TableEnd);
    const std::string bmp = docconvert_tests::TinyBmp();
    LBuffer png;
    LNullTaskContext task;
    ASSERT_EQ(0, TranscodeImageToPng(&task, kImageFileBmp, reinterpret_cast<const uint8_t*>(bmp.data()),
                                     uint32_t(bmp.size()), nullptr, png));
    auto* picture = new PicturePayload;
    wcscpy(picture->fileType, L"png");
    picture->width = 1;
    picture->height = 1;
    ASSERT_TRUE(picture->SetBytes(png.data, png.size));
    b.Append(DocKind::Picture, picture).Text(L" Closing words").Add(DocKind::ParagraphEnd);
    HtmlWriterOptions options;
    EXPECT_EQ(0, WriteHtmlDocument(options, docconvert_tests::InteropPath(out, L"ours.html").c_str(), document, &task));
}
