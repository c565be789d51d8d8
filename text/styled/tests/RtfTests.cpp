#include "testsupport/GuardedBytes.h"

#include "foundation/text/LByteString.h"
#include "text/styled/Rtf.h"
#include "text/styled/StyledText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RunAtRtf {
    uint32_t position;
    uint32_t kind;
    int32_t value;
    bool operator==(const RunAtRtf& other) const
    {
        return position == other.position && kind == other.kind && value == other.value;
    }
};

std::vector<RunAtRtf> RunsOf(const StyledText& st)
{
    std::vector<RunAtRtf> out;
    for (const LListNode* node = st.runs; node; node = node->next) {
        const auto* run = static_cast<const AttributeRun*>(node);
        out.push_back({run->position, run->kind, run->value});
    }
    return out;
}

std::string Write(const StyledText& st)
{
    LByteString out;
    EXPECT_TRUE(WriteRtf(st, out));
    return out.Text();
}

// One bold A in Arial 24, black, with the six runs a copied range starts with.
void MakeBoldA(StyledText& st)
{
    st.text.Assign(L"A");
    st.InternFontName(L"Arial");
    st.InternColor(LColor{0, 255});
    st.InsertRun(0, kAttributeFont, 0);
    st.InsertRun(0, kAttributeSize, 24);
    st.InsertRun(0, kAttributeColour, 0);
    st.InsertRun(0, kAttributeBold, 1);
    st.InsertRun(0, kAttributeItalic, 0);
    st.InsertRun(0, kAttributeUnderline, 0);
}

TEST(RtfWriter, BoldAInArialIsTheSmallDocument)
{
    StyledText st;
    MakeBoldA(st);
    EXPECT_EQ(Write(st), "{\\rtf1\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}{\\colortbl \\red0\\green0\\blue0;}"
                         "\\f\\fs24\\cf\\b\\i0\\ul0 A}");
}

TEST(RtfWriter, EscapesBreaksAndUnicode)
{
    StyledText st;
    st.text.Assign(L"a{b}\\\r\nc\n\x00E9\x20AC");
    st.InsertRun(9, kAttributeItalic, 1);
    st.InsertRun(50, kAttributeBold, 1); // past the text: not written
    // No tables: neither table is written. "\uc0" comes once, before the first character above 127, and
    // a carriage return and line feed pair makes one paragraph mark; a lone line feed after a CR
    // pair is not the first break kind and writes nothing.
    EXPECT_EQ(Write(st), "{\\rtf1\\deff0a\\{b\\}\\\\\\par c\\i\\uc0 \\u233 \\u8364 }");
}

TEST(RtfWriter, LineFeedsAreParagraphsAndColoursKeepTheirBytes)
{
    StyledText st;
    st.text.Assign(L"x\ny\n");
    st.SetColor(1, LColor{0x00332211, 7});
    EXPECT_EQ(Write(st), "{\\rtf1\\deff0{\\colortbl \\red0\\green0\\blue0;\\red17\\green34\\blue51;}x\\par y\\par }");
}

TEST(RtfReader, GroupsRestoreTheFormatAfterThem)
{
    StyledText st;
    EXPECT_TRUE(ReadRtf("{\\b bold}plain", st));
    EXPECT_STREQ(st.GetText(), L"boldplain");
    EXPECT_EQ(RunsOf(st), (std::vector<RunAtRtf>{{0, kAttributeBold, 1}, {4, kAttributeBold, 0}}));
}

TEST(RtfReader, ControlWordsAndSymbols)
{
    struct Case {
        const char* input;
        const wchar_t* text;
        bool result;
    };
    const Case cases[] = {
            {"\\u8364?x",
             L"\x20AC"
             L"x",
             true},
            {"\\u-4064?", L"\xF020", true},
            {"\\u233\\'e9x", L"\x00E9x", true}, // the escaped replacement of \uc1 readers is skipped
            {"a\\par b\\line c\\tab d", L"a\nb\nc\td", true},
            {"\\lquote\\rquote\\ldblquote\\rdblquote", L"\x2018\x2019\x201C\x201D", true},
            {"\\{\\}\\\\", L"{}\\", true},
            {"a\\\nb\\\rc", L"a\nb\rc", true},
            {"x\r\ny", L"xy", true},
            {"\\'e9t\\'e9", L"\x00E9t\x00E9", true},
            {"a\\unknownword5 b", L"ab", true},
            {"a{\\*\\generator Someone;}b", L"ab", true},
            {"a{\\pict\\pngblip 89504e47\\par}b", L"ab", true},
            {"ab}cd", L"ab", false},
            {"ab\\", L"ab", false},
            {"ab\\'4", L"ab", true},   // truncated escape: the end of the input
            {"ab\\'4g", L"ab", false}, // a bad digit
            {"a\\abcdefghijklmnopqrstuvwxyzabcd b", L"a", false},
            {"a\\abcdefghijklmnopqrstuvwxyzabc b", L"ab", true},
            {"\\b12345678901234567890x", L"x", true}, // a 20-character number counts as absent
            // \uc sets how many replacement characters follow each \u, until its group ends.
            {"caf\\uc2\\u233\\'65\\'9f!", L"caf\x00E9!", true},
            {"caf\\uc2\\u233 e?!", L"caf\x00E9!", true},
            {"\\uc2\\u233\\b xy", L"\x00E9y", true}, // a control word counts as one
            {"\\uc0\\u233?", L"\x00E9?", true},
            {"{\\uc3 \\u233ab}\\u233?c",
             L"\x00E9\x00E9"
             L"c",
             true},
            {"\\uc2\\u233{x}", L"\x00E9x", true},
            // Information, footnotes, headers and footers are not body text; a footnote's anchor
            // shows its number.
            {"{\\info{\\title T}{\\author A}}body", L"body", true},
            {"a\\chftn{\\footnote \\chftn note\\par more}b\\chftn{\\footnote x}", L"a1b2", true},
            {"{\\header head\\par two}{\\footerl foot}{\\headerf h}text", L"text", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        StyledText st;
        EXPECT_EQ(ReadRtf(c.input, st), c.result);
        EXPECT_EQ(std::wstring(st.GetText()), std::wstring(c.text));
    }
}

TEST(RtfReader, AttributeDefaultsAndTables)
{
    StyledText st;
    const char* rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{Times;}{\\f5\\fcharset204 ;}}"
                      "{\\colortbl;\\red255\\green128\\blue1;}"
                      "\\fs A\\f1\\cf1\\i\\ul B\\ulnone\\i0 C}";
    EXPECT_TRUE(ReadRtf(rtf, st));
    EXPECT_STREQ(st.GetText(), L"ABC");
    ASSERT_EQ(st.fontNames.count, 6u);
    EXPECT_STREQ(st.GetFontName(0), L"Arial");
    EXPECT_STREQ(st.GetFontName(1), L"Times"); // the entry after the previous one
    EXPECT_STREQ(st.GetFontName(5), L"Arial"); // an empty name
    ASSERT_EQ(st.colors.count, 2u);
    EXPECT_EQ(st.colors[0].colour, 0u);
    EXPECT_EQ(st.colors[1].colour, 0x0180FFu);
    EXPECT_EQ(st.colors[1].alpha, 255);
    EXPECT_EQ(RunsOf(st), (std::vector<RunAtRtf>{{0, kAttributeSize, 10},
                                                 {1, kAttributeFont, 1},
                                                 {1, kAttributeColour, 1},
                                                 {1, kAttributeItalic, 1},
                                                 {1, kAttributeUnderline, 1},
                                                 {2, kAttributeUnderline, 0},
                                                 {2, kAttributeItalic, 0},
                                                 {3, kAttributeFont, 0}, // the closing brace restores the format
                                                 {3, kAttributeColour, 0}}));
}

TEST(RtfReader, EscapesDecodeInTheFontsCodePage)
{
    StyledText st;
    // Character set 204 is code page 1251: 0xC0 is Cyrillic A.
    EXPECT_TRUE(ReadRtf("{\\fonttbl{\\f1\\fcharset204 Cyr;}}\\f1\\'c0", st));
    EXPECT_STREQ(st.GetText(), L"\x0410");
    EXPECT_EQ(CodePageOfCharset(128), 932u);
    EXPECT_EQ(CodePageOfCharset(3), 0u);
}

TEST(RtfReader, OutsideNumbersAreHarmless)
{
    StyledText st;
    EXPECT_TRUE(ReadRtf("{\\colortbl;}\\f99999999999 a\\f-1 b\\f32768 c\\cf7 d"
                        "{\\fonttbl{\\f99999 X;}{\\f40000\\fcharset0 Y;}}e",
                        st));
    EXPECT_STREQ(st.GetText(), L"abcde");
    // Only the colour run is there; no font run and no font table entry past the limit.
    EXPECT_EQ(RunsOf(st), (std::vector<RunAtRtf>{{3, kAttributeColour, 7}}));
    EXPECT_LE(st.fontNames.count, kMaxStyleTableEntries);
    EXPECT_EQ(st.GetColor(7).colour, 0u); // a colour past the table reads as black
}

TEST(RtfReader, DeepNestingStopsAndKeepsWhatWasRead)
{
    std::string deep = "ab";
    deep.append(100000, '{');
    deep += "cd";
    StyledText st;
    EXPECT_FALSE(ReadRtf(deep.c_str(), st));
    EXPECT_STREQ(st.GetText(), L"ab");

    std::string fine = "x";
    fine.append(kMaxRtfGroupDepth, '{');
    fine += "y";
    fine.append(kMaxRtfGroupDepth, '}');
    StyledText ok;
    EXPECT_TRUE(ReadRtf(fine.c_str(), ok));
    EXPECT_STREQ(ok.GetText(), L"xy");
}

TEST(RtfReader, EveryPrefixOfADocumentEndsCleanly)
{
    // A 2 KB document with every construct the reader knows, cut at every length and read from a block
    // that ends against a guard page, so a read past its terminator faults at once.
    StyledText source;
    std::wstring text;
    for (int i = 0; text.size() < 1400; ++i)
        text += (i % 7 == 0) ? L"\x00E9\x4E2D{}\\\n" : L"word ";
    source.text.Assign(text.c_str());
    source.InternFontName(L"Arial");
    source.InternFontName(L"Courier New");
    source.InternColor(LColor{0x0000FF, 255});
    source.InternColor(LColor{0x00FF00, 255});
    for (uint32_t p = 0; p < source.Length(); p += 37) {
        source.InsertRun(p, kAttributeFont, static_cast<int32_t>(p % 2));
        source.InsertRun(p, kAttributeBold, static_cast<int32_t>(p % 3 == 0));
        source.InsertRun(p, kAttributeColour, static_cast<int32_t>(p % 2));
        source.InsertRun(p, kAttributeSize, 20 + static_cast<int32_t>(p % 5));
    }
    LByteString rtf;
    ASSERT_TRUE(WriteRtf(source, rtf));
    std::string whole = rtf.Text();
    whole += "{\\pict 0a0b}{\\*\\x \\'41}\\'e9\\'e8\\u20013?";
    ASSERT_GT(whole.size(), 2000u);

    StyledText back;
    EXPECT_TRUE(ReadRtf(rtf.Text(), back));
    EXPECT_EQ(std::wstring(back.GetText()), text);

    for (size_t n = 0; n <= whole.size(); ++n) {
        GuardedBytes block(whole.substr(0, n));
        ASSERT_TRUE(block.IsValid());
        StyledText st;
        ReadRtf(reinterpret_cast<const char*>(block.data()), st);
        ASSERT_LE(st.Length(), text.size() + 8) << n;
    }
}

TEST(Rtf, WrittenTextReadsBackWithItsFormat)
{
    StyledText source;
    MakeBoldA(source);
    source.text.Assign(L"A bc\n\x00FC");
    source.InternFontName(L"Courier New");
    source.InternColor(LColor{0x0000FF, 255});
    source.InsertRun(2, kAttributeFont, 1);
    source.InsertRun(2, kAttributeColour, 1);
    source.InsertRun(2, kAttributeBold, 0);
    LByteString rtf;
    ASSERT_TRUE(WriteRtf(source, rtf));
    StyledText back;
    ASSERT_TRUE(ReadRtf(rtf.Text(), back));
    EXPECT_STREQ(back.GetText(), L"A bc\n\x00FC");
    EXPECT_STREQ(back.GetFontName(1), L"Courier New");
    EXPECT_EQ(back.GetColor(1).colour, 0x0000FFu);
    const CharFormat at0 = back.FormatAt(0);
    const CharFormat at3 = back.FormatAt(3);
    EXPECT_EQ(at0.bold, 1);
    EXPECT_EQ(at0.size, 24);
    EXPECT_EQ(at3.bold, 0);
    EXPECT_EQ(at3.font, 1);
    EXPECT_EQ(at3.colour, 1);
}

} // namespace
