// Menu pictures: laid over the menu's background as opaque copies.
#include "graphics/DibPixels.h"
#include "ui/window/MenuPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The pixels of a 32-bit DIB section, top row first.
std::vector<uint32_t> PicturePixels(HBITMAP bitmap, int& width, int& height)
{
    DIBSECTION dib = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 32)
        return {};
    width = dib.dsBm.bmWidth;
    height = dib.dsBm.bmHeight;
    const auto* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
    std::vector<uint32_t> pixels(bits, bits + static_cast<size_t>(width) * static_cast<size_t>(height));
    if (dib.dsBmih.biHeight > 0) // bottom-up: the rows turned over
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width; ++x)
                std::swap(pixels[static_cast<size_t>(y * width + x)],
                          pixels[static_cast<size_t>((height - 1 - y) * width + x)]);
    return pixels;
}

uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

} // namespace

// A premultiplied picture with a transparent, a half-covered and an opaque pixel becomes an opaque copy
// blended over the menu's colour: nothing of it shows black where the picture was transparent.
TEST(MenuPictures, TransparentPixelsTakeTheMenusColour)
{
    uint32_t* bits = nullptr;
    BITMAPINFO header = DibHeader(3, -1, 32);
    HBITMAP source = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(nullptr, source);
    bits[0] = 0x00000000; // transparent
    bits[1] = 0x80800000; // red at half cover, premultiplied
    bits[2] = 0xFF0000FF; // opaque blue
    HBITMAP made = MakeMenuPicture(source, 0, 0);
    ASSERT_NE(nullptr, made);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = PicturePixels(made, width, height);
    ASSERT_EQ(3, width);
    ASSERT_EQ(1, height);
    const COLORREF ground = GetSysColor(COLOR_MENU);
    for (uint32_t pixel : pixels)
        EXPECT_EQ(0xFFu, Channel(pixel, 24)) << std::hex << pixel;
    EXPECT_EQ(GetRValue(ground), Channel(pixels[0], 16));
    EXPECT_EQ(GetGValue(ground), Channel(pixels[0], 8));
    EXPECT_EQ(GetBValue(ground), Channel(pixels[0], 0));
    EXPECT_NEAR(128 + GetRValue(ground) * 127 / 255, static_cast<int>(Channel(pixels[1], 16)), 2);
    EXPECT_NEAR(GetBValue(ground) * 127 / 255, static_cast<int>(Channel(pixels[1], 0)), 2);
    EXPECT_EQ(0x0000FFu, pixels[2] & 0xFFFFFF);
    DeleteObject(made);

    // Scaled to the size asked for.
    made = MakeMenuPicture(source, 6, 4);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(24u, PicturePixels(made, width, height).size());
    EXPECT_EQ(6, width);
    DeleteObject(made);
    DeleteObject(source);

    EXPECT_EQ(nullptr, MakeMenuPicture(nullptr, 16, 16));
}
