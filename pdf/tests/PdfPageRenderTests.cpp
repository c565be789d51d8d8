// Pages rendered through the GDI+ device: paths, clips, images, shadings and patterns checked on the
// pixels; the page transform with rotation and the size cap; shading stops; the frame source.
#include "codecs/FrameSources.h"
#include "graphics/LImageGraphics.h"
#include "pdf/PdfLexer.h"
#include "pdf/images/PdfImage.h"
#include "pdf/images/PdfImageReduce.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfGdipDevice.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "pdf/render/PdfPathClip.h"
#include "pdf/render/PdfRadialRamp.h"
#include "pdf/render/PdfShading.h"
#include "pdf/tests/PdfRenderFixtures.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

namespace {

PdfPtr<PdfDictionary> DictionaryFromText(const std::string& text)
{
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    lexer.NextToken(); // "<<"
    return ParseDictionary(lexer, nullptr);
}

bool Near(uint32_t rgb, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// A circle of radius 10 million points whose top touches (50, 50).
const char kFarCircle[] = "10000050 -9999950 m 10000050 -4477103 5522897 50 50 50 c "
                          "-5522797 50 -9999950 -4477103 -9999950 -9999950 c "
                          "-9999950 -15522797 -5522797 -19999950 50 -19999950 c "
                          "5522897 -19999950 10000050 -15522797 10000050 -9999950 c f";

const char kRedToBlue[] = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

} // namespace

TEST(PdfPageRender, PathsFillStrokeAndClip)
{
    struct Case {
        const char* content;
        int x, y; // image pixel (y down)
        uint32_t rgb;
    };
    const Case cases[] = {
            // A rectangle of negative width fills its normalised area.
            {"0 0 1 rg 60 20 -40 30 re f", 40, 65, 0x0000FF},
            {"0 0 1 rg 60 20 -40 30 re f", 70, 65, 0xFFFFFF},
            // Even-odd leaves the inner square's hole; non-zero fills it.
            {"1 0 0 rg 10 10 80 80 re 30 30 40 40 re f*", 50, 50, 0xFFFFFF},
            {"1 0 0 rg 10 10 80 80 re 30 30 40 40 re f", 50, 50, 0xFF0000},
            // A wide stroke in the stroke colour.
            {"0 1 0 RG 10 w 10 50 m 90 50 l S", 50, 48, 0x00FF00},
            // A pen under one unit wide under an enlarging CTM keeps its width: 5 pixels, not 10.
            {"10 0 0 10 0 0 cm 0 0 1 RG 0.5 w 0 5 m 10 5 l S", 50, 49, 0x0000FF},
            {"10 0 0 10 0 0 cm 0 0 1 RG 0.5 w 0 5 m 10 5 l S", 50, 45, 0xFFFFFF},
            {"10 0 0 10 0 0 cm 0 0 1 RG 0.5 w 0 5 m 10 5 l S", 50, 54, 0xFFFFFF},
            // The clip of an inner section is dropped on Q and rebuilt from the outer one under its own CTM.
            {"q 0 0 50 100 re W n q 2 0 0 2 0 0 cm 0 0 10 10 re W n Q 0 0 1 rg 0 0 100 100 re f Q", 25, 10, 0x0000FF},
            {"q 0 0 50 100 re W n q 2 0 0 2 0 0 cm 0 0 10 10 re W n Q 0 0 1 rg 0 0 100 100 re f Q", 75, 50, 0xFFFFFF},
            // W before f fills without clipping.
            {"0 0 10 10 re W f 0 0 1 rg 50 50 40 40 re f", 70, 30, 0x0000FF},
            // An empty page stays white.
            {"", 50, 50, 0xFFFFFF},
            // Paths scaled to millions of pixels are cut to the page before GDI+ fills or clips with them
            // (which took seconds), and fill and clip as they would uncut: a triangle below y = x, two
            // rectangles over the whole page under each rule, the same triangle as a clip, and the top of
            // a circle of radius 10 million points through (50, 50).
            {"100000 0 0 100000 0 0 cm 0 0 m 500 0 l 500 500 l h f", 80, 90, 0x000000},
            {"100000 0 0 100000 0 0 cm 0 0 m 500 0 l 500 500 l h f", 10, 10, 0xFFFFFF},
            {"100000 0 0 100000 0 0 cm -1 -1 500 500 re -1 -1 500 500 re f*", 50, 50, 0xFFFFFF},
            {"100000 0 0 100000 0 0 cm -1 -1 500 500 re -1 -1 500 500 re f", 50, 50, 0x000000},
            {"100000 0 0 100000 0 0 cm 0 0 m 500 0 l 500 500 l h W n 0.00001 0 0 0.00001 0 0 cm 0 0 1 rg "
             "0 0 100 100 re f",
             80, 90, 0x0000FF},
            {"100000 0 0 100000 0 0 cm 0 0 m 500 0 l 500 500 l h W n 0.00001 0 0 0.00001 0 0 cm 0 0 1 rg "
             "0 0 100 100 re f",
             10, 10, 0xFFFFFF},
            {kFarCircle, 50, 75, 0x000000},
            {kFarCircle, 50, 25, 0xFFFFFF},
            // Stroked, such paths draw their lines where they cross the page and nothing else: a line
            // across it 10 points wide, and the triangle's diagonal (its other sides lie off the page).
            {"100000 0 0 100000 0 0 cm 0.0001 w -1 0.0005 m 1 0.0005 l S", 50, 50, 0x000000},
            {"100000 0 0 100000 0 0 cm 0.0001 w -1 0.0005 m 1 0.0005 l S", 50, 40, 0xFFFFFF},
            {"100000 0 0 100000 0 0 cm 0.0001 w 0 0 m 500 0 l 500 500 l h S", 50, 50, 0x000000},
            {"100000 0 0 100000 0 0 cm 0.0001 w 0 0 m 500 0 l 500 500 l h S", 80, 50, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        pdf.Page(c.content);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result) << c.content;
        EXPECT_EQ(c.rgb, pages.Rgb(c.x, c.y)) << c.content << " at " << c.x << "," << c.y;
    }
}

// Paths within reach of the surface are left alone; farther ones come back as polygons inside the box,
// in user space again.
TEST(PdfPageRender, FarPathsAreCutToTheBox)
{
    const double box[4] = {0, 0, 100, 100};
    PdfPath out(0, 0);
    PdfPath nearby(0, 0);
    nearby.Rectangle(-500, -500, 1000, 1000);
    EXPECT_FALSE(ClipFarPath(nearby, PdfMatrix(1, 0, 0, 1, 0, 0), box, 1000, kPdfFarFillNonZero, out));
    EXPECT_FALSE(out.HasSegments());
    PdfPath triangle(0, 0);
    triangle.MoveTo(0, 0);
    triangle.LineTo(500, 0);
    triangle.CurveTo(500, 100, 500, 400, 500, 500);
    triangle.Close();
    // Flipped as a page is: y runs down from 100.
    const LMatrix4D ctm = PdfMatrix(100000, 0, 0, -100000, 0, 100);
    ASSERT_TRUE(ClipFarPath(triangle, ctm, box, 1000, kPdfFarFillNonZero, out));
    double left = 0, bottom = 0, right = 0, top = 0;
    ASSERT_TRUE(out.Bounds(left, bottom, right, top));
    EXPECT_NEAR(left, 0, 1e-9);
    EXPECT_NEAR(right, 100 / 100000.0, 1e-9);
    EXPECT_NEAR(bottom, 0, 1e-9);
    EXPECT_NEAR(top, 100 / 100000.0, 1e-9);
    EXPECT_LT(out.Segments().size(), 10u);
    // A transform that cannot be undone leaves the path as it is.
    EXPECT_FALSE(ClipFarPath(triangle, PdfMatrix(100000, 0, 100000, 0, 0, 0), box, 1000, kPdfFarFillNonZero, out));
    // Stroked, an open line through the box keeps only its piece inside (no closing edge across it);
    // a closed one stays closed.
    PdfPath line(0, 0);
    line.MoveTo(-1, 0.0005);
    line.LineTo(2, 0.0005);
    ASSERT_TRUE(ClipFarPath(line, PdfMatrix(100000, 0, 0, 100000, 0, 0), box, 1000, kPdfFarStroke, out));
    ASSERT_EQ(out.Segments().size(), 1u);
    EXPECT_EQ(out.Segments()[0].kind, kPdfSegmentLine);
    EXPECT_NEAR(out.Segments()[0].p[0], 0, 1e-12);
    EXPECT_NEAR(out.Segments()[0].p[2], 100 / 100000.0, 1e-12);
    ASSERT_TRUE(ClipFarPath(triangle, ctm, box, 1000, kPdfFarStroke, out));
    EXPECT_EQ(out.Segments().back().kind, kPdfSegmentClose);
    // Subpaths that come to enclose the whole box are merged as far as the rule allows.
    struct Merge {
        int rectangles;
        PdfFarPathUse use;
        bool inner; // a small triangle inside the box besides
        int polygons;
    };
    const Merge merges[] = {
            {1000, kPdfFarFillNonZero, false, 1}, {1000, kPdfFarFillEvenOdd, false, 0},
            {1001, kPdfFarFillEvenOdd, false, 1}, {1000, kPdfFarStroke, false, 0},
            {3, kPdfFarFillNonZero, true, 4},     {3, kPdfFarFillEvenOdd, true, 2},
    };
    for (const Merge& m : merges) {
        SCOPED_TRACE(testing::Message() << m.rectangles << " " << m.use << " " << m.inner);
        PdfPath many(0, 0);
        for (int i = 0; i < m.rectangles; ++i)
            many.Rectangle(-10, -10, 20, 20);
        if (m.inner) {
            many.MoveTo(0.0001, 0.0001);
            many.LineTo(0.0005, 0.0001);
            many.LineTo(0.0005, 0.0005);
            many.Close();
        }
        ASSERT_TRUE(ClipFarPath(many, PdfMatrix(100000, 0, 0, 100000, 0, 0), box, 1000, m.use, out));
        int closes = 0;
        for (const PdfPathSegment& segment : out.Segments())
            closes += segment.kind == kPdfSegmentClose;
        EXPECT_EQ(closes, m.polygons);
    }
}

TEST(PdfPageRender, InlineAndXObjectImagesFillTheirUnitSquare)
{
    PdfPagesFixture pdf;
    const std::string samples("\xFF\x00\x00\x00\xFF\x00", 6);
    const int image = pdf.Add(PdfPagesFixture::Stream(
            samples, "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB"));
    pdf.Page("q 100 0 0 50 0 50 cm BI /W 2 /H 1 /BPC 8 /CS /RGB ID " + samples + " EI Q q 100 0 0 50 0 0 cm /Im0 Do Q",
             "/XObject << /Im0 " + std::to_string(image) + " 0 R >>");
    RenderedPages pages(pdf.Text());
    ASSERT_EQ(0, pages.result);
    EXPECT_EQ(0xFF0000u, pages.Rgb(25, 25));
    EXPECT_EQ(0x00FF00u, pages.Rgb(75, 25));
    EXPECT_EQ(0xFF0000u, pages.Rgb(25, 75));
    EXPECT_EQ(0x00FF00u, pages.Rgb(75, 75));
}

TEST(PdfPageRender, StencilMasksPaintTheFillColour)
{
    PdfPagesFixture pdf;
    // One row of 8 samples: 0 paints (the default Decode), 1 leaves the page.
    pdf.Page("0 0 1 rg q 100 0 0 100 0 0 cm BI /W 8 /H 1 /IM true ID \x0F EI Q");
    RenderedPages pages(pdf.Text());
    ASSERT_EQ(0, pages.result);
    EXPECT_EQ(0x0000FFu, pages.Rgb(20, 50));
    EXPECT_EQ(0xFFFFFFu, pages.Rgb(80, 50));
}

TEST(PdfPageRender, RotationAndTheSizeCap)
{
    struct Case {
        const char* entries;
        double dpi;
        int32_t width, height;
    };
    const Case cases[] = {
            {"/MediaBox [0 0 612 792] /Rotate 90", 72, 792, 612},
            {"/MediaBox [0 0 612 792] /Rotate -90", 72, 792, 612},
            {"/MediaBox [0 0 612 792] /Rotate 180", 144, 1224, 1584},
            {"/MediaBox [0 0 7200 720]", 300, 15360, 1536},
            {"/MediaBox [0 0 612 792] /CropBox [100 100 300 200]", 72, 200, 100},
    };
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        pdf.Page("0 0 1 rg 0 0 10 10000 re f", "", c.entries);
        RenderedPages pages(pdf.Text(), c.dpi);
        ASSERT_EQ(0, pages.result) << c.entries;
        EXPECT_EQ(c.width, pages.Image().format.width) << c.entries;
        EXPECT_EQ(c.height, pages.Image().format.height) << c.entries;
        int32_t listedWidth = 0, listedHeight = 0;
        ASSERT_TRUE(PdfPagePixelSize(pages.document.Page(0), c.dpi, c.dpi, listedWidth, listedHeight));
        EXPECT_EQ(c.width, listedWidth) << c.entries;
        EXPECT_EQ(c.height, listedHeight) << c.entries;
    }
}

TEST(PdfPageRender, RotatedPagesPutTheLeftEdgeWhereItTurns)
{
    // A blue strip along the page's left edge.
    auto render = [](const char* rotation) {
        PdfPagesFixture pdf;
        pdf.Page("0 0 1 rg 0 0 10 792 re f", "", std::string("/MediaBox [0 0 612 792] /Rotate ") + rotation);
        return std::make_unique<RenderedPages>(pdf.Text());
    };
    auto quarter = render("90");
    ASSERT_EQ(0, quarter->result);
    EXPECT_EQ(0x0000FFu, quarter->Rgb(396, 5));
    EXPECT_EQ(0xFFFFFFu, quarter->Rgb(396, 606));
    auto minus = render("-90");
    auto three = render("270");
    ASSERT_EQ(0, minus->result);
    ASSERT_EQ(0, three->result);
    EXPECT_EQ(0x0000FFu, minus->Rgb(396, 606));
    EXPECT_TRUE(LImage::PixelsEqual(minus->Image(), three->Image()));
}

TEST(PdfPageRender, LastPageMinusOneRendersEveryPage)
{
    PdfPagesFixture pdf;
    pdf.Page("1 0 0 rg 0 0 100 100 re f");
    pdf.Page("0 1 0 rg 0 0 100 100 re f");
    pdf.Page("0 0 1 rg 0 0 100 100 re f");
    RenderedPages all(pdf.Text(), 72, 2, -1);
    ASSERT_EQ(0, all.result);
    ASSERT_EQ(2u, all.request.pages.size());
    EXPECT_EQ(0x00FF00u, all.Rgb(50, 50, 0));
    EXPECT_EQ(0x0000FFu, all.Rgb(50, 50, 1));
}

TEST(PdfShadings, StopsOfExponentialStitchedAndSampledFunctions)
{
    struct Case {
        std::string shading;
        std::vector<float> positions;
        uint32_t first, last; // COLORREF
    };
    const Case cases[] = {
            {std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function ") + kRedToBlue +
                     " >>",
             {0.0f, 1.0f},
             0x0000FF,
             0xFF0000},
            {std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 3 "
                         "/Domain [0 1] /Bounds [0.3] /Encode [0 1 0 1] /Functions [") +
                     kRedToBlue + " << /FunctionType 2 /Domain [0 1] /C0 [0 0 1] /C1 [0 1 0] /N 1 >>] >> >>",
             {0.0f, 0.3f, 1.0f},
             0x0000FF,
             0x00FF00},
    };
    for (const Case& c : cases) {
        PdfPtr<PdfDictionary> dictionary = DictionaryFromText(c.shading);
        ASSERT_TRUE(dictionary);
        PdfShading shading;
        ASSERT_TRUE(ReadShading(*dictionary, shading)) << c.shading;
        LPaint paint;
        ASSERT_TRUE(ShadingToPaint(shading, paint));
        EXPECT_EQ(LPaint::KindLinear, paint.kind);
        ASSERT_EQ(c.positions.size(), paint.stopCount) << c.shading;
        for (size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_FLOAT_EQ(c.positions[i], paint.stopPositions.items[i]);
        EXPECT_EQ(c.first, paint.stopColours.items[0].colour);
        EXPECT_EQ(c.last, paint.stopColours.items[paint.stopCount - 1].colour);
    }
}

TEST(PdfShadings, RadialGeometryAndShadingsThatGiveNoPaint)
{
    PdfPtr<PdfDictionary> radial = DictionaryFromText(
            std::string("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [10 20 0 10 20 50] /Function ") + kRedToBlue +
            " >>");
    PdfShading shading;
    ASSERT_TRUE(ReadShading(*radial, shading));
    LPaint paint;
    ASSERT_TRUE(ShadingToPaint(shading, paint));
    EXPECT_EQ(LPaint::KindRadial, paint.kind);
    EXPECT_FLOAT_EQ(10, paint.geometry[0]);
    EXPECT_FLOAT_EQ(20, paint.geometry[1]);
    EXPECT_FLOAT_EQ(50, paint.geometry[2]);
    const char* none[] = {
            "<< /ShadingType 4 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function << /FunctionType 2 /Domain [0 1] "
            "/C0 [0] /C1 [1] /N 1 >> >>",
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1 1] /Function << /FunctionType 2 /Domain [0 1] "
            "/C0 [0] /C1 [1] /N 1 >> >>",
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Extend [true true true] /Function << "
            "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>",
            "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] >>",
    };
    for (const char* text : none) {
        PdfShading read;
        EXPECT_FALSE(ReadShading(*DictionaryFromText(text), read)) << text;
    }
}

TEST(PdfShadings, ShFillsTheClipAndPatternsFillPaths)
{
    struct Case {
        std::string content;
        int x, y;
        uint32_t rgb;
    };
    const std::string axial =
            std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true] /Function ") +
            kRedToBlue + " >>";
    const std::string radial =
            std::string("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 0 50 50 40] /Extend [true true] "
                        "/Function ") +
            kRedToBlue + " >>";
    const std::string resources = "/Shading << /Ax " + axial + " /Ra " + radial +
                                  " >> /Pattern << /P0 << /PatternType 2 /Shading " + axial +
                                  " >> /P1 << /PatternType 2 /Shading " + radial +
                                  " >> /T0 3 0 R >>"; // the tile is the first object after the page tree
    const Case cases[] = {
            {"/Ax sh", 2, 50, 0xFF0000},
            {"/Ax sh", 97, 50, 0x0000FF},
            {"/Ax sh", 50, 50, 0x800080},
            {"q 0 0 50 100 re W n /Ax sh Q", 75, 50, 0xFFFFFF},
            {"/Ra sh", 50, 50, 0xFF0000},
            {"/Ra sh", 50, 5, 0x0000FF},
            {"/Ra sh", 70, 50, 0x800080},
            // Under a scaled and moved CTM (as Ghostscript writes pages) the ramp follows the circle.
            {"q 0.5 0 0 0.5 10 10 cm /Ra sh Q", 35, 65, 0xFF0000},
            {"q 0.5 0 0 0.5 10 10 cm /Ra sh Q", 45, 65, 0x800080},
            {"q 0.5 0 0 0.5 10 10 cm /Ra sh Q", 35, 95, 0x0000FF},
            {"/Pattern cs /P0 scn 0 0 100 50 re f", 2, 75, 0xFF0000},
            {"/Pattern cs /P0 scn 0 0 100 50 re f", 97, 75, 0x0000FF},
            {"/Pattern cs /P0 scn 0 0 100 50 re f", 50, 25, 0xFFFFFF},
            // A radial pattern keeps to the page's space under a scaled CTM, as Ghostscript writes its fills.
            {"q 10 0 0 10 0 0 cm /Pattern cs /P1 scn 0 0 10 10 re f Q", 50, 50, 0xFF0000},
            {"q 10 0 0 10 0 0 cm /Pattern cs /P1 scn 0 0 10 10 re f Q", 70, 50, 0x800080},
            {"q 10 0 0 10 0 0 cm /Pattern cs /P1 scn 0 0 10 10 re f Q", 50, 5, 0x0000FF},
            // A pattern chosen inside q ... Q does not outlive it.
            {"q /Pattern cs /P0 scn Q 0 0 100 100 re f", 97, 75, 0x000000},
            // A tiling pattern of 10-unit red squares in 20-unit cells.
            {"/Pattern cs /T0 scn 0 0 100 100 re f", 5, 95, 0xFF0000},
            {"/Pattern cs /T0 scn 0 0 100 100 re f", 15, 95, 0xFFFFFF},
            {"/Pattern cs /T0 scn 0 0 100 100 re f", 45, 55, 0xFF0000},
    };
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        const int tile = pdf.Add(PdfPagesFixture::Stream(
                "1 0 0 rg 0 0 10 10 re f", "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 "
                                           "/YStep 20 /Resources << >>"));
        ASSERT_EQ(3, tile);
        pdf.Page(c.content, resources);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result) << c.content;
        EXPECT_TRUE(Near(pages.Rgb(c.x, c.y), c.rgb, 12))
                << c.content << " at " << c.x << "," << c.y << ": " << std::hex << pages.Rgb(c.x, c.y);
    }
}

TEST(PdfShadings, RadialShadingsRunBetweenTwoCircles)
{
    // The circle of t runs from (30, 50) radius 0 to (70, 50) radius 20: a cone opening to the right.
    PdfRadialCircles cone;
    const double coords[6] = {30, 50, 0, 70, 50, 20};
    std::copy(coords, coords + 6, cone.coords);
    struct Point {
        double x, y;
        bool extended;
        bool painted;
        double t;
    };
    const Point points[] = {
            {70, 50, false, true, 2.0 / 3}, // the larger solution (t = 2) lies beyond the end
            {89, 50, false, true, 59.0 / 60},
            {20, 50, false, false, 0}, // behind the tip: only a negative radius reaches it
            {20, 50, true, false, 0},
            {50, 80, false, false, 0}, // outside the cone
            {95, 50, false, false, 0},
            {95, 50, true, true, 3.25}, // the larger circle through the point, centred at (160, 50)
    };
    for (const Point& p : points) {
        cone.extendBefore = cone.extendAfter = p.extended;
        double t = -1;
        EXPECT_EQ(p.painted, RadialParameter(cone, p.x, p.y, t)) << p.x << "," << p.y;
        if (p.painted)
            EXPECT_NEAR(p.t, t, 1e-9) << p.x << "," << p.y;
    }
    // Concentric circles: t is the distance between the radii.
    PdfRadialCircles ring;
    const double rings[6] = {0, 0, 10, 0, 0, 30};
    std::copy(rings, rings + 6, ring.coords);
    double t = -1;
    EXPECT_TRUE(RadialParameter(ring, 20, 0, t));
    EXPECT_NEAR(0.5, t, 1e-9);
    EXPECT_FALSE(RadialParameter(ring, 5, 0, t));

    // On the page: the same cone, red to blue (page rows run down from y = 100).
    const std::string shading =
            std::string("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [30 50 0 70 50 20] /Function ") + kRedToBlue +
            " >>";
    struct Pixel {
        const char* content;
        int x, y;
        uint32_t rgb;
    };
    const Pixel pixels[] = {
            {"/Sh sh", 70, 50, 0x5500AA},
            {"/Sh sh", 20, 50, 0xFFFFFF},
            {"/Sh sh", 50, 20, 0xFFFFFF},
            {"/Pattern cs /P0 scn 0 0 100 100 re f", 70, 50, 0x5500AA},
            {"/Pattern cs /P0 scn 0 0 100 100 re f", 20, 50, 0xFFFFFF},
    };
    for (const Pixel& c : pixels) {
        PdfPagesFixture pdf;
        pdf.Page(c.content,
                 "/Shading << /Sh " + shading + " >> /Pattern << /P0 << /PatternType 2 /Shading " + shading + " >> >>");
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result) << c.content;
        EXPECT_TRUE(Near(pages.Rgb(c.x, c.y), c.rgb, 6))
                << c.content << " at " << c.x << "," << c.y << ": " << std::hex << pages.Rgb(c.x, c.y);
    }
}

TEST(PdfSoftMasks, LuminosityAndAlphaGroupsMaskWhatIsPainted)
{
    // Each group paints the left half of the page; the painting covers the whole page.
    const std::string white = "1 g 0 0 50 100 re f";
    const std::string gradient = "/Pattern cs /P0 scn 0 0 100 100 re f";
    struct Case {
        const char* name;
        std::string mask;  // the mask dictionary's entries, G excepted
        std::string group; // the group's content
        std::string content;
        uint32_t left, right;
    };
    const Case cases[] = {
            {"luminosity", "/S /Luminosity", white, "/M gs 1 0 0 rg 0 0 100 100 re f", 0xFF0000, 0xFFFFFF},
            {"alpha", "/S /Alpha", "0 g 0 0 50 100 re f", "/M gs 1 0 0 rg 0 0 100 100 re f", 0xFF0000, 0xFFFFFF},
            // A white backdrop shows what the group leaves; its black hides.
            {"backdrop", "/S /Luminosity /BC [1]", "0 g 0 0 50 100 re f", "/M gs 1 0 0 rg 0 0 100 100 re f", 0xFFFFFF,
             0xFF0000},
            {"shading", "/S /Luminosity", white, "/M gs /Sh sh", 0xFF0000, 0xFFFFFF},
            {"image", "/S /Luminosity", white,
             "/M gs q 100 0 0 100 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /RGB ID \xff\x01\x01 EI Q", 0xFF0000, 0xFFFFFF},
            // A gradient mask lightens a fill towards the page's white: none on the left, fully on the right.
            {"gradient group", "/S /Luminosity", gradient, "/M gs 1 0 0 rg 0 0 100 100 re f", 0xFF0000, 0xFFFFFF},
            {"restored by Q", "/S /Luminosity", white, "q /M gs Q 1 0 0 rg 0 0 100 100 re f", 0xFF0000, 0xFF0000},
            {"removed by None", "/S /Luminosity", white, "/M gs /N gs 1 0 0 rg 0 0 100 100 re f", 0xFF0000, 0xFF0000},
            {"other kind ignored", "/S /Other", white, "/M gs 1 0 0 rg 0 0 100 100 re f", 0xFF0000, 0xFF0000},
            // A group that sets its own mask does not nest it: it paints what it paints.
            {"mask in its group", "/S /Luminosity", "/M gs " + white, "/M gs 1 0 0 rg 0 0 100 100 re f", 0xFF0000,
             0xFFFFFF},
    };
    const std::string whiteToBlack =
            "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [10 0 90 0] /Extend [true true] /Function << "
            "/FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>";
    const std::string redShading = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true] "
                                   "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [1 0 0] /N 1 >> >>";
    for (const Case& c : cases) {
        PdfPagesFixture pdf;
        // Objects 3 (the group) and 4 (the mask) come first; the group's ExtGState refers to the mask.
        const int group = pdf.Add(PdfPagesFixture::Stream(
                c.group, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS "
                         "/DeviceGray >> /Resources << /ExtGState << /M << /SMask 4 0 R >> >> /Pattern << /P0 << "
                         "/PatternType 2 /Shading " +
                                 whiteToBlack + " >> >> >>"));
        const int mask = pdf.Add("<< /Type /Mask " + c.mask + " /G " + std::to_string(group) + " 0 R >>");
        ASSERT_EQ(4, mask);
        pdf.Page(c.content,
                 "/ExtGState << /M << /SMask 4 0 R >> /N << /SMask /None >> >> /Shading << /Sh " + redShading + " >>");
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result) << c.name;
        EXPECT_TRUE(Near(pages.Rgb(5, 50), c.left, 8)) << c.name << ": " << std::hex << pages.Rgb(5, 50);
        EXPECT_TRUE(Near(pages.Rgb(95, 50), c.right, 8)) << c.name << ": " << std::hex << pages.Rgb(95, 50);
        if (std::string(c.name) == "gradient group") {
            // Halfway the red is half lightened, and the lightening grows to the right.
            EXPECT_TRUE(Near(pages.Rgb(50, 50), 0xFF8080, 10)) << std::hex << pages.Rgb(50, 50);
            EXPECT_GT(pages.Rgb(70, 50) & 0xFF, pages.Rgb(30, 50) & 0xFF);
        }
    }
}

TEST(PdfImageReduce, AveragesTheAreaEachPixelCovers)
{
    auto make = [](int32_t format, int32_t width, const std::vector<uint32_t>& bgra) {
        auto image = std::make_unique<LImage>();
        image->Create(format, width, static_cast<int32_t>(bgra.size()) / width);
        const int bytes = format == 0 ? 4 : 3;
        for (size_t i = 0; i < bgra.size(); ++i) {
            uint8_t* at = image->GetPixels() + (i / size_t(width)) * image->rowStride0 + (i % size_t(width)) * bytes;
            std::memcpy(at, &bgra[i], size_t(bytes));
        }
        return image;
    };
    auto pixel = [](LImage& image, int x, int bytes) {
        uint32_t v = 0;
        std::memcpy(&v, image.GetPixels() + x * bytes, size_t(bytes));
        return v;
    };
    LImage out;
    // 4 x 2 to 2 x 1: each output pixel the mean of a 2 x 2 block.
    auto blocks = make(1, 4, {0x000000, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0x000000, 0xFF0000, 0xFF0000});
    ASSERT_TRUE(ReduceImageArea(*blocks, 2, 1, out));
    EXPECT_EQ(0x000080u, pixel(out, 0, 3));
    EXPECT_EQ(0xFF0000u, pixel(out, 1, 3));
    // 3 x 1 to 2 x 1: the middle pixel is shared half and half.
    auto thirds = make(1, 3, {0x000000, 0x0000F0, 0x0000F0});
    ASSERT_TRUE(ReduceImageArea(*thirds, 2, 1, out));
    EXPECT_EQ(0x000050u, pixel(out, 0, 3));
    EXPECT_EQ(0x0000F0u, pixel(out, 1, 3));
    // A transparent pixel lowers the alpha, not the colour.
    auto alpha = make(0, 2, {0xFF00FF00, 0x00000000});
    ASSERT_TRUE(ReduceImageArea(*alpha, 1, 1, out));
    EXPECT_EQ(0x8000FF00u, pixel(out, 0, 4));
    // Enlargement and other formats are not reductions.
    EXPECT_FALSE(ReduceImageArea(*thirds, 4, 1, out));
    LImage wide;
    wide.Create(2, 4, 4);
    EXPECT_FALSE(ReduceImageArea(wide, 2, 2, out));
}

TEST(PdfPageRender, LargeJpegsDecodeReducedToTheirDevicePixels)
{
    InstallPdfTestComponents();
    ASSERT_TRUE(RegisterBuiltComponent(L"libjpeg", QUORVEL_LIBJPEG_FILE));
    // A 64 x 32 JPEG, left half red and right half blue.
    const char* hex = "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a07"
                      "0706080c0a0c0c"
                      "0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffdb004301030404050405090505"
                      "09140d0b0d1414"
                      "141414141414141414141414141414141414141414141414141414141414141414141414141414141414141414141414"
                      "ffc00011080020"
                      "004003012200021101031101ffc400160001010100000000000000000000000000000708ffc400141001000000000000"
                      "00000000000000"
                      "000000ffc400160101010100000000000000000000000000000907ffc400141101000000000000000000000000000000"
                      "00ffda000c0301"
                      "0002110311003f00ce8030c55300040805c64740005f4043958b00040805c64740007fffd9";
    std::string jpeg;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        jpeg.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));

    PdfPagesFixture pdf;
    const int image = pdf.Add(PdfPagesFixture::Stream(
            jpeg, "/Type /XObject /Subtype /Image /Width 64 /Height 32 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                  "/Filter /DCTDecode"));
    // Shown 16 x 8 device pixels large: decoded at a quarter; at 80 x 40 whole.
    ASSERT_EQ(3, image);
    for (int size : {16, 80}) {
        pdf.Page("q " + std::to_string(size) + " 0 0 " + std::to_string(size / 2) + " 0 0 cm /Im0 Do Q",
                 "/XObject << /Im0 3 0 R >>");
        RenderedPages pages(pdf.Text(), 72, size == 16 ? 1 : 2, size == 16 ? 1 : 2);
        ASSERT_EQ(0, pages.result);
        const int row = 100 - size / 4;
        EXPECT_TRUE(Near(pages.Rgb(size / 4, row), 0xFF0000, 24))
                << size << ": " << std::hex << pages.Rgb(size / 4, row);
        EXPECT_TRUE(Near(pages.Rgb(size * 3 / 4, row), 0x0000FF, 24))
                << size << ": " << std::hex << pages.Rgb(size * 3 / 4, row);
        EXPECT_EQ(0xFFFFFFu, pages.Rgb(size + 2, row));
    }
    // The decoder itself: the target size picks the largest reduction that stays at least that large.
    struct Case {
        int32_t targetWidth, targetHeight, width, height;
    };
    RenderedPages opened(pdf.Text());
    PdfResources resources(opened.cache.get());
    ASSERT_TRUE(resources.Read(AsDictionary(opened.document.Page(0))));
    PdfPtr<PdfStream> stream = resources.FindXObjectStream("Im0");
    ASSERT_TRUE(stream);
    for (const Case& c :
         {Case{16, 8, 16, 8}, Case{17, 8, 32, 16}, Case{9, 3, 16, 8}, Case{0, 0, 64, 32}, Case{40, 20, 64, 32}}) {
        PdfImage read;
        ASSERT_TRUE(ReadPdfImage(*stream, read));
        read.targetWidth = c.targetWidth;
        read.targetHeight = c.targetHeight;
        LNullTaskContext task;
        LImage decoded;
        ASSERT_EQ(0, DecodeImage(read, task, decoded));
        EXPECT_EQ(c.width, decoded.format.width) << c.targetWidth;
        EXPECT_EQ(c.height, decoded.format.height) << c.targetWidth;
    }
}

TEST(PdfGdipDevice, AlphasPensAndTheOneStrokePattern)
{
    LImage image;
    image.Create(0, 20, 20);
    LImageGraphics graphics(image);
    PdfGdipDevice device(graphics);
    device.Synchronise();
    PdfPtr<PdfDictionary> dictionary = DictionaryFromText(
            std::string("<< /ExtGState << /Over << /CA 1.5 >> /Half << /CA 0.5 >> >> /Pattern << /P0 << /PatternType 2 "
                        "/Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 10 0] /Function ") +
            kRedToBlue + " >> >> >> >>");
    PdfResourceCache cache;
    PdfResources resources(&cache);
    resources.ReadDictionary(*dictionary);
    auto run = [&](const std::string& content) {
        PdfContentInterpreter interpreter(device, &resources);
        return interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), nullptr);
    };
    run("/Over gs");
    EXPECT_EQ(0xFFu, device.PenArgb() >> 24);
    run("/Half gs");
    EXPECT_EQ(127u, device.PenArgb() >> 24);
    run("/Pattern CS /P0 SCN");
    ASSERT_NE(nullptr, device.StrokePaint());
    EXPECT_EQ(LPaint::KindLinear, device.StrokePaint()->kind);
    run("0 0 m 10 10 l S");
    EXPECT_EQ(nullptr, device.StrokePaint());
}

TEST(PdfPageFrameSource, ListsAndRendersPagesThroughTheDispatch)
{
    InstallPdfTestComponents();
    RegisterPdfPageFrameSource();
    PdfPagesFixture pdf;
    pdf.Page("1 0 0 rg 0 0 100 100 re f");
    pdf.Page("0 0 1 rg 0 0 10 10 re f", "", "/MediaBox [0 0 200 100] /Rotate 90");
    TempFilePath path;
    const std::wstring file = std::wstring(path.c_str()) + L".pdf";
    TempFilePath cleanup;
    {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        const std::string text = pdf.Text();
        DWORD written = 0;
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(handle);
    }
    PdfDocumentContext context;
    context.xResolution = context.yResolution = 144;
    LImage picture;
    ImageFrameRequest request;
    request.Init(file.c_str(), &picture, &context);
    request.frameNumber = 2;
    LNullTaskContext task;
    EXPECT_EQ(0, LoadImageFrame(&task, request));
    EXPECT_EQ(2u, request.frameCount);
    EXPECT_EQ(200, picture.format.width);
    EXPECT_EQ(400, picture.format.height);
    // A page past the end fails after the count was read; a damaged file fails.
    request.frameNumber = 3;
    EXPECT_EQ(2, LoadImageFrame(&task, request));
    {
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(handle, "%PDF-1.4\nrubbish", 16, &written, nullptr);
        CloseHandle(handle);
    }
    request.frameNumber = 1;
    EXPECT_EQ(2, LoadImageFrame(&task, request));
    DeleteFileW(file.c_str());
}
