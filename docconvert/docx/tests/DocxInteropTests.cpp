// The program's side of docx-interop.sh: converts the .docx files that LibreOffice, pandoc and
// python-docx wrote (and LibreOffice's .odt) into text, LibreOffice's RTF into a .docx and its .docx to
// .odt and back, and writes a .docx and an .odt of our own (bold, colours, two lists, a table and a
// picture) whose words the script knows.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/ConversionHelpers.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/docx/DocxWriter.h"
#include "docconvert/odt/OdtWriter.h"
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

const bool kDocxInteropCodecs = RegisterImageCodecsSession();

} // namespace

TEST(DocxInterop, ConvertsForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_DOCX_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_DOCX_INTEROP_OUT names the folder for docx-interop.sh";
    ASSERT_TRUE(RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE));

    for (const wchar_t* name : {L"lo", L"pandoc", L"pydocx"})
        EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, (std::wstring(name) + L".docx").c_str(),
                                                              (std::wstring(name) + L"-ours.txt").c_str()))
                << name;
    EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"lo.odt", L"lo-odt-ours.txt"));
    EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"lo.rtf", L"lo-from-rtf.docx"));
    EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"lo.docx", L"lo-from-docx.odt"));
    EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"lo-from-docx.odt", L"lo-round-trip.docx"));
    EXPECT_EQ(0, docconvert_tests::ConvertInInteropFolder(out, L"lo-from-rtf.docx", L"lo-round.rtf"));

    ConvertedDocument document;
    docconvert_tests::DocBuilder b(document);
    b.Text(L"Quorvel heading").Add(DocKind::ParagraphEnd);
    b.Add(DocKind::BoldOn).Text(L"Boldword").Add(DocKind::BoldOff).Text(L" then ");
    b.Add(DocKind::ItalicOn).Text(L"Italicword").Add(DocKind::ItalicOff).Text(L" and ");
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
            b.Add(DocKind::CellBegin).Text(cells[r * 2 + c]).Add(DocKind::ParagraphEnd).Add(DocKind::CellEnd);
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
    EXPECT_TRUE(WriteDocxDocument(docconvert_tests::InteropPath(out, L"ours.docx").c_str(), document, &task));
    EXPECT_TRUE(WriteOdtDocument(docconvert_tests::InteropPath(out, L"ours.odt").c_str(), document, &task));
}
