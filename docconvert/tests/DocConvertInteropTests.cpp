// The program's side of docconvert-interop.sh: converts the RTF that LibreOffice wrote into text, and
// writes an RTF of our own (bold, colours, two lists, a table and a picture) whose words the script knows.
#include "docconvert/ConversionHelpers.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/RtfWriter.h"
#include "docconvert/tests/InteropFolder.h"
#include "docconvert/tests/TokenDump.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const bool kInteropCodecs = RegisterImageCodecsSession();

} // namespace

TEST(DocConvertInterop, ConvertsForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_DOCCONVERT_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_DOCCONVERT_INTEROP_OUT names the folder for docconvert-interop.sh";

    // LibreOffice's RTF into our text.
    const std::wstring input = docconvert_tests::InteropPath(out, L"lo.rtf");
    const std::wstring output = docconvert_tests::InteropPath(out, L"lo-ours.txt");
    ConversionRequest* request = ConversionRequest::Create(input.c_str(), output.c_str());
    ASSERT_NE(nullptr, request);
    request->AddRef();
    LNullTaskContext task;
    int result = -1;
    ConvertDocument(&result, &task, request);
    EXPECT_EQ(0, result) << request->code;
    request->Release();

    // Our RTF, with its words beside it.
    ConvertedDocument document;
    docconvert_tests::DocBuilder b(document);
    b.Text(L"Quorvel heading").Add(DocKind::ParagraphEnd);
    b.Add(DocKind::BoldOn).Text(L"Boldword").Add(DocKind::BoldOff).Text(L" then ");
    b.Name(DocKind::TextColorOn, L"ff0000").Text(L"Redword").Add(DocKind::TextColorOff).Text(L" and ");
    b.Name(DocKind::TextColorOn, L"0000ff").Text(L"Blueword").Add(DocKind::TextColorOff).Add(DocKind::ParagraphEnd);
    b.Add(DocKind::ListBegin).Level(0, kListDecimal).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"Numberedone").Add(DocKind::ListItem).Text(L"Numberedtwo").Add(DocKind::ListEnd);
    b.Add(DocKind::ListBegin).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"Bulletone").Add(DocKind::ListItem).Text(L"Bullettwo").Add(DocKind::ListEnd);
    b.Add(DocKind::TableBegin);
    const wchar_t* cells[] = {L"Cellone", L"Celltwo", L"Cellthree", L"Cellfour"};
    for (int r = 0; r < 2; ++r) {
        b.Add(DocKind::RowBegin);
        for (int c = 0; c < 2; ++c)
            b.Add(DocKind::CellBegin).Text(cells[r * 2 + c]).Add(DocKind::CellEnd);
        b.Add(DocKind::RowEnd);
    }
    b.Add(DocKind::TableEnd);
    const std::string bmp = docconvert_tests::TinyBmp();
    LBuffer png;
    ASSERT_EQ(0, TranscodeImageToPng(&task, kImageFileBmp, reinterpret_cast<const uint8_t*>(bmp.data()),
                                     uint32_t(bmp.size()), nullptr, png));
    auto* picture = new PicturePayload;
    wcscpy(picture->fileType, L"png");
    picture->width = 1;
    picture->height = 1;
    ASSERT_TRUE(picture->SetBytes(png.data, png.size));
    b.Append(DocKind::Picture, picture).Text(L"Closing words").Add(DocKind::ParagraphEnd);
    EXPECT_EQ(0, WriteRtfDocument(docconvert_tests::InteropPath(out, L"ours.rtf").c_str(), document, &task, false));
    // The same with the picture as a metafile.
    EXPECT_EQ(0,
              WriteRtfDocument(docconvert_tests::InteropPath(out, L"ours-wordpad.rtf").c_str(), document, &task, true));
}
