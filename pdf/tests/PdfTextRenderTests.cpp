// Text drawn on pages: installed faces for fonts without a program, FreeType outlines of an embedded
// TrueType program, Type3 glyph procedures, the rendering modes (invisible, clipping) and the page
// without the FreeType component; the text a collecting device receives.
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFreeType.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfResources.h"
#include "pdf/tests/PdfRenderFixtures.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class TextRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallPdfTestComponents();
        RegisterBuiltComponent(kFreeTypeComponent, QUORVEL_FREETYPE_FILE);
        ReloadFreeTypeForTesting();
    }
};

std::string ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

// Counts dark pixels (any channel below 128) in a box of the first page.
int DarkPixels(RenderedPages& pages, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = pages.Rgb(x, y);
            if ((rgb & 0xFF) < 128 && ((rgb >> 8) & 0xFF) < 128 && ((rgb >> 16) & 0xFF) < 128)
                ++count;
        }
    return count;
}

// The page of one Tj in the font resource F1, at 30 points from (10, 40) of a 200 x 100 page.
std::string TextPage(const std::string& fontObject, const std::string& show)
{
    PdfPagesFixture fixture;
    const int font = fixture.Add(fontObject);
    fixture.Page("BT /F1 30 Tf 10 40 Td " + show + " ET", "/Font << /F1 " + std::to_string(font) + " 0 R >>",
                 "/MediaBox [0 0 200 100]");
    return fixture.Text();
}

const char kLiberation[] = "Z:\\usr\\share\\fonts\\truetype\\liberation\\LiberationSans-Regular.ttf";

// A TrueType font with its whole program embedded.
std::string EmbeddedTrueType(PdfPagesFixture& fixture)
{
    const std::string program = ReadFile(kLiberation);
    const int file = fixture.Add(PdfPagesFixture::Stream(program, "/Length1 " + std::to_string(program.size())));
    const int descriptor = fixture.Add("<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 " +
                                       std::to_string(file) + " 0 R >>");
    return "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FirstChar 72 /LastChar 72 /Widths [722] "
           "/Encoding /WinAnsiEncoding /FontDescriptor " +
           std::to_string(descriptor) + " 0 R >>";
}

// Records the text of every glyph it is asked to draw.
class TextCollector : public PdfOutputDevice {
public:
    TextCollector() { acceptsType3Fonts = true; }
    bool DrawGlyphs(const PdfGlyphRecord* glyphs, size_t count) override
    {
        for (size_t i = 0; i < count; ++i) {
            text += glyphs[i].text;
            xs.push_back(glyphs[i].x);
        }
        return true;
    }
    std::wstring text;
    std::vector<double> xs;
};

} // namespace

// The component loads, opens a whole TrueType program and gives an outline; a page's font reads its
// embedded program.
TEST_F(TextRender, FreeTypeFacesAndEmbeddedPrograms)
{
    EXPECT_TRUE(FreeTypeUsable());
    {
        std::string program = ReadFile(kLiberation);
        EXPECT_GT(program.size(), 1000u);
        PdfFreeTypeLibrary lib;
        EXPECT_TRUE(lib.Usable());
        void* face = lib.OpenFace(reinterpret_cast<const uint8_t*>(program.data()), program.size());
        EXPECT_NE(face, nullptr);
        PdfPath p(0, 0);
        SetFaceTransform(face, 30, PdfMatrix(1, 0, 0, 1, 0, 0));
        EXPECT_NE(FaceCharIndex(face, 'H'), 0u);
        EXPECT_TRUE(GlyphOutlineByCode(face, 'H', p));
        EXPECT_TRUE(p.HasSegments());
        lib.CloseFace(face);
    }
    {
        PdfPagesFixture fixture;
        const int font = fixture.Add(EmbeddedTrueType(fixture));
        fixture.Page("BT ET", "/Font << /F1 " + std::to_string(font) + " 0 R >>");
        TempFilePath path;
        path.Write(fixture.Text());
        LNullTaskContext task;
        LPDFDocument document;
        ASSERT_EQ(document.Open(task, path.c_str(), 0, L""), 0);
        PdfResourceCache cache(document.File());
        PdfLoadedPage page(&cache);
        ASSERT_EQ(LoadPdfPage(document, 1, task, page), 0);
        PdfObjectPtr f = page.resources.FindFont("F1");
        ASSERT_TRUE(f);
        PdfFont* pf = static_cast<PdfFont*>(f.Get());
        EXPECT_TRUE(pf->descriptor != nullptr);
        EXPECT_TRUE(pf->HasFontFile());
        size_t size = 0;
        EXPECT_NE(pf->GetFontProgram(size), nullptr);
        EXPECT_GT(size, 1000u);
    }
}

TEST_F(TextRender, InstalledFacesDrawStandardFontsOnTheBaseline)
{
    RenderedPages pages(TextPage("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "(HHHH) Tj"));
    ASSERT_EQ(pages.result, 0);
    // Cap height of Helvetica at 30 points is about 21.5: ink from the baseline (y 60 in the image) up.
    EXPECT_GT(DarkPixels(pages, 10, 38, 90, 60), 200);
    EXPECT_EQ(DarkPixels(pages, 0, 61, 200, 100), 0);
    EXPECT_EQ(DarkPixels(pages, 0, 0, 200, 36), 0);
    // Four H of 722/1000 of 30 points end near x 10 + 86.6.
    EXPECT_GT(DarkPixels(pages, 90, 38, 97, 60), 0);
    EXPECT_EQ(DarkPixels(pages, 100, 0, 200, 100), 0);
}

TEST_F(TextRender, EmbeddedTrueTypeOutlinesAndRenderingModes)
{
    struct Case {
        const char* show;
        bool ink;
    };
    const Case cases[] = {
            {"(HHHH) Tj", true},
            // Invisible text draws nothing.
            {"3 Tr (HHHH) Tj", false},
            // Clipping text draws nothing but clips what follows ET.
            {"7 Tr (HHHH) Tj ET 0 0 200 100 re f BT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        PdfPagesFixture fixture;
        const int font = fixture.Add(EmbeddedTrueType(fixture));
        fixture.Page(std::string("BT /F1 30 Tf 10 40 Td ") + c.show + " ET",
                     "/Font << /F1 " + std::to_string(font) + " 0 R >>", "/MediaBox [0 0 200 100]");
        RenderedPages pages(fixture.Text());
        ASSERT_EQ(pages.result, 0);
        const int inside = DarkPixels(pages, 10, 38, 90, 60);
        EXPECT_EQ(inside > 200, c.ink);
        // Outside the glyphs nothing is painted, also by the clipped fill.
        EXPECT_EQ(DarkPixels(pages, 0, 62, 200, 100), 0);
        EXPECT_EQ(DarkPixels(pages, 110, 0, 200, 100), 0);
    }
}

TEST_F(TextRender, WithoutFreeTypeOnlyOutlineGlyphsAreMissing)
{
    PdfPagesFixture fixture;
    const int embedded = fixture.Add(EmbeddedTrueType(fixture));
    const int standard = fixture.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    fixture.Page("BT /F1 30 Tf 10 40 Td (HHHH) Tj ET BT /F2 30 Tf 10 5 Td (HHHH) Tj ET 150 0 40 40 re f",
                 "/Font << /F1 " + std::to_string(embedded) + " 0 R /F2 " + std::to_string(standard) + " 0 R >>",
                 "/MediaBox [0 0 200 100]");
    RemoveComponent(kFreeTypeComponent);
    ReloadFreeTypeForTesting();
    RenderedPages pages(fixture.Text());
    RegisterBuiltComponent(kFreeTypeComponent, QUORVEL_FREETYPE_FILE);
    ReloadFreeTypeForTesting();
    ASSERT_EQ(pages.result, 0);
    EXPECT_EQ(DarkPixels(pages, 10, 38, 90, 60), 0);   // the outline text
    EXPECT_GT(DarkPixels(pages, 10, 73, 90, 95), 200); // the installed-face text
    EXPECT_EQ(DarkPixels(pages, 155, 65, 185, 95), 30 * 30);
}

TEST_F(TextRender, Type3GlyphsRunTheirProcedures)
{
    PdfPagesFixture fixture;
    // A square glyph of 1000 units, advancing 1000: "aa" at 30 points fills 60 x 30 points.
    const int square = fixture.Add(PdfPagesFixture::Stream("1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f"));
    const int font = fixture.Add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
                                 "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /sq " +
                                 std::to_string(square) +
                                 " 0 R >> /Encoding << /Differences [97 /sq] >> /FirstChar 97 /LastChar 97 "
                                 "/Widths [1000] >>");
    fixture.Page("BT /F1 30 Tf 10 40 Td (aab) Tj (a) Tj ET", "/Font << /F1 " + std::to_string(font) + " 0 R >>",
                 "/MediaBox [0 0 200 100]");
    RenderedPages pages(fixture.Text());
    ASSERT_EQ(pages.result, 0);
    // Three squares side by side ("b" has no procedure and moves nothing): x 10 to 100, y 40 to 70.
    EXPECT_EQ(DarkPixels(pages, 12, 32, 98, 58), 86 * 26);
    EXPECT_EQ(DarkPixels(pages, 102, 0, 200, 100), 0);
}

TEST_F(TextRender, TheCollectingDeviceGetsTextAndAdvances)
{
    PdfPagesFixture fixture;
    const int font = fixture.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    fixture.Page("BT /F1 10 Tf 2 Tc 10 Tw (A B) Tj [(C) -1000 (D)] TJ ET",
                 "/Font << /F1 " + std::to_string(font) + " 0 R >>");
    const std::string bytes = fixture.Text();
    TempFilePath path;
    path.Write(bytes);
    LNullTaskContext task;
    LPDFDocument document;
    ASSERT_EQ(document.Open(task, path.c_str(), 0, L""), 0);
    PdfResourceCache cache(document.File());
    PdfLoadedPage page(&cache);
    ASSERT_EQ(LoadPdfPage(document, 1, task, page), 0);
    TextCollector device;
    PdfContentInterpreter interpreter(device, &page.resources);
    std::string content;
    ASSERT_EQ(page.content->JoinedContents(content), 0);
    ASSERT_EQ(interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), &task), 0);
    EXPECT_EQ(device.text, L"A BCD");
    // "A" 6.67 + 2 spacing; the space 2.78 + 2 + 10 word spacing.
    ASSERT_EQ(device.xs.size(), 5u);
    EXPECT_NEAR(device.xs[1], 8.67, 1e-9);
    EXPECT_NEAR(device.xs[2], 8.67 + 14.78, 1e-9);
    // After Tm moved past "A B", a new string starts at 0 again.
    EXPECT_NEAR(device.xs[4], 0, 1e-9);
}

namespace {

// The box (left, top, right, bottom; exclusive) of the pixels of the first page with any channel below
// 128, and how many there are.
struct InkBox {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1, count = 0;
};

InkBox InkOf(RenderedPages& pages)
{
    InkBox box;
    LImage& image = pages.Image();
    for (int y = 0; y < image.format.height; ++y)
        for (int x = 0; x < image.format.width; ++x) {
            const uint32_t rgb = pages.Rgb(x, y);
            if ((rgb & 0xFF) < 128 || ((rgb >> 8) & 0xFF) < 128 || ((rgb >> 16) & 0xFF) < 128) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                ++box.count;
            }
        }
    return box;
}

// A clip of five corners around the whole page: not a rectangle, so glyphs go through the path filler.
const char kPathRouteClip[] = "-5 -5 m 300 -5 l 300 300 l 100 310 l -5 300 l h W n ";

} // namespace

// Glyphs blended from coverage masks land where the same glyphs filled as paths do, under every
// placement: the masks follow the text matrix, the CTM's flip, horizontal scaling, rise and sub-pixel
// positions.
TEST_F(TextRender, MaskedGlyphsLandWhereTheirPathsDo)
{
    const char* const placements[] = {
            "BT /F1 30 Tf 10 40 Td (HHHH) Tj ET",
            "BT /F1 30 Tf 10.3 40.6 Td (HHHH) Tj ET",
            "BT /F1 7 Tf 10.37 40.81 Td (HHHHHHHHHH) Tj ET",
            "BT /F1 30 Tf 0 1 -1 0 100 10 Tm (HHH) Tj ET",
            "BT /F1 30 Tf -1 0 0 1 190 40 Tm (HHHH) Tj ET",
            "BT /F1 30 Tf 1 0 0.5 1 10 40 Tm (HHH) Tj ET",
            "BT /F1 30 Tf 50 Tz 8 Ts 10 40 Td (HHHHHH) Tj ET",
            "q 1 0 0 -1 0 100 cm BT /F1 30 Tf 10 60 Td (HHHH) Tj ET Q",
    };
    for (const char* placement : placements) {
        SCOPED_TRACE(placement);
        InkBox boxes[2];
        for (int route = 0; route < 2; ++route) {
            PdfPagesFixture fixture;
            const int font = fixture.Add(EmbeddedTrueType(fixture));
            fixture.Page(std::string(route ? kPathRouteClip : "") + placement,
                         "/Font << /F1 " + std::to_string(font) + " 0 R >>", "/MediaBox [0 0 200 100]");
            RenderedPages pages(fixture.Text(), 144);
            ASSERT_EQ(pages.result, 0);
            boxes[route] = InkOf(pages);
        }
        ASSERT_GT(boxes[1].count, 20);
        EXPECT_NEAR(boxes[0].left, boxes[1].left, 1);
        EXPECT_NEAR(boxes[0].top, boxes[1].top, 1);
        EXPECT_NEAR(boxes[0].right, boxes[1].right, 1);
        EXPECT_NEAR(boxes[0].bottom, boxes[1].bottom, 1);
        EXPECT_NEAR(boxes[0].count, boxes[1].count, boxes[1].count / 5 + 10);
    }
}

// A rectangular clip (of re or of lines, under a turned CTM too) cuts masked glyphs at its edge; a
// triangle sends them through the path filler, which clips them as well. The fill colour and alpha come out as
// GDI+ fills give them.
TEST_F(TextRender, MaskedGlyphsKeepToTheClipColourAndAlpha)
{
    struct Case {
        const char* setup;
        int inkFrom, inkTo; // columns (144 dpi) that hold ink
        int clearFrom;      // no ink from this column on
    };
    const Case cases[] = {
            {"10 0 30 100 re W n", 20, 78, 81},
            {"10 0 m 40 0 l 40 100 l 10 100 l h W n", 20, 78, 81},
            {"0 1 -1 0 0 0 cm 0 -40 100 30 re W n 0 -1 1 0 0 0 cm", 20, 78, 81},
            {"10 0 m 40 0 l 40 100 l h W n", 60, 78, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        PdfPagesFixture fixture;
        const int font = fixture.Add(EmbeddedTrueType(fixture));
        fixture.Page(std::string(c.setup) + " BT /F1 30 Tf 10 40 Td (HHHH) Tj ET",
                     "/Font << /F1 " + std::to_string(font) + " 0 R >>", "/MediaBox [0 0 200 100]");
        RenderedPages pages(fixture.Text(), 144);
        ASSERT_EQ(pages.result, 0);
        EXPECT_GT(DarkPixels(pages, c.inkFrom, 70, c.inkTo, 122), 100);
        EXPECT_EQ(DarkPixels(pages, c.clearFrom, 0, 400, 200), 0);
    }
    // Red at half alpha over white: where a stem covers whole pixels, (255, 128, 128) give or take rounding.
    PdfPagesFixture fixture;
    const int font = fixture.Add(EmbeddedTrueType(fixture));
    fixture.Page("/G gs 1 0 0 rg BT /F1 30 Tf 10 40 Td (H) Tj ET",
                 "/Font << /F1 " + std::to_string(font) + " 0 R >> /ExtGState << /G << /ca 0.5 >> >>",
                 "/MediaBox [0 0 200 100]");
    RenderedPages pages(fixture.Text(), 144);
    ASSERT_EQ(pages.result, 0);
    int strongest = 255;
    uint32_t at = 0;
    for (int y = 80; y < 118; ++y)
        for (int x = 20; x < 60; ++x)
            if (int((pages.Rgb(x, y) >> 8) & 0xFF) < strongest) {
                strongest = int((pages.Rgb(x, y) >> 8) & 0xFF);
                at = pages.Rgb(x, y);
            }
    EXPECT_EQ(at >> 16, 0xFFu);
    EXPECT_NEAR(int((at >> 8) & 0xFF), 128, 2);
    EXPECT_NEAR(int(at & 0xFF), 128, 2);
}
