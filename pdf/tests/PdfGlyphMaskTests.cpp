// Coverage masks of glyphs: FreeType renders each glyph once per strike and quarter-pixel position,
// strikes it cannot keep are refused, and masks blend into straight-alpha pixels inside the clip.
#include "pdf/fonts/PdfFreeType.h"
#include "pdf/fonts/PdfGlyphMasks.h"
#include "pdf/render/PdfCoverageBlend.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFontFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

// The ink of a mask: the sum of its coverage, and its centre of mass in surface pixels.
void Centre(const PdfGlyphMask& mask, int32_t wholeX, int32_t wholeY, double& sum, double& x, double& y)
{
    sum = x = y = 0;
    for (uint32_t row = 0; row < mask.height; ++row)
        for (uint32_t column = 0; column < mask.width; ++column) {
            const double c = mask.coverage[row * mask.width + column];
            sum += c;
            x += c * (wholeX + mask.left + column + 0.5);
            y += c * (wholeY + mask.top + row + 0.5);
        }
    x /= sum;
    y /= sum;
}

} // namespace

TEST(GlyphMasks, RenderedOncePerStrikeAndQuarterPixel)
{
    InstallPdfTestComponents();
    RegisterBuiltComponent(kFreeTypeComponent, QUORVEL_FREETYPE_FILE);
    ReloadFreeTypeForTesting();
    const std::string program = ReadFontFile("Z:\\usr\\share\\fonts\\truetype\\liberation\\LiberationSans-Regular.ttf");
    PdfFreeTypeLibrary library;
    void* face = library.OpenFace(reinterpret_cast<const uint8_t*>(program.data()), program.size());
    ASSERT_NE(face, nullptr);
    const uint32_t h = FaceCharIndex(face, 'H');
    ASSERT_NE(h, 0u);
    {
        PdfGlyphMasks masks;
        // 40 pixels an em, y down: "H" stands above its origin.
        const double upright[4] = {40, 0, 0, -40};
        ASSERT_TRUE(masks.SelectStrike(face, upright));
        int32_t wx = 0, wy = 0;
        const PdfGlyphMask* first = masks.Find(h, 100.0, 200.0, wx, wy);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->coverage, nullptr);
        EXPECT_EQ(wx, 100);
        EXPECT_EQ(wy, 200);
        EXPECT_LE(first->top + int32_t(first->height), 1);
        EXPECT_GT(int32_t(first->height), 25);
        double sum0, x0, y0;
        Centre(*first, wx, wy, sum0, x0, y0);
        // Within the same quarter the same mask serves; 0.9 rounds to the next whole pixel.
        EXPECT_EQ(masks.Find(h, 100.1, 200.05, wx, wy), first);
        EXPECT_EQ(masks.Find(h, 99.9, 199.95, wx, wy), first);
        EXPECT_EQ(wx, 100);
        EXPECT_EQ(wy, 200);
        // Half a pixel further the ink moves by half a pixel.
        const PdfGlyphMask* half = masks.Find(h, 100.5, 200.5, wx, wy);
        ASSERT_NE(half, nullptr);
        EXPECT_NE(half, first);
        double sum1, x1, y1;
        Centre(*half, wx, wy, sum1, x1, y1);
        EXPECT_NEAR(x1 - x0, 0.5, 0.02);
        EXPECT_NEAR(y1 - y0, 0.5, 0.02);
        EXPECT_NEAR(sum1, sum0, sum0 * 0.01);
        // Blank and missing glyphs: a space has no coverage, an unknown index no mask (asked once).
        const PdfGlyphMask* space = masks.Find(FaceCharIndex(face, ' '), 10, 10, wx, wy);
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->coverage, nullptr);
        EXPECT_EQ(masks.Find(60000, 10, 10, wx, wy), nullptr);
        EXPECT_EQ(masks.Find(60000, 10, 10, wx, wy), nullptr);
        // A mirrored strike is a strike of its own, its ink on the other side of the origin.
        const double mirrored[4] = {-40, 0, 0, -40};
        ASSERT_TRUE(masks.SelectStrike(face, mirrored));
        const PdfGlyphMask* back = masks.Find(h, 100.0, 200.0, wx, wy);
        ASSERT_NE(back, nullptr);
        EXPECT_LE(back->left + int32_t(back->width), 1);
        // Strikes that are not kept: too large, flat, not finite.
        const double refused[][4] = {{300, 0, 0, -300}, {40, 0, 80, 0}, {NAN, 0, 0, 40}, {0, 0, 0, 0}};
        for (const auto& matrix : refused) {
            EXPECT_FALSE(masks.SelectStrike(face, matrix));
            EXPECT_EQ(masks.Find(h, 10, 10, wx, wy), nullptr);
        }
    }
    library.CloseFace(face);
}

TEST(GlyphMasks, CoverageBlendsInsideTheClip)
{
    struct Case {
        const char* name;
        uint32_t backdrop;       // B, G, R, A bytes as a little-endian word
        uint8_t coverage, alpha; // of the one masked pixel
        uint32_t expected;
    };
    // Blue (the colour 0xFF0000, red in its low byte) over each backdrop; words read A, R, G, B.
    const Case cases[] = {
            {"full cover, opaque", 0xFFFFFFFFu, 255, 255, 0xFF0000FFu},
            {"no cover", 0xFFFFFFFFu, 0, 255, 0xFFFFFFFFu},
            {"half cover over white", 0xFFFFFFFFu, 128, 255, 0xFF7F7FFFu},
            {"half alpha over white", 0xFFFFFFFFu, 255, 127, 0xFF8080FFu},
            {"half cover over clear", 0x00000000u, 128, 255, 0x800000FFu},
            // Alpha 128 + 128 x 127 / 255 = 192; blue 255 x 128 / 192, red 255 x 64 / 192.
            {"half cover over half red", 0x80FF0000u, 128, 255, 0xC05500AAu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pixels(4 * 3, c.backdrop);
        PdfPixelSurface surface;
        surface.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        surface.stride = 16;
        surface.width = 4;
        surface.height = 3;
        const int32_t clip[4] = {0, 0, 4, 3};
        const uint8_t mask[1] = {c.coverage};
        BlendCoverage(surface, clip, mask, 1, 1, 2, 1, 0xFF0000u, c.alpha);
        EXPECT_EQ(pixels[1 * 4 + 2], c.expected);
        EXPECT_EQ(pixels[0], c.backdrop);
    }
    // A mask reaching over the surface's edges and the clip changes only what lies inside both.
    std::vector<uint32_t> pixels(5 * 5, 0xFFFFFFFFu);
    PdfPixelSurface surface{reinterpret_cast<uint8_t*>(pixels.data()), 20, 5, 5};
    const int32_t clip[4] = {1, 0, 4, 3};
    const std::vector<uint8_t> full(7 * 7, 255);
    BlendCoverage(surface, clip, full.data(), 7, 7, -1, -2, 0x000000u, 255);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const bool inside = x >= 1 && x < 4 && y < 3;
            EXPECT_EQ(pixels[size_t(y) * 5 + size_t(x)], inside ? 0xFF000000u : 0xFFFFFFFFu);
        }
}
