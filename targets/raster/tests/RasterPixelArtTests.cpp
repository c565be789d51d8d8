// A pixel-art element drawn by the raster target: each cell is exactly its unit square, the later of
// two cells at one position on top, and cells off the image are passed over.
#include "targets/raster/RasterTarget.h"

#include "elements/pixelart/PixelArtBrushElement.h"

#include "targets/raster/tests/RasterTestSupport.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

namespace {

const bool kGdiplusRasterPixelArt = RegisterGdiplusSession();

TEST(RasterPixelArt, CellsFillExactlyTheirSquares)
{
    // Built head first: the chain runs (5, 5) blue, (5, 5) green, (2, 7) red, (-1, 3), (40, 1).
    PixelArtProperties record;
    PixelCell* chain = nullptr;
    const PixelCell cells[] = {PixelCell(40, 1, 0x000000, 255), PixelCell(-1, 3, 0x000000, 255),
                               PixelCell(2, 7, 0x0000FF, 255), PixelCell(5, 5, 0x00FF00, 255),
                               PixelCell(5, 5, 0xFF0000, 255)};
    for (const PixelCell& cell : cells) {
        auto* copy = new PixelCell(cell.x, cell.y, cell.colour, cell.alpha);
        copy->next = chain;
        chain = copy;
    }
    record.TakeCells(chain);
    PixelArtBrushElement element(record);

    RasterTarget target(16, 16);
    int status = -1;
    target.DrawBackground(&status, 0xFFFFFFFF);
    EXPECT_EQ(kDrawDone, element.DrawVector(&status, nullptr, &target));
    EXPECT_EQ(kDrawDone, status);

    // Drawn in chain order: green comes after blue at (5, 5) and covers it.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t expected = 0xFFFFFFFFu; // B,G,R,A as stored
            if (x == 5 && y == 5)
                expected = 0xFF00FF00u;
            else if (x == 2 && y == 7)
                expected = 0xFFFF0000u;
            ASSERT_EQ(expected, PixelAt(*target.GetImage(), x, y)) << "(" << x << ", " << y << ")";
        }
}

} // namespace
