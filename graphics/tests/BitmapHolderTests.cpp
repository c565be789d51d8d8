#include "testsupport/DibCanvas.h"

#include "graphics/DibPixels.h"
#include "graphics/GdipFlat.h"
#include "graphics/LResourceBitmap.h"

#include <gtest/gtest.h>

namespace {

// A bottom-up 32-bit DIB section filled with one B,G,R,A value.
HBITMAP Dib32(int width, int height, uint32_t bgra)
{
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib32(width, height, &bits);
    for (int i = 0; i < width * height; ++i)
        bits[i] = bgra;
    return bitmap;
}

uint32_t FirstPixel(HBITMAP bitmap, int width, int height)
{
    DibPixels pixels;
    EXPECT_TRUE(pixels.Read(bitmap, width, height, 32));
    return pixels.data ? pixels.data[0] : 0;
}

} // namespace

TEST(BitmapHolder, PremultiplyThirtyTwoBits)
{
    LResourceBitmap holder;
    // B,G,R = 200, 100, 50 with alpha 128.
    holder.Attach(Dib32(2, 2, 0x80u << 24 | 50u << 16 | 100u << 8 | 200u));
    holder.Premultiply();
    EXPECT_EQ(FirstPixel(holder.bitmap, 2, 2), 0x80u << 24 | 25u << 16 | 50u << 8 | 100u);
}

TEST(BitmapHolder, PremultiplyPaletteMakesLightGreyTransparent)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header = DibHeader(4, 1, 8).bmiHeader;
    info.header.biClrUsed = 2;
    info.colours[0] = RGBQUAD{192, 192, 192, 0};
    info.colours[1] = RGBQUAD{10, 20, 30, 0};
    uint8_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    bits[0] = 0;
    bits[1] = 1;
    bits[2] = 0;
    bits[3] = 1;
    LResourceBitmap holder;
    holder.Attach(bitmap);
    holder.Premultiply();
    BITMAP header;
    ASSERT_EQ(GetObjectW(holder.bitmap, sizeof(header), &header), static_cast<int>(sizeof(header)));
    EXPECT_EQ(header.bmBitsPixel, 32);
    DibPixels pixels;
    ASSERT_TRUE(pixels.Read(holder.bitmap, 4, 1, 32));
    EXPECT_EQ(pixels.data[0], 0u);
    EXPECT_EQ(pixels.data[1], 0xFF1E140Au); // alpha 255, red 30, green 20, blue 10
    EXPECT_EQ(pixels.data[2], 0u);
}

TEST(BitmapHolder, GreyedCopies)
{
    LCachedBitmap transparent;
    transparent.Attach(Dib32(2, 2, 0x00FFFFFF)); // alpha 0
    transparent.MakeGreyedCopy();
    ASSERT_NE(transparent.greyed, nullptr);
    EXPECT_EQ(FirstPixel(transparent.greyed, 2, 2), 0u);

    LCachedBitmap opaque;
    opaque.Attach(Dib32(1, 1, 0xFF0000FF)); // opaque blue: alpha 127, grey 0.11 x 255 x 127 / 255
    opaque.MakeGreyedCopy();
    EXPECT_EQ(FirstPixel(opaque.greyed, 1, 1), 127u << 24 | 13u << 16 | 13u << 8 | 13u);

    // 24-bit pixels count as opaque.
    BITMAPINFO info = DibHeader(3, 1, 24);
    uint8_t* bits = nullptr;
    HBITMAP rgb = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(rgb, nullptr);
    for (int i = 0; i < 9; ++i)
        bits[i] = 255;
    LCachedBitmap white;
    white.Attach(rgb);
    white.MakeGreyedCopy();
    EXPECT_EQ(FirstPixel(white.greyed, 3, 1) >> 24, 127u);
}

TEST(BitmapHolder, CachedBitmapKeepsWhatItHolds)
{
    LCachedBitmap holder;
    EXPECT_FALSE(holder.LoadResourceImage(L"NoSuchBitmap"));
    EXPECT_EQ(holder.bitmap, nullptr);
    HBITMAP first = Dib32(1, 1, 0xFF000000);
    holder.Attach(first);
    EXPECT_TRUE(holder.LoadResourceImage(L"NoSuchBitmap"));
    EXPECT_TRUE(holder.LoadById(12345));
    EXPECT_EQ(holder.bitmap, first);

    LResourceBitmap plain;
    plain.Attach(Dib32(1, 1, 0));
    EXPECT_FALSE(plain.LoadById(12345)); // every other load drops the held bitmap first
    EXPECT_EQ(plain.bitmap, nullptr);
    EXPECT_FALSE(plain.LoadFile(L"Z:\\no\\such\\file.bmp"));
}

TEST(BitmapHolder, CachedBitmapLoadsThePngBeforeTheBitmap)
{
    // Number 9101 has a PNG raw-data resource and a blue bitmap: the PNG wins, premultiplied and
    // with its rows in order (the DIB is bottom-up, so its first pixel is the PNG's lower left).
    LCachedBitmap png;
    ASSERT_TRUE(png.LoadById(9101));
    BITMAP header = {};
    ASSERT_EQ(GetObjectW(png.bitmap, sizeof(header), &header), static_cast<int>(sizeof(header)));
    EXPECT_EQ(header.bmWidth, 3);
    EXPECT_EQ(header.bmHeight, 2);
    DibPixels pixels;
    ASSERT_TRUE(pixels.Read(png.bitmap, 3, 2, 32));
    EXPECT_EQ(pixels.data[0], 0x80u << 24 | 0x80u);     // half-transparent blue
    EXPECT_EQ(pixels.data[3], 0xFFu << 24 | 200u << 8); // opaque green
    EXPECT_NE(png.greyed, nullptr);
    HBITMAP loaded = png.bitmap;
    EXPECT_TRUE(png.LoadById(9102)); // a held image stays
    EXPECT_EQ(png.bitmap, loaded);

    // Number 9102 has a bitmap only.
    LCachedBitmap bitmapOnly;
    ASSERT_TRUE(bitmapOnly.LoadById(9102));
    ASSERT_EQ(GetObjectW(bitmapOnly.bitmap, sizeof(header), &header), static_cast<int>(sizeof(header)));
    EXPECT_EQ(header.bmWidth, 2);
    EXPECT_EQ(FirstPixel(bitmapOnly.bitmap, 2, 2) & 0xFFFFFFu, 0xFF0000u); // red
    ASSERT_NE(bitmapOnly.greyed, nullptr);
    const uint32_t grey = FirstPixel(bitmapOnly.greyed, 2, 2);
    EXPECT_EQ(grey >> 24, 127u);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);

    // Neither resource: nothing is held.
    LCachedBitmap missing;
    EXPECT_FALSE(missing.LoadById(9103));
    EXPECT_EQ(missing.bitmap, nullptr);
    EXPECT_EQ(missing.greyed, nullptr);
}

TEST(BitmapHolder, FromIconKeepsAlpha)
{
    uint32_t* bits = nullptr;
    HBITMAP colour = CreateDib32(4, 4, &bits);
    for (int i = 0; i < 16; ++i)
        bits[i] = 0x800000FF; // half-transparent blue
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_NE(icon, nullptr);
    LResourceBitmap holder;
    EXPECT_TRUE(holder.SetFromIcon(icon));
    DestroyIcon(icon);
    BITMAP header;
    ASSERT_EQ(GetObjectW(holder.bitmap, sizeof(header), &header), static_cast<int>(sizeof(header)));
    EXPECT_EQ(header.bmWidth, 4);
    EXPECT_EQ(header.bmHeight, 4);
    EXPECT_EQ(FirstPixel(holder.bitmap, 4, 4), 0x800000FFu);
    EXPECT_FALSE(holder.SetFromIcon(nullptr));
}

TEST(BitmapHolder, AlphaBlendOverACanvas)
{
    LResourceBitmap holder;
    holder.Attach(Dib32(4, 4, 0x80000080)); // premultiplied half-alpha blue: blue 128
    DibCanvas canvas(10, 10);
    holder.DrawAlpha(canvas.dc, 2, 2);
    const uint32_t blended = canvas.Pixel(3, 3);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 2);       // red kept at half
    EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 255, 2); // blue full
    EXPECT_EQ(canvas.Pixel(8, 8), 0xFFFFFFu);
    holder.DrawAlphaScaled(canvas.dc, 0, 6, 10, 4);
    EXPECT_NEAR(static_cast<int>(canvas.Pixel(9, 9) & 0xFF), 127, 2);
}

TEST(OlePicture, MissingResource)
{
    LOlePicture picture;
    EXPECT_FALSE(picture.LoadFromResource(L"NoSuchPicture"));
    EXPECT_EQ(picture.bitmap, nullptr);
}
