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

namespace {

// Drawing records for the floating-picture tests: header (version and instance, type, length), body.
std::string FloatRecord(uint16_t verInstance, uint16_t type, const std::string& body)
{
    std::string r(8, '\0');
    wf::Put16(r, 0, verInstance);
    wf::Put16(r, 2, type);
    wf::Put32(r, 4, uint32_t(body.size()));
    return r + body;
}

// A blip record with one uid and the tag byte before the image bytes.
std::string FloatBlip(uint16_t type, uint16_t instance, const std::string& image)
{
    return FloatRecord(uint16_t(instance << 4), type, std::string(17, '\0') + image);
}

// A blip store entry: its fields (foDelay at 28, cbName at 33), the name, then an embedded blip or none.
std::string FloatFbse(uint32_t foDelay, const std::string& name, const std::string& embedded)
{
    std::string fields(36, '\0');
    wf::Put32(fields, 28, foDelay);
    fields[33] = char(name.size());
    return FloatRecord(0x0002, 0xF007, fields + name + embedded);
}

// A shape container: its FSP, a primary property table holding the pib (a blip number, or with
// complexBlip the blip record itself as complex data), and a child anchor when childWidth is set.
std::string FloatShape(int32_t spid, uint32_t pib, const std::string& complexBlip = "", int32_t childWidth = 0,
                       int32_t childHeight = 0)
{
    std::string fsp(8, '\0');
    wf::Put32(fsp, 0, uint32_t(spid));
    std::string props(12, '\0');
    wf::Put16(props, 0, 0x007F); // a simple property before the pib
    wf::Put16(props, 6, complexBlip.empty() ? 0x4104 : 0x8104);
    wf::Put32(props, 8, complexBlip.empty() ? pib : uint32_t(complexBlip.size()));
    std::string body = FloatRecord(0x0002, 0xF00A, fsp);
    if (pib || !complexBlip.empty())
        body += FloatRecord(0x0023, 0xF00B, props + complexBlip);
    if (childWidth) {
        std::string anchor(16, '\0');
        wf::Put32(anchor, 8, uint32_t(childWidth));
        wf::Put32(anchor, 12, uint32_t(childHeight));
        body += FloatRecord(0x0000, 0xF00F, anchor);
    }
    return FloatRecord(0x000F, 0xF004, body);
}

std::string FloatGroup(const std::string& children)
{
    return FloatRecord(0x000F, 0xF003, FloatRecord(0x0001, 0xF009, std::string(16, '\0')) + children);
}

// The drawing data: the drawing group with its blip store, then one drawing holding the shapes.
std::string FloatDrawing(const std::vector<std::string>& fbses, const std::string& shapes)
{
    std::string store;
    for (const std::string& f : fbses)
        store += f;
    const std::string group =
            FloatRecord(0x000F, 0xF000, FloatRecord(uint16_t(0x000F | fbses.size() << 4), 0xF001, store));
    return group + '\0' + FloatRecord(0x000F, 0xF002, FloatRecord(0x0010, 0xF008, std::string(8, '\0')) + shapes);
}

// Shape anchors at character positions cps (the last one ends the final anchor), each spid spanning
// 2,880 by 1,440 twips.
std::string FloatAnchors(const std::vector<uint32_t>& cps, const std::vector<int32_t>& spids)
{
    std::string plc;
    for (uint32_t cp : cps) {
        plc += std::string(4, '\0');
        wf::Put32(plc, plc.size() - 4, cp);
    }
    for (int32_t spid : spids) {
        std::string fspa(26, '\0');
        wf::Put32(fspa, 0, uint32_t(spid));
        wf::Put32(fspa, 4, 1000);         // xaLeft
        wf::Put32(fspa, 12, 1000 + 2880); // xaRight
        wf::Put32(fspa, 16, 1440);        // yaBottom
        plc += fspa;
    }
    return plc;
}

struct FloatPicture {
    std::string type;
    std::string bytes;
    double width;
    double height;
    bool operator==(const FloatPicture& o) const
    {
        return type == o.type && bytes == o.bytes && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& os, const FloatPicture& p)
{
    return os << p.type << " " << p.bytes << " " << p.width << " x " << p.height;
}

} // namespace

TEST_F(WordFiles, FloatingPictures)
{
    // "a", a floating shape (character 8 in a special run), "b", a second one, "c".
    const std::u16string text = u"a\x08"
                                u"b\x08"
                                u"c\r";
    wf::Doc base = PlainDoc(text);
    base.characters = {
            {0, 1, ""}, {1, 2, wf::Sprm(0x0855, 1, 1)}, {2, 3, ""}, {3, 4, wf::Sprm(0x0855, 1, 1)}, {4, 6, ""}};
    const uint32_t tail = wf::TailOffset(base);
    const std::string jpeg = FloatBlip(0xF01D, 0x46A, "JPEGBYTES");
    const std::string png = FloatBlip(0xF01E, 0x6E0, "PNGBYTES");
    // Blip 1 embedded after a 12-byte name; blip 2 in "WordDocument" at its delay offset.
    const std::vector<std::string> store = {FloatFbse(0, "twelve bytes", png), FloatFbse(tail, "", "")};
    const FloatPicture jpegFspa{"jpg", "JPEGBYTES", 2.0, 1.0};
    const FloatPicture pngFspa{"png", "PNGBYTES", 2.0, 1.0};
    struct Case {
        const char* name;
        std::string shapes;
        std::vector<int32_t> spids; // the anchors of the two characters 8
        std::vector<FloatPicture> expected;
        std::string anchors; // replaces the anchors when set
    } cases[] = {
            {"blips from the store and from WordDocument",
             FloatShape(1025, 1) + FloatShape(1026, 2),
             {1026, 1025},
             {jpegFspa, pngFspa}},
            {"a complex pib holds its blip, sized by the child anchor",
             FloatShape(1025, 0, png, 914400, 457200) + FloatShape(1026, 2),
             {1025, 1026},
             {{"png", "PNGBYTES", 1.0, 0.5}, jpegFspa}},
            {"the group's own shape brings out every shape of the group, nested too",
             FloatGroup(FloatShape(2000, 0) + FloatShape(2001, 1) +
                        FloatGroup(FloatShape(2003, 0) + FloatShape(2002, 2))),
             {2000, 9999},
             {pngFspa, jpegFspa}},
            {"a later shape of a group brings out itself alone",
             FloatGroup(FloatShape(2000, 0) + FloatShape(2001, 1) + FloatShape(2002, 2)),
             {2002, 2001},
             {jpegFspa, pngFspa}},
            {"a pib naming no blip, and a metafile blip, give nothing",
             FloatShape(1025, 3) + FloatShape(1026, 0, FloatBlip(0xF01A, 0x3D4, "EMF")),
             {1025, 1026},
             {}},
            {"anchors whose size does not add up give nothing",
             FloatShape(1025, 1),
             {1025, 1025},
             {},
             FloatAnchors({1, 3, 5}, {1025, 1025}) + "x"},
            {"a position without an anchor gives nothing",
             FloatShape(1025, 1),
             {1025},
             {},
             FloatAnchors({4, 5}, {1025})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wf::Doc doc = base;
        doc.wordDocumentTail = jpeg;
        doc.dggInfo = FloatDrawing(store, c.shapes);
        doc.plcSpaMom = c.anchors.empty() ? FloatAnchors({1, 3, 5}, c.spids) : c.anchors;
        ConvertedDocument document;
        std::wstring error;
        ASSERT_TRUE(Read(wf::Build(doc), document, error));
        std::vector<FloatPicture> pictures;
        std::string words;
        for (const DocToken* t = document.tokens; t; t = t->next) {
            if (const auto* p = dynamic_cast<const PicturePayload*>(t->payload))
                pictures.push_back({docconvert_tests::Narrow(p->fileType),
                                    std::string(reinterpret_cast<const char*>(p->bytes), p->byteCount), p->width,
                                    p->height});
            else if (const auto* text = dynamic_cast<const TextPayload*>(t->payload); text && t->kind == DocKind::Text)
                words += docconvert_tests::Narrow(text->Text());
        }
        EXPECT_EQ(c.expected, pictures);
        EXPECT_EQ("abc", words); // the text around the shapes stays
    }
}

TEST_F(WordFiles, DamagedDrawingDataEnds)
{
    // Group containers nested 100,000 deep, each claiming the rest of the data, and a shape record whose
    // length runs past the end: the search ends without a picture and the text stays.
    wf::Doc doc = PlainDoc(u"x\x08y\r");
    doc.characters = {{0, 1, ""}, {1, 2, wf::Sprm(0x0855, 1, 1)}, {2, 4, ""}};
    std::string nested;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        std::string h(8, '\0');
        wf::Put16(h, 0, 0x000F);
        wf::Put16(h, 2, 0xF003);
        wf::Put32(h, 4, uint32_t(8 * (depth - 1 - i) + 8));
        nested += h;
    }
    std::string broken(8, '\0');
    wf::Put16(broken, 0, 0x000F);
    wf::Put16(broken, 2, 0xF004);
    wf::Put32(broken, 4, 0xFFFFFFF0u);
    nested += broken;
    doc.dggInfo = FloatDrawing({FloatFbse(0, "", FloatBlip(0xF01E, 0x6E0, "P"))}, nested);
    doc.plcSpaMom = FloatAnchors({1, 2}, {1025});
    ConvertedDocument document;
    std::wstring error;
    ASSERT_TRUE(Read(wf::Build(doc), document, error));
    EXPECT_EQ((WordTokens{"Text:x", "K800", "Text:y"}), WordDump(document));
}
