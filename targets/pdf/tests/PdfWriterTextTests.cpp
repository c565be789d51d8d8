// Text in the PDF writer: standard fonts for WinAnsi text in standard faces, embedded TrueType subsets
// with ToUnicode maps for everything else, synthetic styles, fallback faces, and the box layout.
#include "foundation/text/LFontDesc.h"
#include "targets/pdf/PdfStandardFonts.h"
#include "targets/pdf/tests/PdfTestSupport.h"
#include "targets/pdf/tests/PdfTextFixtures.h"

#include <gtest/gtest.h>

namespace {

LFontDesc Face(const wchar_t* face, float size, uint32_t style = 0)
{
    LFontDesc desc;
    desc.Set(face, size, LFontDesc::UnitPixels, style);
    return desc;
}

} // namespace

TEST(PdfWriterText, StandardFacesUseTheStandardFontsForWinAnsiText)
{
    const PdfFile plain = WritePage([](PdfWriter& writer) {
        writer.SetFont(Face(L"Arial", 20, LFontDesc::StyleBold));
        writer.DrawText(10, 50, L"Hello");
        writer.SetFont(Face(L"Arial", 20));
        writer.DrawText(10, 80, L"(a)\\");
    });
    ASSERT_TRUE(plain.xrefValid);
    EXPECT_EQ(1, plain.Count("/BaseFont /Helvetica-Bold /Subtype /Type1 /Encoding /WinAnsiEncoding"));
    EXPECT_EQ(1, plain.Count("/BaseFont /Helvetica /Subtype /Type1"));
    EXPECT_FALSE(plain.Has("/FontFile2"));
    const std::string content = plain.PageContent();
    EXPECT_NE(std::string::npos, content.find("/FNT_Helvetica_Bold 20.000000 Tf 100.000000 Tz 0.000000 Tw"));
    EXPECT_NE(std::string::npos, content.find("(Hello) Tj"));
    EXPECT_NE(std::string::npos, content.find("(\\(a\\)\\\\) Tj"));

    // A Greek letter in the same face adds an embedded subset shown for that letter alone.
    const PdfFile greek = WritePage([](PdfWriter& writer) {
        writer.SetFont(Face(L"Arial", 20, LFontDesc::StyleBold));
        writer.DrawText(10, 50, L"Hello \x03A9");
    });
    ASSERT_TRUE(greek.xrefValid);
    EXPECT_EQ(1, greek.Count("/FontFile2"));
    EXPECT_EQ(1, greek.Count("/Subtype /Type0"));
    EXPECT_TRUE(greek.Has("/BaseFont /AAAAAA+"));
    EXPECT_TRUE(greek.Has("(Hello ) Tj"));
    const std::string greekContent = greek.PageContent();
    const size_t embedded = greekContent.find("/FNT_EMD_Arial_Bold");
    ASSERT_NE(std::string::npos, embedded);
    const size_t show = greekContent.find("> Tj", embedded);
    const size_t open = greekContent.rfind('<', show);
    EXPECT_EQ(5u, show - open); // one glyph id of four digits
    EXPECT_EQ(1, greek.Count("beginbfchar"));
}

TEST(PdfWriterText, FixtureFaceIsEmbeddedWithSyntheticStylesAndToUnicode)
{
    const wchar_t* face = pdf_text_fixtures::FixtureFace();
    ASSERT_NE(nullptr, face);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.SetFont(Face(face, 10, LFontDesc::StyleBold | LFontDesc::StyleItalic));
        EXPECT_STREQ("QuorvelFixture,BoldItalic", writer.CurrentFontName());
        EXPECT_TRUE(writer.IsTrueTypeActive());
        writer.DrawText(10, 50, L"ABC");
    });
    ASSERT_TRUE(file.xrefValid);
    const std::string content = file.PageContent();
    EXPECT_NE(std::string::npos, content.find("2 Tr 0.200000 w")) << content;
    EXPECT_NE(std::string::npos, content.find("1.000000 0.000000 0.341987 -1.000000 10.000000")) << content;
    EXPECT_NE(std::string::npos, content.find("<002000210022> Tj"));
    EXPECT_TRUE(file.Has("<0020> <0022> <0041>\n"));
    EXPECT_TRUE(file.Has("/BaseFont /AAAAAA+QuorvelFixture /Subtype /Type0"));
    EXPECT_TRUE(file.Has("/W [ 32 [532.00] 33 [533.00] 34 [534.00] ]"));
    EXPECT_TRUE(file.Has("/Name /FNT_EMD_QuorvelFixture_BoldItalic /Encoding /Identity-H"));

    // A face loaded but never shown is not written; two uses share one font.
    const PdfFile unused = WritePage([&](PdfWriter& writer) {
        writer.SetFont(Face(face, 10));
        writer.DrawText(0, 20, L"ab");
        writer.DrawText(0, 40, L"cd");
        writer.SetFont(Face(face, 10, LFontDesc::StyleItalic));
    });
    EXPECT_EQ(1, unused.Count("/FontFile2"));
    EXPECT_EQ(1, unused.Count("/Subtype /Type0"));
}

TEST(PdfWriterText, MissingCharactersGoToTheFallbackFace)
{
    const wchar_t* face = pdf_text_fixtures::FixtureFace();
    ASSERT_NE(nullptr, face);
    static const wchar_t* const kFallbacks[] = {L"No Such Face", L"DejaVu Sans"};
    PdfWriter::SetFallbackFacesForTesting(kFallbacks, 2);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.SetFont(Face(face, 10));
        writer.DrawText(10, 50,
                        L"ab\x03B1\x03B2"
                        L"cd");
        EXPECT_STREQ("QuorvelFixture", writer.CurrentFontName()); // back on its own face
    });
    PdfWriter::SetFallbackFacesForTesting(nullptr, 0);
    ASSERT_TRUE(file.xrefValid);
    EXPECT_EQ(2, file.Count("/FontFile2"));
    const std::string content = file.PageContent();
    const size_t first = content.find("/FNT_EMD_QuorvelFixture ");
    const size_t fallback = content.find("/FNT_EMD_DejaVuSans ");
    const size_t last = content.rfind("/FNT_EMD_QuorvelFixture ");
    ASSERT_NE(std::string::npos, fallback);
    EXPECT_LT(first, fallback);
    EXPECT_LT(fallback, last);
}

TEST(PdfWriterText, FittingMeasuringAndBoxes)
{
    const wchar_t* face = pdf_text_fixtures::FixtureFace();
    ASSERT_NE(nullptr, face);
    TempFilePath path;
    PdfWriter writer(path.c_str(), 72u);
    writer.BeginPage();
    writer.SetFont(Face(face, 10));
    // Advances at size 10: blank 5.01, a 5.02, b 5.03, c 5.04, d 5.05.
    EXPECT_NEAR(5.02 + 5.03 + 5.01, writer.TextRunWidth(L"ab ", 3), 1e-9);
    LString line;
    EXPECT_EQ(3u, writer.FitTextLine(L"ab cd", line, 20.2)); // four characters fit: cut after the blank
    EXPECT_STREQ(L"ab ", line.Text());
    EXPECT_EQ(2u, writer.FitTextLine(L"abcd", line, 10.1));  // a word wider than the box is cut
    EXPECT_EQ(0u, writer.FitTextLine(L"abcd", line, 4.0));   // not even one character
    EXPECT_EQ(3u, writer.FitTextLine(L"a\r\nb", line, 100)); // CR LF ends the line and counts
    EXPECT_STREQ(L"a\r\n", line.Text());
    EXPECT_NEAR(5.05 + 5.04, writer.TextWidth(L"a\ndc\nb"), 1e-9);
    EXPECT_EQ(11, writer.MeasureTextWidth(L"ab"));
    // Three lines: 3 x (line height + gap) - gap; the face's height is 1.15 x the size and its gap 0.
    EXPECT_NEAR(writer.LineHeight() * 3 + writer.LineGap() * 2, writer.MeasureWrappedHeight(L"a\nb\nc", 100.0f), 1e-4);
    EXPECT_NEAR(34.5, writer.MeasureWrappedHeight(L"a\nb\nc", 100.0f), 1e-4);
    EXPECT_EQ(0, writer.MeasureWrappedHeight(L"", 100.0f));
    writer.EndPage();
    writer.Finish();
}

TEST(PdfWriterText, BoxesWrapAlignAndSkipLinesOutside)
{
    const wchar_t* face = pdf_text_fixtures::FixtureFace();
    ASSERT_NE(nullptr, face);
    auto shows = [](const std::string& content) {
        std::vector<std::string> lines;
        for (size_t at = content.find(" Tm\r\n"); at != std::string::npos; at = content.find(" Tm\r\n", at + 1)) {
            const size_t start = content.rfind("\r\n", at) + 2;
            lines.push_back(content.substr(start, at - start));
        }
        return lines;
    };
    // "ab cd" in a box four characters wide: two lines, the first without its blank.
    const PdfFile wrapped = WritePage([&](PdfWriter& writer) {
        writer.SetFont(Face(face, 10));
        writer.DrawTextBox(L"ab cd", 10, 10, 20.2f, 0, PdfTextAlignment{});
    });
    const std::string content = wrapped.PageContent();
    EXPECT_NE(std::string::npos, content.find("<00020003> Tj"));
    EXPECT_NE(std::string::npos, content.find("<00040005> Tj"));
    const std::vector<std::string> placed = shows(content);
    ASSERT_EQ(2u, placed.size());
    // Baselines: top 10 + line height 11.5 + descent -2.5, then one line lower.
    EXPECT_EQ("1.000000 0.000000 0.000000 -1.000000 10.000000 19.000000", placed[0]);
    EXPECT_EQ("1.000000 0.000000 0.000000 -1.000000 10.000000 30.500000", placed[1]);

    // Bottom alignment in a box one line high keeps the last line; right alignment moves it.
    const PdfFile bottom = WritePage([&](PdfWriter& writer) {
        writer.SetFont(Face(face, 10));
        writer.DrawTextBox(L"ab\ncd", 10, 10, 40, 11.5f, PdfTextAlignment{2, 2});
    });
    const std::vector<std::string> kept = shows(bottom.PageContent());
    ASSERT_EQ(1u, kept.size());
    EXPECT_NE(std::string::npos, bottom.PageContent().find("<00040005> Tj"));
    EXPECT_EQ("1.000000 0.000000 0.000000 -1.000000 39.910000 19.000000", kept[0]);
}

TEST(PdfWriterText, StandardFontTables)
{
    EXPECT_EQ(0, StandardFontIndex("Helvetica"));
    EXPECT_EQ(13, StandardFontIndex("ZapfDingbats"));
    EXPECT_EQ(-1, StandardFontIndex("Arial"));
    char name[64];
    EXPECT_TRUE(MapToStandardFont("Times New Roman", true, true, name, sizeof(name)));
    EXPECT_STREQ("Times-BoldItalic", name);
    EXPECT_TRUE(MapToStandardFont("Arial", false, true, name, sizeof(name)));
    EXPECT_STREQ("Helvetica-Oblique", name);
    EXPECT_FALSE(MapToStandardFont("Symbol", true, false, name, sizeof(name)));
    EXPECT_FALSE(MapToStandardFont("arial", false, false, name, sizeof(name)));
    EXPECT_EQ(667, StandardCharWidth(0, 'A'));
    EXPECT_EQ(600, StandardCharWidth(9, 'i'));
    EXPECT_DOUBLE_EQ(278 + 556, StandardTextWidth("Helvetica", " a", 2));
    EXPECT_DOUBLE_EQ(1200, StandardTextWidth("NotStandard", "ab", 2));
    EXPECT_TRUE(IsWinAnsiCharacter(0x20AC));
    EXPECT_FALSE(IsWinAnsiCharacter(0x0391));
    LByteString ansi;
    ToWinAnsi(L"a\x20AC\x0391z", 4, ansi);
    EXPECT_STREQ("a\x80", ansi.Text()); // ends at the first character without a byte
}
