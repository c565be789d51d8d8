// The Word 97-2003 reader on hand-built documents: refused versions and FIBs with their messages, the
// table stream's name, 8-bit and UTF-16 text, character and paragraph runs, styles, hyperlink fields,
// tables, the property mapping and inline pictures.
#include "docconvert/tests/TokenDump.h"
#include "docconvert/word97/WordReader.h"
#include "docconvert/word97/tests/WordFixture.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

namespace wf = word_fixture;

namespace {

using WordTokens = std::vector<std::string>;

// The dump without the document's opening font and size, with kinds the shared dump does not name.
WordTokens WordDump(const ConvertedDocument& document)
{
    WordTokens all = docconvert_tests::DumpTokens(document);
    WordTokens out;
    size_t i = 0;
    for (const DocToken* t = document.tokens; t; t = t->next, ++i) {
        std::string line = all[i];
        if (line.rfind("Other", 0) == 0) {
            switch (t->kind) {
            case DocKind::HyperlinkBegin: {
                const auto* link = dynamic_cast<const LinkPayload*>(t->payload);
                line = "HyperlinkBegin:" + docconvert_tests::Narrow(link ? link->target.Text() : L"");
                break;
            }
            case DocKind::HyperlinkText:
                line = "HyperlinkText" + line.substr(5);
                break;
            case DocKind::HyperlinkEnd:
                line = "HyperlinkEnd";
                break;
            case DocKind::Picture:
                line = "Picture";
                break;
            default:
                line = "K" + std::to_string(t->kind) + line.substr(5);
            }
        }
        // Closing tokens of run formats are left out: the tests look at what opens.
        const int32_t k = t->kind;
        if (k == DocKind::FontOff || k == DocKind::FontSizeOff || k == DocKind::AlignDefault)
            continue;
        if (i < 2 && (k == DocKind::FontOn || k == DocKind::FontSizeOn))
            continue;
        out.push_back(line);
    }
    return out;
}

class WordFiles : public ScratchFolderTest {
protected:
    bool Read(const std::string& bytes, ConvertedDocument& document, std::wstring& error)
    {
        const std::wstring path = WriteScratchFile(L"in.doc", bytes);
        wchar_t text[260] = L"unchanged";
        LNullTaskContext task;
        const bool ok = ReadWordDocument(text, path.c_str(), document, &task);
        error = text;
        return ok;
    }
    WordTokens Tokens(const wf::Doc& doc)
    {
        ConvertedDocument document;
        std::wstring error;
        EXPECT_TRUE(Read(wf::Build(doc), document, error)) << docconvert_tests::Narrow(error.c_str());
        return WordDump(document);
    }
};

wf::Doc PlainDoc(const std::u16string& text)
{
    wf::Doc doc;
    doc.text = text;
    doc.paragraphs = {{0, uint32_t(text.size()), ""}};
    doc.characters = {{0, uint32_t(text.size()), ""}};
    return doc;
}

} // namespace

TEST_F(WordFiles, RefusedFilesGiveTheirMessages)
{
    std::string older(8, '\0');
    wf::Put32(older, 0, 0x0068A5DC);
    wf::Put32(older, 4, 0x0409C033);
    std::string unknown = older;
    wf::Put32(unknown, 4, 0x12345678);
    wf::Doc shortLw = PlainDoc(u"x\r");
    shortLw.cslw = 21;
    wf::Doc fewPairs = PlainDoc(u"x\r");
    fewPairs.cbRgFcLcb = 92;
    wf::Doc olderDoc = PlainDoc(u"x\r");
    olderDoc.wordDocumentPrefix = older;
    wf::Doc unknownDoc = PlainDoc(u"x\r");
    unknownDoc.wordDocumentPrefix = unknown;
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* message;
    } cases[] = {
            {"older Word", wf::Build(olderDoc), L"Unsupported Word Version"},
            {"unknown second value", wf::Build(unknownDoc), L"File is not a valid .doc file"},
            {"cslw 21", wf::Build(shortLw), L"Unsupported Word Version"},
            {"cbRgFcLcb 92", wf::Build(fewPairs), L"Unsupported Word Version"},
            {"not a compound file", std::string(600, 'x'), L"File is not a valid .doc file"},
            {"no WordDocument stream", compound_fixture::Build(compound_fixture::Streams({{"Other", "x"}})).bytes,
             L"File is not a valid .doc file"},
            {"empty text", wf::Build(PlainDoc(u"")), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertedDocument document;
        std::wstring error;
        EXPECT_FALSE(Read(c.bytes, document, error));
        EXPECT_EQ(std::wstring(c.message), error);
    }
}

TEST_F(WordFiles, TextOfEachPieceKind)
{
    wf::Doc eight = PlainDoc(u"\x93q\x94\r");
    eight.compressed = true;
    eight.tableStreamOne = false; // "0Table"
    EXPECT_EQ(WordTokens{"Text:<201C>q<201D>"}, Tokens(eight));
    EXPECT_EQ((WordTokens{"Text:a b", "Tab", "Text:c", "LineBreak", "Text:d", "ParagraphEnd", "Text:e"}),
              Tokens(PlainDoc(u"a\xFEFF"
                              u"b\tc\vd\re\r")));
}

TEST_F(WordFiles, RunsStylesAndMapping)
{
    const std::string bold = wf::Sprm(0x0835, 1, 1);
    const std::string size24 = wf::Sprm(0x4A43, 24, 2);
    const struct {
        const char* name;
        wf::Doc doc;
        WordTokens tokens;
    } cases[] = {
            {"bold run then plain",
             [&] {
                 wf::Doc d = PlainDoc(u"Hello world\r");
                 d.characters = {{0, 5, bold}, {5, 12, ""}};
                 return d;
             }(),
             {"BoldOn", "Text:Hello", "BoldOff", "Text: world"}},
            {"the style centres, the paragraph's own left alignment loses",
             [&] {
                 wf::Doc d = PlainDoc(u"mid\r");
                 d.styleSheet = wf::OneStyleSheet(wf::Sprm(0x2461, 1, 1));
                 d.paragraphs = {{0, 4, wf::Sprm(0x2461, 0, 1)}};
                 return d;
             }(),
             {"FontOn:Calibri", "AlignCenter", "Text:mid"}},
            {"multiple line spacing 480 under 12 points",
             [&] {
                 wf::Doc d = PlainDoc(u"x\r");
                 d.paragraphs = {{0, 2, size24 + wf::Sprm(0x6412, 480 | (1u << 16), 4)}};
                 return d;
             }(),
             {"FontSizeOn:24", "SpaceAfter:24", "Text:x"}},
            {"exact line spacing of 240 twips",
             [&] {
                 wf::Doc d = PlainDoc(u"x\r");
                 d.paragraphs = {{0, 2, wf::Sprm(0x6412, 65536 - 240, 4)}};
                 return d;
             }(),
             {"SpaceAfter:12", "Text:x"}},
            {"highlight 6 and 0, colour 17, small capitals",
             [&] {
                 wf::Doc d = PlainDoc(u"ab\xE9\r");
                 d.characters = {{0, 4,
                                  wf::Sprm(0x2A0C, 6, 1) + wf::Sprm(0x2A0C, 0, 1) + wf::Sprm(0x2A42, 17, 1) +
                                          wf::Sprm(0x083A, 1, 1)}};
                 return d;
             }(),
             {"HighlightOn:ff0000", "TextColorOn", "Text:AB<00E9>"}},
            {"a huge paragraph grpprl naming itself ends",
             [&] {
                 wf::Doc d = PlainDoc(u"x\r");
                 std::string grpprl = wf::Sprm(0x6646, 0, 4) + wf::Sprm(0x2461, 2, 1);
                 d.data = std::string(2, '\0') + grpprl;
                 wf::Put16(d.data, 0, uint16_t(grpprl.size()));
                 d.paragraphs = {{0, 2, wf::Sprm(0x6646, 0, 4)}};
                 return d;
             }(),
             {"AlignRight", "Text:x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The style's default font is index 0 of an empty font table: "Calibri".
        EXPECT_EQ(c.tokens, Tokens(c.doc));
    }
}

TEST_F(WordFiles, HyperlinkFieldsAndOtherFields)
{
    EXPECT_EQ((WordTokens{"Text:see ", "HyperlinkBegin:http://example.org/a", "HyperlinkText:the site", "HyperlinkEnd",
                          "Text: now"}),
              Tokens(PlainDoc(u"see \x13 HYPERLINK \"http://example.org/a\" \x14the site\x15 now\r")));
    EXPECT_EQ((WordTokens{"Text:page ", "Text:7"}), Tokens(PlainDoc(u"page \x13 PAGE \x14"
                                                                    u"7\x15\r")));
}

TEST_F(WordFiles, TableRowOfTwoCells)
{
    wf::Doc d = PlainDoc(u"a\x07"
                         u"b\x07\x07"
                         u"after\r");
    const std::string inTable = wf::Sprm(0x2416, 1, 1);
    d.paragraphs = {{0, 2, inTable}, {2, 4, inTable}, {4, 5, inTable + wf::Sprm(0x2417, 1, 1)}, {5, 11, ""}};
    EXPECT_EQ((WordTokens{"TableBegin", "RowBegin", "CellBegin", "ShadingOn:0xFFFFFF", "Text:a", "CellEnd", "CellBegin",
                          "ShadingOn:0xFFFFFF", "Text:b", "CellEnd", "RowEnd", "TableEnd", "Text:after"}),
              Tokens(d));
}

TEST_F(WordFiles, InlinePictures)
{
    // PICF (68 bytes), an empty shape container, an FBSE with a 2-byte name, then the blip.
    auto data = [](uint16_t blipType, uint16_t instance, const std::string& image) {
        std::string picf(68, '\0');
        wf::Put16(picf, 4, 68);
        wf::Put16(picf, 6, 100);
        wf::Put16(picf, 28, 2880); // dxaGoal
        wf::Put16(picf, 30, 1440); // dyaGoal
        wf::Put16(picf, 32, 500);  // mx
        wf::Put16(picf, 34, 1000); // my
        std::string shape(8, '\0');
        wf::Put16(shape, 0, 0x000F);
        wf::Put16(shape, 2, 0xF004);
        std::string blip(8 + 17, '\0');
        wf::Put16(blip, 0, uint16_t(instance << 4));
        wf::Put16(blip, 2, blipType);
        wf::Put32(blip, 4, uint32_t(17 + image.size()));
        blip += image;
        std::string fbse(8 + 36, '\0');
        wf::Put16(fbse, 0, 0x0002);
        wf::Put16(fbse, 2, 0xF007);
        wf::Put32(fbse, 4, uint32_t(36 + 2 + blip.size()));
        fbse[8 + 33] = 2; // cbName
        fbse += std::string("n\0", 2);
        std::string all = picf + shape + fbse + blip;
        wf::Put32(all, 0, uint32_t(all.size()));
        return all;
    };
    auto doc = [&](const std::string& bytes) {
        wf::Doc d = PlainDoc(u"a\x01"
                             u"b\r");
        d.characters = {{0, 1, ""}, {1, 2, wf::Sprm(0x0855, 1, 1) + wf::Sprm(0x6A03, 0, 4)}, {2, 4, ""}};
        d.data = bytes;
        return d;
    };
    ConvertedDocument document;
    std::wstring error;
    ASSERT_TRUE(Read(wf::Build(doc(data(0xF01E, 0x6E0, "PNGBYTES"))), document, error));
    const PicturePayload* picture = nullptr;
    for (const DocToken* t = document.tokens; t; t = t->next)
        if (t->kind == DocKind::Picture)
            picture = dynamic_cast<const PicturePayload*>(t->payload);
    ASSERT_NE(nullptr, picture);
    EXPECT_STREQ(L"png", picture->fileType);
    EXPECT_DOUBLE_EQ(1.0, picture->width);
    EXPECT_DOUBLE_EQ(1.0, picture->height);
    EXPECT_EQ("PNGBYTES", std::string(reinterpret_cast<const char*>(picture->bytes), picture->byteCount));

    // A metafile gives no picture; the text around it stays.
    EXPECT_EQ((WordTokens{"Text:a", "K800", "Text:b"}), Tokens(doc(data(0xF01A, 0x3D4, "EMF"))));

    // A special run over two paragraphs gives its picture once, in the paragraph that holds it.
    wf::Doc two = PlainDoc(u"x\rz\x01\r");
    two.characters = {{0, 4, wf::Sprm(0x0855, 1, 1) + wf::Sprm(0x6A03, 0, 4)}, {4, 5, ""}};
    two.data = data(0xF01E, 0x6E0, "PNGBYTES");
    EXPECT_EQ((WordTokens{"K800", "Text:x", "ParagraphEnd", "K800", "Picture:png", "Text:z"}), Tokens(two));
}

TEST_F(WordFiles, OneRunOverManyParagraphs)
{
    // 20,000 paragraphs under a single paragraph run and a single character run: each paragraph's text
    // once, in order.
    std::u16string text;
    for (int i = 0; i < 20000; ++i) {
        for (char c : "para" + std::to_string(i))
            text += char16_t(c);
        text += u'\r';
    }
    ConvertedDocument document;
    std::wstring error;
    ASSERT_TRUE(Read(wf::Build(PlainDoc(text)), document, error));
    int next = 0;
    for (const DocToken* t = document.tokens; t; t = t->next) {
        if (t->kind != DocKind::Text)
            continue;
        const auto* payload = dynamic_cast<const TextPayload*>(t->payload);
        ASSERT_NE(nullptr, payload);
        ASSERT_EQ(L"para" + std::to_wstring(next), std::wstring(payload->Text(), payload->Length()));
        ++next;
    }
    EXPECT_EQ(20000, next);
}
