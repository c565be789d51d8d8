// The Word 97-2003 writer: the built-in template's streams and FIB values, the written FIB, piece table
// and table stream, runs read back by our reader, list labels, left-out headers, and a stop that leaves
// the old file.
#include "docconvert/compound/CompoundFile.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/word97/WordReader.h"
#include "docconvert/word97/WordWriter.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

namespace {

uint32_t WriterLe32(const CompoundStream* s, size_t at)
{
    const uint8_t* p = s->data.data + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t WriterLe16(const CompoundStream* s, size_t at)
{
    return uint16_t(s->data.data[at] | s->data.data[at + 1] << 8);
}

std::string WriterText(const CompoundStream* s, size_t at, size_t units)
{
    std::string out;
    for (size_t i = 0; i < units; ++i)
        out += char(WriterLe16(s, at + 2 * i));
    return out;
}

class WordWriterFiles : public ScratchFolderTest {
protected:
    std::wstring Write(const ConvertedDocument& document)
    {
        const std::wstring path = PathOf(L"out.doc");
        LNullTaskContext task;
        EXPECT_TRUE(WriteWordDocument(path.c_str(), document, &task));
        return path;
    }
};

// A picture token of a file type, size in inches and bytes.
PicturePayload* MakeWriterPicture(const wchar_t* type, double width, double height, const std::string& bytes)
{
    auto* picture = new PicturePayload;
    wcscpy(picture->fileType, type);
    picture->width = width;
    picture->height = height;
    picture->SetBytes(bytes.data(), uint32_t(bytes.size()));
    return picture;
}

// Pictures read the margins from the settings: each test has its own settings root.
class WordWriterPictures : public WordWriterFiles {
protected:
    void SetUp() override
    {
        WordWriterFiles::SetUp();
        _snwprintf(m_root, MAX_PATH, L"Software\\Qib Software\\QuorvelWordWriterTest-%lu", GetCurrentProcessId());
        m_root[MAX_PATH - 1] = 0;
        SetSettingsRootForTesting(m_root);
    }
    void TearDown() override
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, m_root);
        SetSettingsRootForTesting(nullptr);
        WordWriterFiles::TearDown();
    }

    // Writes the document and reads it back with our reader.
    std::vector<std::string> RoundTrip(const ConvertedDocument& document, ConvertedDocument& back)
    {
        const std::wstring path = Write(document);
        wchar_t error[260] = {};
        LNullTaskContext task;
        EXPECT_TRUE(ReadWordDocument(error, path.c_str(), back, &task));
        return docconvert_tests::DumpTokens(back);
    }

    static const PicturePayload* FirstPicture(const ConvertedDocument& document)
    {
        for (const DocToken* t = document.tokens; t; t = t->next)
            if (t->kind == DocKind::Picture)
                return dynamic_cast<const PicturePayload*>(t->payload);
        return nullptr;
    }

private:
    wchar_t m_root[MAX_PATH] = {};
};

} // namespace

TEST(WordTemplate, StreamsAndFibValues)
{
    CompoundFile file;
    ASSERT_TRUE(file.CreateFromWordTemplate());
    const struct {
        const char* name;
        uint32_t size;
    } streams[] = {{"\x01"
                    "CompObj",
                    106},
                   {"\x05"
                    "SummaryInformation",
                    236},
                   {"\x05"
                    "DocumentSummaryInformation",
                    152},
                   {"WordDocument", 3620},
                   {"1Table", 1685},
                   {"Data", 1}};
    for (const auto& s : streams) {
        const CompoundStream* stream = file.FindStream(s.name, 0);
        ASSERT_NE(nullptr, stream) << s.name;
        EXPECT_EQ(s.size, stream->data.size) << s.name;
    }
    const CompoundStream* word = file.FindStream("WordDocument", 0);
    EXPECT_EQ(0xA5EC, WriterLe16(word, 0));
    EXPECT_EQ(0x00C1, WriterLe16(word, 2));
    EXPECT_EQ(0x12F8, WriterLe16(word, 10));
    EXPECT_EQ(108, WriterLe16(word, 152));
    const struct {
        int index;
        uint32_t fc, lcb;
    } pairs[] = {{1, 0, 468},   {6, 468, 20},   {12, 540, 12},   {13, 552, 12}, {24, 564, 0},
                 {33, 576, 21}, {15, 597, 430}, {31, 1027, 500}, {93, 564, 12}, {94, 1638, 48}};
    for (const auto& p : pairs) {
        EXPECT_EQ(p.fc, WriterLe32(word, 154 + 8 * p.index)) << p.index;
        EXPECT_EQ(p.lcb, WriterLe32(word, 158 + 8 * p.index)) << p.index;
    }
    const CompoundStream* table = file.FindStream("1Table", 0);
    EXPECT_EQ(7, WriterLe16(table, 597)); // seven fonts
    EXPECT_EQ(7, WriterLe16(table, 2));   // seven styles (after cbStshi)
}

TEST_F(WordWriterFiles, BoldWordAsOnePieceReadsBack)
{
    ConvertedDocument document;
    docconvert_tests::DocBuilder(document).Add(DocKind::BoldOn).Text(L"abc").Add(DocKind::BoldOff);
    const std::wstring path = Write(document);
    CompoundFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    const CompoundStream* word = file.FindStream("WordDocument", 0);
    const CompoundStream* table = file.FindStream("1Table", 0);
    ASSERT_NE(nullptr, word);
    ASSERT_NE(nullptr, table);
    EXPECT_GE(table->data.size, 4096u);
    EXPECT_EQ(kCompoundRegularChain, table->kind);
    EXPECT_EQ(4u, WriterLe32(word, 64 + 12));         // ccpText
    EXPECT_EQ(word->data.size, WriterLe32(word, 64)); // cbMac
    EXPECT_EQ("abc\r", WriterText(word, 3620, 4));    // the text at byte 3,620
    EXPECT_EQ(21u, WriterLe32(word, 158 + 8 * 33));   // one piece: a CLX of 21 bytes
    EXPECT_EQ(4u, WriterLe32(table, 576 + 9));
    EXPECT_EQ(3620u, WriterLe32(table, 576 + 15));

    ConvertedDocument back;
    wchar_t error[260] = {};
    LNullTaskContext task;
    ASSERT_TRUE(ReadWordDocument(error, path.c_str(), back, &task));
    const std::vector<std::string> tokens = docconvert_tests::DumpTokens(back);
    const auto at = [&](const char* token) { return std::find(tokens.begin(), tokens.end(), token) - tokens.begin(); };
    const auto text = at("Text:abc");
    EXPECT_LT(text, std::ptrdiff_t(tokens.size()));
    EXPECT_LT(at("BoldOn"), text);
    EXPECT_GT(at("BoldOff"), text);
}

TEST_F(WordWriterFiles, ListLabelsAlignmentAndLeftOutHeaders)
{
    ConvertedDocument document;
    docconvert_tests::DocBuilder b(document);
    b.Add(DocKind::HeaderBegin).Text(L"hidden").Add(DocKind::HeaderEnd);
    b.Add(DocKind::ListBegin).Level(0, kListDecimal, L"%1.").Int(DocKind::ListLevel, 0);
    for (const wchar_t* item : {L"one", L"two", L"three"})
        b.Add(DocKind::ListItem).Text(item);
    b.Add(DocKind::ListEnd).Add(DocKind::AlignCenter).Text(L"mid");
    const std::wstring path = Write(document);
    CompoundFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    const CompoundStream* word = file.FindStream("WordDocument", 0);
    const uint32_t ccp = WriterLe32(word, 64 + 12);
    const std::string text = WriterText(word, 3620, ccp);
    EXPECT_EQ("     1. one\r     2. two\r     3. three\r\rmid\r", text);
}

TEST_F(WordWriterFiles, EmptyTextAndStopsWriteNothing)
{
    const std::wstring path = WriteScratchFile(L"kept.doc", "old");
    ConvertedDocument empty;
    LNullTaskContext task;
    EXPECT_FALSE(WriteWordDocument(path.c_str(), empty, &task));
    ConvertedDocument document;
    docconvert_tests::DocBuilder(document).Text(L"words");
    StoppedContext stopped;
    EXPECT_FALSE(WriteWordDocument(path.c_str(), document, &stopped));
    EXPECT_EQ("old", ReadWholeFile(path));
}

TEST_F(WordWriterPictures, InlinePictureBetweenBoldTextReadsBack)
{
    ConvertedDocument document;
    docconvert_tests::DocBuilder(document)
            .Add(DocKind::BoldOn)
            .Text(L"a")
            .Append(DocKind::Picture, MakeWriterPicture(L"png", 2.0, 1.0, "PNGBYTES"))
            .Text(L"b")
            .Add(DocKind::BoldOff);
    ConvertedDocument back;
    const std::vector<std::string> tokens = RoundTrip(document, back);
    const auto at = [&](const char* token) { return std::find(tokens.begin(), tokens.end(), token) - tokens.begin(); };
    // The bold run is split around the picture character and goes on after it.
    EXPECT_LT(at("Text:a"), at("Picture:png"));
    EXPECT_LT(at("Picture:png"), at("Text:b"));
    EXPECT_LT(at("BoldOn"), at("Text:a"));
    EXPECT_NE(tokens.end(), std::find(tokens.begin() + at("Picture:png"), tokens.end(), "BoldOn"))
            << "bold reopened after the picture";
    const PicturePayload* picture = FirstPicture(back);
    ASSERT_NE(nullptr, picture);
    EXPECT_DOUBLE_EQ(2.0, picture->width);
    EXPECT_DOUBLE_EQ(1.0, picture->height);
    EXPECT_EQ("PNGBYTES", std::string(reinterpret_cast<const char*>(picture->bytes), picture->byteCount));

    // The PICF's lcb covers the whole block appended to "Data": descriptor, shape and blip store entry.
    CompoundFile file;
    ASSERT_TRUE(file.Open(PathOf(L"out.doc").c_str()));
    const CompoundStream* data = file.FindStream("Data", 0);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(1u + 187 + 8, data->data.size);
    EXPECT_EQ(187u + 8, WriterLe32(data, 1));
    EXPECT_EQ(68, WriterLe16(data, 1 + 4));
}

TEST_F(WordWriterPictures, SizesFormatsAndLeftOutTypes)
{
    const struct {
        const char* name;
        const wchar_t* type;
        std::string bytes;
        double width; // inches
        bool settingsMargins;
        const char* readType; // null: no picture
        double readWidth;
        double readHeight;
    } cases[] = {
            {"jpeg kept", L"jpg", "JPEGBYTES", 1.0, false, "jpg", 1.0, 0.5},
            // 12,240 twips less two 1-inch margins of the settings: 9,360 twips.
            {"wide, settings margins", L"png", "PNGBYTES", 10.0, true, "png", 6.5, 3.25},
            // Without the settings, 1,800-twip margins leave 8,640 twips.
            {"wide, default margins", L"png", "PNGBYTES", 10.0, false, "png", 6.0, 3.0},
            {"bmp as png", L"bmp", docconvert_tests::TinyBmp(), 1.0, false, "png", 1.0, 0.5},
            {"gif left out", L"gif", "GIF89a", 1.0, false, nullptr, 0, 0},
            {"undecodable bmp left out", L"bmp", "BMxx", 1.0, false, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingBool(kDocumentSettingsSection, L"OverwriteMargin", c.settingsMargins);
        ConvertedDocument document;
        docconvert_tests::DocBuilder(document)
                .Text(L"x")
                .Append(DocKind::Picture, MakeWriterPicture(c.type, c.width, c.width / 2, c.bytes))
                .Text(L"y");
        ConvertedDocument back;
        const std::vector<std::string> tokens = RoundTrip(document, back);
        // The text around the picture stays.
        std::string text;
        for (const std::string& token : tokens)
            if (token.rfind("Text:", 0) == 0)
                text += token.substr(5);
        EXPECT_EQ("xy", text);
        const PicturePayload* picture = FirstPicture(back);
        if (!c.readType) {
            EXPECT_EQ(nullptr, picture);
            continue;
        }
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(c.readType, docconvert_tests::Narrow(picture->fileType));
        EXPECT_NEAR(c.readWidth, picture->width, 1e-9);
        EXPECT_NEAR(c.readHeight, picture->height, 1e-9);
    }
}
