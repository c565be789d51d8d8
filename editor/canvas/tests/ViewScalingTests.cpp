// Laying a project image into the view: a uniform page keeps its colour exactly at every zoom,
// transparent pixels are laid over what the view holds, and a bilinear step mixes neighbours.
#include "editor/canvas/ViewScaling.h"
#include "editor/canvas/ViewScalingRows.h"
#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

uint32_t PixelOf(LImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.rowStride0)[x];
}

TEST(ViewScaling, UniformPagesStayExactAndTransparentOnesAreLaidOver)
{
    const struct {
        uint32_t page;
        uint32_t expected; // over a view of 0xFFC0C0C0
    } colours[] = {{0xFF2080E0u, 0xFF2080E0u}, {0x00000000u, 0xFFC0C0C0u}, {0xFF000000u, 0xFF000000u}};
    for (const auto& c : colours) {
        for (double zoom : {0.3, 0.5, 0.75, 1.0, 2.0, 3.5}) {
            LImage page;
            page.Create(0, 64, 48);
            page.Fill(c.page);
            LImage view;
            view.Create(0, 40, 30);
            view.Fill(0xFFC0C0C0u);
            ASSERT_TRUE(LayImageIntoView(page, 2.0, 3.0, zoom, view, 0, 0, 40, 30));
            const int w = std::min(40, static_cast<int>((64 - 2) * zoom) - 1);
            const int h = std::min(30, static_cast<int>((48 - 3) * zoom) - 1);
            for (int y : {0, h / 2, h - 1})
                for (int x : {0, w / 2, w - 1})
                    EXPECT_EQ(c.expected, PixelOf(view, x, y)) << std::hex << c.page << " at zoom " << zoom;
        }
    }
}

TEST(ViewScaling, BilinearStepsMixNeighbouringColumns)
{
    // Black and white columns at zoom 0.5: every view pixel falls between them.
    LImage page;
    page.Create(0, 64, 8);
    uint8_t* pixels = page.GetPixels();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * page.rowStride0)[x] =
                    x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    LImage view;
    view.Create(0, 20, 2);
    view.Fill(0xFF000000u);
    ASSERT_TRUE(LayImageIntoView(page, 0.0, 0.0, 0.5, view, 0, 0, 20, 2));
    const uint32_t mixed = PixelOf(view, 10, 1);
    EXPECT_EQ(0xFFu, mixed >> 24);
    EXPECT_NEAR(128, static_cast<int>(mixed & 0xFF), 2);
    EXPECT_EQ(mixed & 0xFF, (mixed >> 8) & 0xFF);
    EXPECT_EQ(mixed & 0xFF, (mixed >> 16) & 0xFF);
}

TEST(ViewScaling, VectorRowsGiveThePortablePixelsToTheBit)
{
    // Random pixels, a quarter of them see-through, laid at zooms and offsets of every kind over a
    // random view: the SSE2 rows and the portable rows leave the same view.
    LImage page;
    page.Create(0, 97, 61);
    uint32_t state = 7;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 1;
    };
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x) {
            uint32_t pixel = next();
            if (next() % 4)
                pixel |= 0xFF000000u;
            reinterpret_cast<uint32_t*>(page.GetPixels() + static_cast<size_t>(y) * page.rowStride0)[x] = pixel;
        }
    LImage ground;
    ground.Create(0, 80, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x)
            reinterpret_cast<uint32_t*>(ground.GetPixels() + static_cast<size_t>(y) * ground.rowStride0)[x] =
                    next() | 0xFF000000u;
    const struct {
        double zoom, sourceX, sourceY;
        int x, w;
    } cases[] = {{0.5, 0.0, 0.0, 0, 80}, {0.75, 3.3, 1.7, 5, 70}, {0.3, -4.0, -2.0, 0, 80}, {0.9, 60.0, 10.0, 1, 79},
                 {1.0, 0.0, 0.0, 0, 80}, {1.0, -7.0, 3.0, 2, 78}, {1.0, 40.5, 0.5, 0, 80},  {2.0, 10.0, 5.0, 0, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " from " << c.sourceX << ", " << c.sourceY);
        LImage portable;
        portable.CopyFrom(ground);
        LImage vector;
        vector.CopyFrom(ground);
        view_rows::ForceRowPathForTesting(0);
        ASSERT_TRUE(LayImageIntoView(page, c.sourceX, c.sourceY, c.zoom, portable, c.x, 0, c.w, 50));
        view_rows::ForceRowPathForTesting(1);
        ASSERT_TRUE(LayImageIntoView(page, c.sourceX, c.sourceY, c.zoom, vector, c.x, 0, c.w, 50));
        view_rows::ForceRowPathForTesting(-1);
        int differing = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x)
                differing += PixelOf(portable, x, y) != PixelOf(vector, x, y);
        EXPECT_EQ(0, differing);
    }
}

} // namespace
