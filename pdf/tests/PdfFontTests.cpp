// Simple-font encodings and Differences, ToUnicode CMaps, font dictionaries (widths, names, character
// decoding) and the standard 14 fonts' metrics against the URW AFM files they were generated from.
#include "pdf/PdfLexer.h"
#include "pdf/fonts/PdfCMap.h"
#include "pdf/fonts/PdfEncoding.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfStandardFonts.h"
#include "pdf/render/PdfResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

PdfObjectPtr ObjectFromText(const std::string& text)
{
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    PdfToken token = lexer.NextToken();
    if (token.kind == kPdfKeyword) {
        const std::string& word = static_cast<PdfString*>(token.object.Get())->Bytes();
        if (word == "<<")
            return PdfObjectPtr(ParseDictionary(lexer, nullptr).Get());
        if (word == "[")
            return PdfObjectPtr(ParseArray(lexer, nullptr, true).Get());
    }
    return token.object;
}

PdfCMap ParsedCMap(const std::string& text)
{
    PdfCMap map;
    map.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return map;
}

std::wstring MapText(const PdfCMap& map, uint32_t code)
{
    std::wstring text;
    return map.MapToUnicode(code, text) ? text : L"(none)";
}

PdfPtr<PdfFont> FontFromText(const std::string& text, PdfResourceCache& cache)
{
    PdfObjectPtr object = ObjectFromText(text);
    return LoadPdfFont(object.Get(), &cache);
}

} // namespace

TEST(PdfEncodings, DifferencesAndBaseEncodings)
{
    struct Case {
        const char* entry;
        bool ok;
        uint16_t code;
        const char* name; // null: none
        uint16_t unicode;
    };
    const Case cases[] = {
            // A Differences array starting with a name fails; its names are not taken.
            {"<< /Differences [/a /b] >>", false, 0, nullptr, 0},
            // [32 /space /a /b] renames 32 to 34; without a base the code is its own Unicode value.
            {"<< /Differences [32 /space /a /b] >>", true, 34, "b", 34},
            {"<< /Differences [32 /space /a /b 65 /c] >>", true, 65, "c", 65},
            // Over a base, a renamed code takes the Unicode value of the base code with that name.
            {"<< /BaseEncoding /WinAnsiEncoding /Differences [65 /eacute] >>", true, 65, "eacute", 0xE9},
            // A name missing from the base keeps the code.
            {"<< /BaseEncoding /WinAnsiEncoding /Differences [65 /g123] >>", true, 65, "g123", 0x41},
            // A code given again takes the later name.
            {"<< /BaseEncoding /StandardEncoding /Differences [39 /a 39 /quotesingle] >>", true, 39, "quotesingle",
             0x27},
            {"/MacRomanEncoding", true, 0xAD, nullptr, 0x2260},
            {"/StandardEncoding", true, 0x27, "quoteright", 0x2019},
            {"/MacExpertEncoding", true, 0x8D, "Ccedillasmall", 0xF7E7},
            {"/PDFDocEncoding", true, 0x18, "breve", 0x02D8},
            {"/PDFDocEncoding", true, 0xAD, nullptr, 0},
            {"/NoSuchEncoding", false, 0x41, nullptr, 0x41},
            {"<< /BaseEncoding /Bogus >>", false, 0x41, nullptr, 0x41},
            // A stream or number changes nothing and succeeds.
            {"12", true, 0x41, nullptr, 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        PdfDifferencesEncoding encoding;
        PdfObjectPtr object = ObjectFromText(c.entry);
        EXPECT_EQ(encoding.SetFromEncodingObject(object.Get()), c.ok);
        const char* name = encoding.GlyphName(c.code);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr);
        EXPECT_EQ(encoding.CodeToUnicode(c.code), c.unicode);
    }
}

TEST(PdfEncodings, BuiltInTables)
{
    PdfWinAnsiEncoding win;
    EXPECT_EQ(win.CodeToUnicode(0x7F), 0x2022);
    EXPECT_STREQ(win.GlyphName(0x7F), "bullet");
    EXPECT_EQ(win.CodeToUnicode(0x81), 0x2022);
    EXPECT_STREQ(win.GlyphName(0x81), "bullet");
    EXPECT_EQ(win.CodeToUnicode(0x1F), 0x1F);
    EXPECT_EQ(win.GlyphName(0x1F), nullptr);
    EXPECT_EQ(win.CodeToUnicode(0x80), 0x20AC);
    EXPECT_STREQ(win.GlyphName(0x80), "Euro");
    EXPECT_STREQ(win.GlyphName(0x27), "quotesingle");
    PdfSymbolEncoding symbol;
    EXPECT_EQ(symbol.CodeToUnicode(0x61), 0x61);
    EXPECT_STREQ(symbol.GlyphName(0x41), "Alpha");
    EXPECT_STREQ(symbol.GlyphName(0xA0), "Euro");
    PdfZapfDingbatsEncoding dingbats;
    EXPECT_STREQ(dingbats.GlyphName(0x21), "a1");
    EXPECT_EQ(dingbats.CodeToUnicode(0x21), 0x2701);
    EXPECT_EQ(dingbats.CodeToUnicode(0x80), 0xF8D7);
    EXPECT_EQ(dingbats.CodeToUnicode(0x8D), 0xF8E4);
    EXPECT_STREQ(dingbats.GlyphName(0xFE), "a191");

    PdfDifferencesEncoding identity;
    PdfObjectPtr name = ObjectFromText("/Identity-H");
    EXPECT_TRUE(identity.SetFromEncodingObject(name.Get()));
    EXPECT_TRUE(identity.identity);
    EXPECT_EQ(identity.Base(), nullptr);
}

TEST(PdfCMap, CodeSpacesRangesAndCharacters)
{
    EXPECT_EQ(ParsedCMap("1 begincodespacerange <0000> <FFFF> endcodespacerange").CodeLength(), 4u);
    EXPECT_EQ(ParsedCMap("1 begincodespacerange\n<00> <FF>\nendcodespacerange").CodeLength(), 2u);
    // The pair with the greatest high value decides.
    EXPECT_EQ(ParsedCMap("2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange").CodeLength(), 4u);

    const PdfCMap map = ParsedCMap("1 begincodespacerange <00> <FF> endcodespacerange\n"
                                   "3 beginbfrange\n"
                                   "<20> <7E> <0020>\n"
                                   "<80> <83> [<0041> <00420043>]\n"
                                   "<90> <91> <D835DC00>\n"
                                   "endbfrange\n"
                                   "4 beginbfchar\n"
                                   "<01> <D835DC00>\n<02> <0000>\n<0003> <00610062>\n<A0> <0078>\nendbfchar\n"
                                   "1 beginbfrange\n<C0> <C1>\n<0060>\nendbfrange\n"
                                   "1 begincidrange\n<0000> <00FF> 10\nendcidrange\n");
    EXPECT_EQ(MapText(map, 0x41), L"A");
    EXPECT_EQ(MapText(map, 0x80), L"A");
    EXPECT_EQ(MapText(map, 0x81), std::wstring(L"BC"));
    // An array shorter than its range gives empty text, still a match.
    EXPECT_EQ(MapText(map, 0x83), L"");
    EXPECT_TRUE(map.HasMapping(0x83));
    // A destination beyond 16 bits in a single-destination range is dropped.
    EXPECT_FALSE(map.HasMapping(0x90));
    EXPECT_EQ(MapText(map, 0x01), std::wstring(L"\xD835\xDC00"));
    // <0000> adds nothing.
    EXPECT_FALSE(map.HasMapping(0x02));
    EXPECT_EQ(MapText(map, 0x03), L"ab");
    EXPECT_EQ(MapText(map, 0xA0), L"x");
    // A range written across two lines loses its destination.
    EXPECT_FALSE(map.HasMapping(0xC0));
    ASSERT_EQ(map.CidRanges().size(), 1u);
    EXPECT_EQ(map.CidRanges()[0].firstCid, 10u);
    // The four-digit source of bfchar raised the code length from the code space's 2.
    EXPECT_EQ(map.CodeLength(), 2u);
    EXPECT_TRUE(map.Usable());

    // A range whose first value plus the offset passes U+FFFF becomes a surrogate pair.
    const PdfCMap high = ParsedCMap("1 beginbfrange\n<0000> <0002> <FFFF>\nendbfrange\n");
    EXPECT_EQ(MapText(high, 1), std::wstring(L"\xD800\xDC00"));
    EXPECT_EQ(high.CodeLength(), 2u); // raised by the values (0 and 2), not by the digits written
    // Counts that are missing read as 0; nothing at all leaves the map unusable.
    EXPECT_FALSE(ParsedCMap("beginbfchar <01> <0041> endbfchar").Usable());
    EXPECT_FALSE(ParsedCMap("").Usable());
}

// A large map, its characters written in no order, finds every one; a code given twice keeps its first text.
TEST(PdfCMap, ManyCharactersInAnyOrder)
{
    std::string text = "1 begincodespacerange <0000> <FFFF> endcodespacerange\n601 beginbfchar\n";
    char line[32];
    for (int i = 0; i < 600; ++i) {
        const int code = (i * 7919) % 600 + 0x100; // every code of 0x100..0x357 once, scattered
        std::snprintf(line, sizeof(line), "<%04X> <%04X>\n", code, 0x4E00 + code);
        text += line;
    }
    text += "<0105> <0041>\nendbfchar\n";
    const PdfCMap map = ParsedCMap(text);
    for (uint32_t code = 0x100; code < 0x358; ++code) {
        ASSERT_TRUE(map.HasMapping(code)) << code;
        EXPECT_EQ(MapText(map, code), std::wstring(1, wchar_t(0x4E00 + code)));
    }
    EXPECT_FALSE(map.HasMapping(0xFF));
    EXPECT_FALSE(map.HasMapping(0x358));
}

TEST(PdfFonts, SimpleFontWidthsAndNames)
{
    PdfResourceCache cache;
    // FirstChar 32 with ten widths: 41 has its width, 42 and 31 the MissingWidth.
    PdfPtr<PdfFont> font = FontFromText("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FirstChar 32 /LastChar 41 "
                                        "/Widths [100 101 102 103 104 105 106 107 108 109] "
                                        "/FontDescriptor << /Type /FontDescriptor /MissingWidth 77 >> >>",
                                        cache);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->CharWidth(41), 109);
    EXPECT_EQ(font->CharWidth(42), 77);
    EXPECT_EQ(font->CharWidth(31), 77);

    // No Widths and "Arial,Bold": Helvetica-Bold's metrics, by name through the encoding when there is
    // one ("a" is 556 in Helvetica-Bold, "Euro" 556, code 0x80 of WinAnsi), else by code through the
    // standard encoding.
    PdfPtr<PdfFont> bold = FontFromText("<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold "
                                        "/Encoding /WinAnsiEncoding >>",
                                        cache);
    ASSERT_TRUE(bold);
    ASSERT_TRUE(bold->standardMetrics);
    EXPECT_EQ(bold->standardMetrics->baseFont, "Helvetica-Bold");
    EXPECT_EQ(bold->CharWidth('A'), 722);
    EXPECT_EQ(bold->CharWidth(0x80), 556);
    PdfPtr<PdfFont> plain = FontFromText("<< /Type /Font /Subtype /Type1 /BaseFont /Arial,Bold >>", cache);
    EXPECT_EQ(plain->CharWidth(0x80), 0); // no glyph at 0x80 in the standard encoding
    EXPECT_EQ(plain->CharWidth('A'), 722);

    EXPECT_EQ(NormalizeBaseFontName("ABCDEF+Arial-BoldMT"), "Helvetica-Bold");
    EXPECT_EQ(NormalizeBaseFontName("TimesNewRomanPSMT,Italic"), "Times-Italic");
    EXPECT_EQ(NormalizeBaseFontName("Garamond"), "Garamond");

    // A font with neither descriptor nor BaseFont is no font; a descriptor of another Type is dropped.
    EXPECT_FALSE(FontFromText("<< /Type /Font /Subtype /Type1 >>", cache));
    PdfPtr<PdfFont> dropped =
            FontFromText("<< /Type /Font /Subtype /Type1 /BaseFont /X /FontDescriptor << /Type /Other >> >>", cache);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->descriptor);

    // A Differences error leaves the encoding without its default base.
    PdfPtr<PdfFont> broken =
            FontFromText("<< /Type /Font /Subtype /Type1 /BaseFont /X /Encoding << /Differences [/a] >> >>", cache);
    ASSERT_TRUE(broken && broken->encoding);
    EXPECT_EQ(static_cast<PdfDifferencesEncoding*>(broken->encoding.get())->Base(), nullptr);
    PdfPtr<PdfFont> symbol = FontFromText("<< /Type /Font /Subtype /Type1 /BaseFont /Symbol "
                                          "/Encoding << /Differences [65 /beta] >> >>",
                                          cache);
    EXPECT_STREQ(symbol->encoding->GlyphName(0x61), "alpha");
}

TEST(PdfFonts, CidWidthsGlyphIndexesAndDecoding)
{
    PdfResourceCache cache;
    PdfPtr<PdfFont> cid = FontFromText("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /DW 444 "
                                       "/W [1 [500 600] 10 20 300] >>",
                                       cache);
    ASSERT_TRUE(cid);
    EXPECT_EQ(cid->CharWidth(2), 600);
    EXPECT_EQ(cid->CharWidth(15), 300);
    EXPECT_EQ(cid->CharWidth(5), 444);
    // Identity without a map; a map shorter than the code keeps the code.
    EXPECT_EQ(cid->CodeToGlyphIndex(70), 70);
    cid->hasCidToGidMap = true;
    cid->cidToGidMap = std::string("\x00\x05\x01\x02", 4);
    EXPECT_EQ(cid->CodeToGlyphIndex(1), 0x0102);
    EXPECT_EQ(cid->CodeToGlyphIndex(2), 2);

    // A Type0 font over it takes two bytes a code, the code as its text.
    PdfPtr<PdfFont> type0 = FontFromText("<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
                                         "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X "
                                         "/W [65 [250]] >>] >>",
                                         cache);
    ASSERT_TRUE(type0 && type0->descendant);
    const uint8_t bytes[] = {0x00, 0x41, 0x07};
    size_t consumed = 0;
    uint32_t code = 0;
    std::wstring text;
    double width = 0;
    type0->DecodeChar(bytes, 3, consumed, code, text, width);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(code, 0x41u);
    EXPECT_EQ(text, L"A");
    EXPECT_EQ(width, 250);
    type0->DecodeChar(bytes + 2, 1, consumed, code, text, width);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(width, 1000);

    // A two-byte ToUnicode code space with a one-byte string: one byte, empty text unless a one-byte
    // code is mapped.
    const std::string cmap = "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                             "2 beginbfchar\n<0041> <0058>\n<42> <0059>\nendbfchar\n";
    type0->toUnicode = std::make_unique<PdfCMap>();
    type0->toUnicode->Parse(reinterpret_cast<const uint8_t*>(cmap.data()), cmap.size());
    const uint8_t one[] = {0x07};
    type0->DecodeChar(one, 1, consumed, code, text, width);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(text, L"");
    const uint8_t b[] = {0x42};
    type0->DecodeChar(b, 1, consumed, code, text, width);
    EXPECT_EQ(text, L"Y");
    type0->DecodeChar(bytes, 3, consumed, code, text, width);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(text, L"X");

    // A simple font without an encoding: bytes below 128 stand for themselves, others for nothing.
    PdfPtr<PdfFont> simple = FontFromText("<< /Type /Font /Subtype /TrueType /BaseFont /Foo >>", cache);
    const uint8_t high[] = {0xE9};
    simple->DecodeChar(high, 1, consumed, code, text, width);
    EXPECT_EQ(text, L"");
    simple->DecodeChar(bytes + 1, 1, consumed, code, text, width);
    EXPECT_EQ(text, L"A");
}

TEST(PdfStandardFonts, MetricsMatchTheAfmFiles)
{
    std::vector<PdfObjectPtr> fonts;
    CreateStandardFonts(fonts);
    ASSERT_EQ(fonts.size(), 14u);
    EXPECT_EQ(FindStandardFont(fonts, "Helvetica")->GlyphWidth("A"), 667);
    EXPECT_EQ(FindStandardFont(fonts, "Helvetica")->GlyphWidth("space"), 278);
    EXPECT_EQ(FindStandardFont(fonts, "Times-Roman")->GlyphWidth("A"), 722);
    EXPECT_EQ(FindStandardFont(fonts, "Helvetica")->GlyphWidth("nosuchglyph"), 0);
    EXPECT_EQ(FindStandardFont(fonts, "Symbol")->CharWidth(0x61), 631);
    EXPECT_EQ(FindStandardFont(fonts, "Helvetica-Bold")->faceName, L"Arial");
    EXPECT_EQ(FindStandardFont(fonts, "Times-BoldItalic")->styleFlags, 17u);
    EXPECT_EQ(FindStandardFont(fonts, "Arial"), nullptr);

    // Every record against the URW file of its font ("commaaccent" is not in them: 250, 600 in Courier).
    struct Check {
        const char* font;
        const char* afm;
    };
    const Check checks[] = {
            {"Helvetica", "NimbusSans-Regular"},    {"Helvetica-Oblique", "NimbusSans-Regular"},
            {"Helvetica-Bold", "NimbusSans-Bold"},  {"Helvetica-BoldOblique", "NimbusSans-Bold"},
            {"Times-Roman", "NimbusRoman-Regular"}, {"Times-Bold", "NimbusRoman-Bold"},
            {"Times-Italic", "NimbusRoman-Italic"}, {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
            {"Courier", "NimbusMonoPS-Regular"},    {"Courier-BoldOblique", "NimbusMonoPS-Regular"},
            {"Symbol", "StandardSymbolsPS"},        {"ZapfDingbats", "D050000L"},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.font);
        std::ifstream file(std::string("Z:\\usr\\share\\fonts\\type1\\urw-base35\\") + check.afm + ".afm");
        ASSERT_TRUE(file.good());
        std::map<std::string, int> widths;
        std::string line;
        while (std::getline(file, line)) {
            char name[128];
            int code = 0, width = 0;
            if (std::sscanf(line.c_str(), "C %d ; WX %d ; N %127s", &code, &width, name) == 3)
                widths[name] = width;
        }
        PdfFont* font = FindStandardFont(fonts, check.font);
        ASSERT_NE(font, nullptr);
        const bool latin = std::strcmp(check.font, "Symbol") != 0 && std::strcmp(check.font, "ZapfDingbats") != 0;
        size_t compared = 0;
        for (const auto& entry : widths) {
            const double width = font->GlyphWidth(entry.first.c_str());
            if (width == 0)
                continue; // a glyph of the URW set beyond the published one
            EXPECT_EQ(width, entry.second) << entry.first;
            ++compared;
        }
        EXPECT_EQ(compared + (latin ? 1 : 0), latin ? 315u : (std::strcmp(check.font, "Symbol") == 0 ? 190u : 202u));
        if (latin)
            EXPECT_EQ(font->GlyphWidth("commaaccent"), std::strncmp(check.font, "Courier", 7) == 0 ? 600 : 250);
    }
}
