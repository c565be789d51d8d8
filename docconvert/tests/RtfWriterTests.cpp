// The RTF writer: the empty document, escapes, list level texts, colours and fonts, tables, pictures,
// header text, stops, and the round trip through the RTF reader.
#include "docconvert/PlainText.h"
#include "docconvert/RtfWriter.h"
#include "docconvert/tests/TokenDump.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/StoppedTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using docconvert_tests::DocBuilder;
using docconvert_tests::TinyBmp;

namespace {

const bool kRtfWriterCodecs = RegisterImageCodecsSession();

std::string FileBytes(const wchar_t* path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read)
        bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
}

class RtfWriterOutput : public SettingsTestRoot {
protected:
    std::string Write(const ConvertedDocument& document, int expected = 0)
    {
        EXPECT_EQ(expected, WriteRtfDocument(m_path.c_str(), document, nullptr, false));
        return FileBytes(m_path.c_str());
    }
    TempFilePath m_path;
};

} // namespace

TEST(RtfWriterText, EscapesAndLevelTexts)
{
    const struct {
        const wchar_t* text;
        const char* rtf;
    } cases[] = {
            {L"{a\\b}", "\\{a\\\\b\\}"},
            {L"\u00e9", "\\u233;"},
            {L"\u4e2d", "\\u20013;"},
            {L"\uff01", "\\u-255;"},
            {L"\u201cq\u201d \u2013\u2014\u2018\u2019\u2022", "\\ldblquote q\\rdblquote  \\endash \\emdash \\lquote "
                                                              "\\rquote \\bullet "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rtf, EscapeRtfText(c.text, wcslen(c.text)));

    std::string text, numbers;
    BuildRtfLevelText(L"%1.%2.", 1, text, numbers);
    EXPECT_EQ("\\'04\\'00.\\'01.", text);
    EXPECT_EQ("\\'01\\'03", numbers);
    BuildRtfLevelText(L"", 0, text, numbers);
    EXPECT_EQ("\\'02\\'00.", text);
    EXPECT_EQ("\\'01", numbers);
    BuildRtfLevelText(L"%3)", 0, text, numbers);
    EXPECT_EQ("\\'03%3)", text) << "a placeholder beyond the level stays text";
    EXPECT_EQ("", numbers);
}

TEST_F(RtfWriterOutput, EmptyDocument)
{
    ConvertedDocument document;
    EXPECT_EQ("{\\rtf1\\ansi {\\fonttbl {\\f0 Calibri;}}{\\colortbl ;\\red255\\green255\\blue255;}"
              "\\margl1440 \\margt1440 \\margr1440 \\margb1440\r\n}",
              Write(document));
}

TEST_F(RtfWriterOutput, ColoursFontsTablesAndHeaders)
{
    ConvertedDocument document;
    DocBuilder b(document);
    b.Name(DocKind::TextColorOn, L"auto").Text(L"black").Add(DocKind::TextColorOff);
    b.Append(DocKind::FontOn, MakeNamePair(L"A", L"Odd;{Name}")).Text(L"x");
    b.Append(DocKind::FontOn, MakeNamePair(L"B", L"Odd;{Name}")).Text(L"y").Add(DocKind::ParagraphEnd);
    b.Name(DocKind::HighlightOn, L"not a colour").Text(L"z");
    b.Add(DocKind::TableBegin).Add(DocKind::RowBegin).Add(DocKind::RowEnd).Add(DocKind::TableEnd);
    b.Int(DocKind::HeaderBegin, 2).Text(L"   ").Text(L"Head").Add(DocKind::HeaderEnd);
    const std::string rtf = Write(document);
    EXPECT_NE(std::string::npos, rtf.find("{\\colortbl ;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}"));
    EXPECT_NE(std::string::npos, rtf.find("\\cf2 black"));
    EXPECT_NE(std::string::npos, rtf.find("{\\f1 Odd\\'3b\\{Name\\};}}"));
    EXPECT_EQ(std::string::npos, rtf.find("{\\f2 "));
    EXPECT_NE(std::string::npos, rtf.find("\\stshfdbch1 \\stshfdbch1 "));
    EXPECT_EQ(std::string::npos, rtf.find("chcbpat"));
    const int32_t w = 9360 / 7;
    EXPECT_NE(std::string::npos, rtf.find("\\cellx" + std::to_string(7 * w) + " "));
    EXPECT_NE(std::string::npos, rtf.find("\\lastrow\\row\\pard "));
    EXPECT_NE(std::string::npos, rtf.find("   {\\headerr Head \\par}"));
}

TEST_F(RtfWriterOutput, ListTable)
{
    ConvertedDocument document;
    DocBuilder b(document);
    b.Add(DocKind::ListBegin).Level(0, kListDecimal).Level(1, kListDecimal, L"%1.%2.");
    b.Int(DocKind::ListLevel, 0).Add(DocKind::ListItem).Text(L"one");
    b.Int(DocKind::ListLevel, 1).Add(DocKind::ListItem).Text(L"one.one");
    b.Add(DocKind::ListEnd);
    b.Add(DocKind::ListBegin).Int(DocKind::ListLevel, 0).Add(DocKind::ListItem).Text(L"dot").Add(DocKind::ListEnd);
    const std::string rtf = Write(document);
    EXPECT_NE(std::string::npos, rtf.find("{\\f1 Symbol;}"));
    EXPECT_NE(std::string::npos, rtf.find("{\\*\\listtable{\\list\\listtemplateid0{\\listlevel\\levelnfc0"));
    EXPECT_NE(std::string::npos, rtf.find("{\\leveltext \\'04\\'00.\\'01.;}{\\levelnumbers \\'01\\'03;}"));
    EXPECT_NE(std::string::npos, rtf.find("{\\list\\listtemplateid1{\\listlevel\\levelnfc23"));
    EXPECT_NE(std::string::npos, rtf.find("{\\leveltext\\'01\\u183 ?;}\\f1}"));
    EXPECT_NE(std::string::npos, rtf.find("{\\listoverride\\listid0\\listoverridecount0\\ls0}"
                                          "{\\listoverride\\listid1\\listoverridecount0\\ls1}}"));
    EXPECT_NE(std::string::npos, rtf.find("{\\listtext}\\lin360\\ls0\\ilvl0 one"));
    EXPECT_NE(std::string::npos, rtf.find("\n\\par {\\listtext}\\lin720\\ls0\\ilvl1 one.one"));
    EXPECT_NE(std::string::npos, rtf.find("{\\listtext}\\lin360\\ls1\\ilvl0 dot"));
}

TEST_F(RtfWriterOutput, PicturesAsBlips)
{
    WriteSettingBool(kDocumentSettingsSection, L"OverwriteMargin", true);
    ConvertedDocument document;
    auto* wide = new PicturePayload;
    wcscpy(wide->fileType, L"png");
    wide->width = 10;
    wide->height = 5;
    wide->SetBytes("\x89PNGdata", 8);
    auto* bmp = new PicturePayload;
    wcscpy(bmp->fileType, L"bmp");
    bmp->width = 1;
    bmp->height = 1;
    const std::string bmpBytes = TinyBmp();
    bmp->SetBytes(bmpBytes.data(), uint32_t(bmpBytes.size()));
    auto* jpeg = new PicturePayload;
    wcscpy(jpeg->fileType, L"JPEG");
    jpeg->width = 2;
    jpeg->height = 1;
    jpeg->SetBytes("\xFF\xD8", 2);
    DocBuilder(document).Append(DocKind::Picture, wide).Append(DocKind::Picture, bmp).Append(DocKind::Picture, jpeg);
    const std::string rtf = Write(document);
    EXPECT_NE(std::string::npos, rtf.find("{\\*\\shppict{\\pict\\picwgoal9360\\pichgoal4680\\pngblip\r\n"
                                          "89504e4764617461}}"));
    const size_t png = rtf.find("\\picwgoal1440\\pichgoal1440\\pngblip\r\n");
    ASSERT_NE(std::string::npos, png);
    EXPECT_NE(std::string::npos, rtf.find("\r\n89504e470d0a1a0a", png)) << "the bitmap is carried as PNG";
    EXPECT_NE(std::string::npos, rtf.find("\\picwgoal2880\\pichgoal1440\\jpegblip\r\nffd8}}"));
}

namespace {

uint32_t Le(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

} // namespace

TEST_F(RtfWriterOutput, WordPadPicturesAreBitmapsInMetafiles)
{
    WriteSettingBool(kDocumentSettingsSection, L"OverwriteMargin", true);
    ConvertedDocument document;
    auto* bmp = new PicturePayload;
    wcscpy(bmp->fileType, L"bmp");
    bmp->width = 1;
    bmp->height = 1;
    const std::string bmpBytes = TinyBmp();
    bmp->SetBytes(bmpBytes.data(), uint32_t(bmpBytes.size()));
    auto* broken = new PicturePayload;
    wcscpy(broken->fileType, L"png");
    broken->SetBytes("\x89PNGdata", 8);
    DocBuilder(document).Append(DocKind::Picture, broken).Append(DocKind::Picture, bmp);
    ASSERT_EQ(0, WriteRtfDocument(m_path.c_str(), document, nullptr, true));
    const std::string rtf = FileBytes(m_path.c_str());
    EXPECT_EQ(std::string::npos, rtf.find("blip"));

    const std::string opening = "\r\n{\\deff0{\\sp{\\sn\\wzDescription}{\\sv\\embeddedImage}}"
                                "{\\pict\\wmetafile8\\picwgoal1440\\pichgoal1440 \r\n";
    const size_t start = rtf.find(opening);
    ASSERT_NE(std::string::npos, start) << "one picture, the undecodable one left out";
    EXPECT_EQ(std::string::npos, rtf.find(opening, start + 1));
    const size_t end = rtf.find("\r\n}}\r\n", start);
    ASSERT_NE(std::string::npos, end);

    // Lower-case digits; the bitmap's lines of 78 digits behind the records in front of it.
    std::string wmf;
    std::vector<size_t> lines{0};
    for (size_t i = start + opening.size(); i < end; i += 2) {
        if (rtf[i] == '\r') {
            ASSERT_EQ('\n', rtf[i + 1]);
            lines.push_back(0);
            continue;
        }
        const std::string pair = rtf.substr(i, 2);
        ASSERT_EQ(std::string::npos, pair.find_first_not_of("0123456789abcdef")) << pair;
        wmf += char(std::stoi(pair, nullptr, 16));
        lines.back() += 2;
    }
    ASSERT_GE(lines.size(), 2u);
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(78u, lines[i]) << i;
    EXPECT_LE(lines.back(), 78u + 12u);

    // Header: memory metafile, 9-word header, version 3, size in words, largest record.
    ASSERT_GE(wmf.size(), 18u);
    EXPECT_EQ(1u, Le(wmf, 0, 2));
    EXPECT_EQ(9u, Le(wmf, 2, 2));
    EXPECT_EQ(0x300u, Le(wmf, 4, 2));
    EXPECT_EQ(wmf.size() / 2, Le(wmf, 6, 4));
    // Records by their sizes: mapping mode, window extent, stretched bitmap, end.
    std::vector<uint32_t> functions;
    uint32_t largest = 0;
    size_t at = 18;
    size_t stretch = 0;
    while (at + 6 <= wmf.size()) {
        const uint32_t words = Le(wmf, at, 4);
        ASSERT_GE(words, 3u);
        functions.push_back(Le(wmf, at + 4, 2));
        largest = std::max(largest, words);
        if (functions.back() == 0x0b41)
            stretch = at;
        at += size_t(words) * 2;
        if (functions.back() == 0)
            break;
    }
    EXPECT_EQ(wmf.size(), at);
    EXPECT_EQ((std::vector<uint32_t>{0x0103, 0x020c, 0x0b41, 0}), functions);
    EXPECT_EQ(largest, Le(wmf, 12, 4));
    EXPECT_EQ(8u, Le(wmf, 24, 2)) << "anisotropic";
    EXPECT_EQ(2u, Le(wmf, 32, 2)); // window height, width
    EXPECT_EQ(2u, Le(wmf, 34, 2));
    ASSERT_NE(0u, stretch);
    EXPECT_EQ(0x00CC0020u, Le(wmf, stretch + 6, 4)) << "source copy";
    const uint32_t extents[] = {2, 2, 0, 0, 2, 2, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(extents[i], Le(wmf, stretch + 10 + size_t(i) * 2, 2)) << i;
    // The bitmap itself: a 40-byte information header of a 2 x 2 picture.
    EXPECT_EQ(40u, Le(wmf, stretch + 26, 4));
    EXPECT_EQ(2u, Le(wmf, stretch + 30, 4));
    EXPECT_EQ(2u, Le(wmf, stretch + 34, 4));
}

TEST_F(RtfWriterOutput, StopAndFailureKeepTheOldFile)
{
    ConvertedDocument document;
    DocBuilder(document).Text(L"new");
    m_path.Write("old");
    StoppedContext stopped;
    EXPECT_EQ(1, WriteRtfDocument(m_path.c_str(), document, &stopped, false));
    EXPECT_EQ("old", FileBytes(m_path.c_str()));
    EXPECT_EQ(2, WriteRtfDocument(L"Z:\\no such folder\\out.rtf", document, nullptr, false));
}

TEST_F(RtfWriterOutput, RoundTripThroughTheReaderKeepsTheWords)
{
    ConvertedDocument document;
    DocBuilder b(document);
    b.Add(DocKind::BoldOn).Text(L"Bold {braces} caf\u00e9 \u4e2d").Add(DocKind::BoldOff).Add(DocKind::ParagraphEnd);
    b.Name(DocKind::TextColorOn, L"ff0000").Text(L"red").Add(DocKind::TextColorOff).Add(DocKind::ParagraphEnd);
    b.Add(DocKind::ListBegin).Add(DocKind::ListItem).Text(L"first").Add(DocKind::ListItem).Text(L"second");
    b.Add(DocKind::ListEnd);
    b.Add(DocKind::TableBegin).Add(DocKind::RowBegin);
    b.Add(DocKind::CellBegin).Text(L"c1").Add(DocKind::CellEnd).Add(DocKind::CellBegin).Text(L"c2");
    b.Add(DocKind::CellEnd).Add(DocKind::RowEnd).Add(DocKind::TableEnd);
    b.Text(L"end").Add(DocKind::ParagraphEnd);
    Write(document);

    ConvertedDocument back;
    ASSERT_TRUE(ReadRtfDocument(back, m_path.c_str(), L".txt", nullptr));
    TempFilePath text;
    ASSERT_TRUE(WritePlainText(text.c_str(), back, nullptr));
    const std::string words = FileBytes(text.c_str());
    for (const char* word :
         {"Bold {braces} caf\xC3\xA9 \xE4\xB8\xAD", "red", "first", "second", "c1 \t", "c2 \t", "end"})
        EXPECT_NE(std::string::npos, words.find(word)) << word << " in " << words;
}
