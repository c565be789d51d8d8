// The anti-aliasing scan converter: coverage of edges on and between pixels, both fill rules, shapes
// reaching beyond the box, curves, and a page whose fills and strokes come out with soft edges.
#include "pdf/render/PdfCoverageRaster.h"
#include "pdf/render/PdfGraphicsState.h"
#include "pdf/tests/PdfRenderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A 20 x 20 white surface that shapes are laid on in black; Cover reads back how much black a pixel got.
struct CoverSurface {
    static constexpr int32_t kSize = 20;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, 0xFFFFFFFFu);
    PdfPixelSurface surface{reinterpret_cast<uint8_t*>(pixels.data()), kSize * 4, kSize, kSize};
    int Cover(int x, int y) const { return 255 - int(pixels[size_t(y) * kSize + size_t(x)] & 0xFF); }
    double Area() const
    {
        double sum = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                sum += Cover(x, y) / 255.0;
        return sum;
    }
};

void FillPath(CoverSurface& target, const PdfPath& path, bool nonZero, const int32_t box[4])
{
    PdfCoverageRaster raster;
    ASSERT_TRUE(raster.Begin(box));
    raster.AddPath(path, PdfMatrix(1, 0, 0, 1, 0, 0));
    raster.Blend(target.surface, nonZero, 0x000000, 255);
}

} // namespace

TEST(PdfCoverageRaster, EdgesCoverTheShareOfEachPixel)
{
    struct Probe {
        int x, y, cover; // within 1
    };
    struct Case {
        const char* name;
        double x, y, width, height;
        std::vector<Probe> probes;
        double area;
    };
    const Case cases[] = {
            {"on pixel edges", 2, 3, 5, 4, {{2, 3, 255}, {6, 6, 255}, {1, 3, 0}, {7, 3, 0}, {2, 7, 0}}, 20},
            {"half pixels", 2.5, 3.5, 5, 4, {{2, 3, 64}, {3, 3, 128}, {2, 4, 128}, {4, 5, 255}, {7, 7, 64}}, 20},
            {"thinner than a pixel", 4.25, 2, 0.5, 6, {{4, 3, 128}, {5, 3, 0}, {3, 3, 0}}, 3},
            {"negative width", 7, 3, -5, 4, {{2, 3, 255}, {6, 6, 255}, {7, 3, 0}}, 20},
            // Beyond the surface on every side: only the inside is covered, all of it.
            {"over the edges", -100, -5, 1000, 1000, {{0, 0, 255}, {19, 19, 255}}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverSurface target;
        PdfPath path(0, 0);
        path.Rectangle(c.x, c.y, c.width, c.height);
        const int32_t box[4] = {0, 0, CoverSurface::kSize, CoverSurface::kSize};
        FillPath(target, path, true, box);
        for (const Probe& p : c.probes)
            EXPECT_NEAR(target.Cover(p.x, p.y), p.cover, 1) << p.x << "," << p.y;
        EXPECT_NEAR(target.Area(), c.area, 0.05);
    }
}

TEST(PdfCoverageRaster, FillRulesCurvesAndSlopes)
{
    const int32_t box[4] = {0, 0, CoverSurface::kSize, CoverSurface::kSize};
    // Two squares the same way round: a hole under even-odd only; the inner one turned back: a hole
    // under both.
    for (bool reversed : {false, true}) {
        for (bool nonZero : {true, false}) {
            SCOPED_TRACE(std::string(reversed ? "reversed" : "same way") + (nonZero ? " non-zero" : " even-odd"));
            CoverSurface target;
            PdfPath path(0, 0);
            path.Rectangle(2, 2, 16, 16);
            if (reversed)
                path.Rectangle(14, 6, -8, 8);
            else
                path.Rectangle(6, 6, 8, 8);
            FillPath(target, path, nonZero, box);
            const bool hole = reversed || !nonZero;
            EXPECT_EQ(target.Cover(10, 10), hole ? 0 : 255);
            EXPECT_EQ(target.Cover(3, 3), 255);
            EXPECT_NEAR(target.Area(), hole ? 192 : 256, 0.05);
        }
    }
    // A triangle (an open subpath, closed by the fill) with sloped edges, and a circle of Beziers.
    {
        CoverSurface target;
        PdfPath path(0, 0);
        path.MoveTo(1, 1);
        path.LineTo(19, 4);
        path.LineTo(7, 18);
        FillPath(target, path, true, box);
        EXPECT_NEAR(target.Area(), 0.5 * std::fabs(18.0 * 17 - 3.0 * 6), 0.1);
    }
    {
        CoverSurface target;
        PdfPath path(0, 0);
        const double k = 0.5523 * 8, cx = 10, cy = 10, r = 8;
        path.MoveTo(cx + r, cy);
        path.CurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
        path.CurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
        path.CurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
        path.CurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
        FillPath(target, path, true, box);
        // The flattened circle lies inside the true one, short of it by well under a pixel.
        EXPECT_NEAR(target.Area(), 3.14159265 * 64, 1.0);
        EXPECT_EQ(target.Cover(10, 10), 255);
        EXPECT_EQ(target.Cover(0, 0), 0);
    }
    // Edges left of the box still cover the pixels right of them; nothing outside the box changes.
    {
        CoverSurface target;
        PdfPath path(0, 0);
        path.MoveTo(-50, 0);
        path.LineTo(8.5, 0);
        path.LineTo(8.5, 20);
        path.LineTo(-50, 20);
        const int32_t part[4] = {5, 5, 15, 15};
        FillPath(target, path, true, part);
        EXPECT_EQ(target.Cover(5, 5), 255);
        EXPECT_NEAR(target.Cover(8, 10), 128, 1);
        EXPECT_EQ(target.Cover(4, 10), 0);
        EXPECT_EQ(target.Cover(9, 10), 0);
        EXPECT_NEAR(target.Area(), 35, 0.05);
    }
}

TEST(PdfCoverageRaster, BadEdgesAndBoxesAreRefused)
{
    PdfCoverageRaster raster;
    const int32_t empty[4] = {5, 5, 5, 10};
    EXPECT_FALSE(raster.Begin(empty));
    const int32_t huge[4] = {0, 0, 100000, 100000};
    EXPECT_FALSE(raster.Begin(huge));
    // Edges with coordinates that are not finite are dropped; the rest of the shape still fills.
    CoverSurface target;
    const int32_t box[4] = {0, 0, CoverSurface::kSize, CoverSurface::kSize};
    ASSERT_TRUE(raster.Begin(box));
    raster.AddLine(NAN, 0, 5, 5);
    raster.AddLine(0, INFINITY, 5, 5);
    PdfPath path(0, 0);
    path.Rectangle(0, 0, 4, 4);
    raster.AddPath(path, PdfMatrix(1, 0, 0, 1, 0, 0));
    raster.Blend(target.surface, true, 0x000000, 255);
    EXPECT_NEAR(target.Area(), 16, 0.05);
    // A buffer reused by a smaller shape starts clean.
    CoverSurface again;
    const int32_t small[4] = {0, 0, 3, 3};
    ASSERT_TRUE(raster.Begin(small));
    raster.AddLine(1, 0, 1, 3);
    raster.AddLine(2, 3, 2, 0);
    raster.Blend(again.surface, true, 0x000000, 255);
    EXPECT_NEAR(again.Area(), 3, 0.05);
}

// Rendered pages: the sloped edges of a fill and of a stroke come out in between shades, the interior
// solid.
TEST(PdfCoverageRaster, PageFillsAndStrokesHaveSoftEdges)
{
    struct Case {
        const char* content;
        int insideX, insideY;
        uint32_t inside;
        int edgeX, edgeY; // a pixel the edge cuts about in half
    };
    const Case cases[] = {
            // The image's y runs down from 100.
            {"1 0 0 rg 10 10 m 90 10 l 90 90 l h f", 80, 80, 0xFF0000, 50, 49},
            // Half the width is 1.5 pixels along each axis from the line x + y = 100.
            {"0 0 1 RG 4.2426 w 20 20 m 80 80 l S", 50, 49, 0x0000FF, 51, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        PdfPagesFixture pdf;
        pdf.Page(c.content);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result);
        EXPECT_EQ(c.inside, pages.Rgb(c.insideX, c.insideY));
        const uint32_t edge = pages.Rgb(c.edgeX, c.edgeY);
        const int green = int((edge >> 8) & 0xFF);
        EXPECT_GT(green, 40) << std::hex << edge;
        EXPECT_LT(green, 215) << std::hex << edge;
    }
}

// Rectangles and strokes along the axes have their sides on whole pixels (the nearest boundary), and
// a rectangle thinner than a pixel still covers one; a sampled upright picture fills exactly the whole
// pixels of its box, each taking the sample under its centre (first row at the top).
TEST(PdfCoverageRaster, AxisEdgesAndSampledPicturesLieOnWholePixels)
{
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    struct Case {
        const char* name;
        std::string content;
        std::vector<Probe> probes;
    };
    const std::string samples("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 12);
    const Case cases[] = {
            // Sides at x 10.4 and 30.6 and at the image's rows 39.4 and 59.6: moved to 10, 31, 39 and 60.
            {"rectangle",
             "0 0 1 rg 10.4 40.4 20.2 20.2 re f",
             {{10, 39, 0x0000FF},
              {30, 59, 0x0000FF},
              {9, 50, 0xFFFFFF},
              {31, 50, 0xFFFFFF},
              {20, 38, 0xFFFFFF},
              {20, 60, 0xFFFFFF}}},
            {"hairline rectangle",
             "0 0 1 rg 50.1 10 0.2 80 re f",
             {{50, 50, 0x0000FF}, {49, 50, 0xFFFFFF}, {51, 50, 0xFFFFFF}}},
            // A stroke 3 wide along y = 50.2: its sides at the image's rows 48.3 and 51.3 move to 48 and 51.
            {"stroke",
             "0 0 1 RG 3 w 20 50.2 m 80 50.2 l S",
             {{50, 48, 0x0000FF}, {50, 50, 0x0000FF}, {50, 47, 0xFFFFFF}, {50, 51, 0xFFFFFF}}},
            {"picture",
             "q 60 0 0 40 20 30 cm BI /W 2 /H 2 /BPC 8 /CS /RGB ID " + samples + " EI Q",
             {{20, 30, 0xFF0000},
              {49, 49, 0xFF0000},
              {50, 49, 0x00FF00},
              {49, 50, 0x0000FF},
              {79, 69, 0xFFFF00},
              {19, 30, 0xFFFFFF},
              {20, 29, 0xFFFFFF},
              {80, 69, 0xFFFFFF},
              {79, 70, 0xFFFFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPagesFixture pdf;
        pdf.Page(c.content);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.rgb, pages.Rgb(p.x, p.y)) << p.x << "," << p.y;
    }
}

// Thin lines (two pixels or less) are laid piece by piece: the ink of a circle and of open lines with
// butt and square ends matches their width times their length.
TEST(PdfCoverageRaster, ThinStrokesCarryTheirArea)
{
    struct Case {
        const char* content;
        double area;
    };
    const Case cases[] = {
            {"1 w 80 50 m 80 66.57 66.57 80 50 80 c 33.43 80 20 66.57 20 50 c 20 33.43 33.43 20 50 20 c "
             "66.57 20 80 33.43 80 50 c h S",
             2 * 3.14159265 * 30},
            {"1.5 w 20 30.3 m 80 70.3 l S", 1.5 * std::hypot(60.0, 40.0)},
            {"2 J 1 w 20 50.5 m 80 50.5 l S", 61},
            // A line of width 0 is one pixel wide.
            {"0 w 20 50.5 m 80 50.5 l S", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        PdfPagesFixture pdf;
        pdf.Page(c.content);
        RenderedPages pages(pdf.Text());
        ASSERT_EQ(0, pages.result);
        double ink = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ink += (255 - int(pages.Rgb(x, y) & 0xFF)) / 255.0;
        EXPECT_NEAR(ink, c.area, c.area * 0.02);
    }
}
