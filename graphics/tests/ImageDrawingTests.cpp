#include "testsupport/DibCanvas.h"

#include "graphics/DibPixels.h"
#include "graphics/FillAndCentreImage.h"
#include "graphics/GdipFlat.h"
#include "graphics/ImageBitmaps.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageDC.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LResourceBitmap.h"
#include "graphics/LTextureBrush.h"
#include "graphics/MagnifiedImageDraw.h"

#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An image of the format whose top half is one colour and bottom half another (B,G,R,A words).
void MakeTwoTone(LImage& image, int32_t format, int width, int height, uint32_t top, uint32_t bottom)
{
    image.Create(format, width, height);
    ASSERT_TRUE(image.IsValid());
    uint8_t* pixels = image.GetPixels();
    const int bytes = format == 0 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * image.rowStride0;
        for (int x = 0; x < width; ++x)
            std::memcpy(row + x * bytes, y < height / 2 ? &top : &bottom, bytes);
    }
}

} // namespace

TEST(ImageDrawing, FormatsAndOpacity)
{
    DibCanvas canvas(40, 20);
    LGraphics context;
    canvas.Attach(context);
    LImage rgb;
    MakeTwoTone(rgb, 1, 8, 8, 0xFFFF0000, 0xFF0000FF); // red over blue
    context.DrawImageAt(rgb, 0, 0, LGraphics::QualityNearest);
    EXPECT_EQ(canvas.Pixel(4, 1), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(4, 6), 0xFF0000u);

    LImage argb;
    MakeTwoTone(argb, 0, 8, 8, 0xFFFF0000, 0xFFFF0000);
    context.DrawImage(argb, 10, 0, 8, 8, 0.5f, LGraphics::QualityNearest);
    const uint32_t half = canvas.Pixel(14, 4);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 255, 2);
    EXPECT_NEAR(static_cast<int>(half >> 8 & 0xFF), 127, 3);
    context.DrawImageStretched(argb, 20, 0, 16, 16, LGraphics::QualityBilinear);
    EXPECT_EQ(canvas.Pixel(28, 8), 0x0000FFu);

    // An R,G,B,A image has no GDI+ equivalent: nothing is drawn.
    LImage rgba;
    rgba.Create(5, 4, 4);
    rgba.Fill(0xFF000000);
    context.DrawImageAtPoint(rgba, 0, 12, LGraphics::QualityNearest);
    EXPECT_EQ(canvas.Pixel(1, 13), 0xFFFFFFu);
    EXPECT_EQ(GdipPixelFormatOf(5), 0);
    EXPECT_EQ(GdipPixelFormatOf(1), PixelFormat24bppRGB);

    // A cached bitmap of the image draws the same pixels.
    LCachedBitmap cached;
    ASSERT_TRUE(LCachedBitmap::Make(rgb, context, cached));
    context.DrawCachedBitmap(cached, 30, 12);
    EXPECT_EQ(canvas.Pixel(32, 13), 0x0000FFu);
    context.ReleaseGdip();
}

// An image the world transform enlarges: GDI+ is handed only the part the clip shows, one to one, so a
// snapshot at zoom 8 costs what the clip shows and not the device area it covers (under Wine GDI+
// resamples all of that, clip or not).
TEST(ImageDrawing, EnlargedImagesHandGdipOnlyWhatTheClipShows)
{
    DibCanvas canvas(420, 340);
    LGraphics context;
    canvas.Attach(context);
    LImage image;
    MakeTwoTone(image, 0, 50, 40, 0xFFFF0000, 0xFF0000FF); // red over blue, 400 x 320 at zoom 8
    LGdipRegion clip;
    clip.FromRect(LRectF{40, 160, 100, 190});
    context.SetClipRegion(clip);
    context.TranslateTransform(10, 10);
    context.ScaleTransform(8, 8);
    const uint64_t before = GdipResampledAreaForTesting();
    context.DrawImage(image, 0, 0, 50, 40, 1.0f, LGraphics::QualityNearest);
    EXPECT_EQ(before, GdipResampledAreaForTesting());
    // Rows 160 to 169 show image row 19 (red), from 170 row 20 (blue); nothing outside the clip.
    EXPECT_EQ(0x0000FFu, canvas.Pixel(40, 169));
    EXPECT_EQ(0xFF0000u, canvas.Pixel(99, 170));
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(39, 170));
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(100, 170));
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(60, 190));

    // A turned image still resamples in GDI+, but only the source the clip can reach (the whole one
    // would be 128,000 device pixels).
    context.ResetTransform();
    context.TranslateTransform(210, 170);
    context.RotateTransform(30);
    context.ScaleTransform(8, 8);
    const uint64_t turnedBefore = GdipResampledAreaForTesting();
    context.DrawImage(image, -25, -20, 50, 40, 1.0f, LGraphics::QualityNearest);
    const uint64_t turned = GdipResampledAreaForTesting() - turnedBefore;
    EXPECT_GT(turned, 0u);
    EXPECT_LT(turned, 20000u);
    context.ReleaseGdip();

    // The same draw at the same size, opacity included, with the clip left open: the whole image.
    DibCanvas whole(420, 340);
    LGraphics open;
    whole.Attach(open);
    open.TranslateTransform(10, 10);
    open.ScaleTransform(8, 8);
    open.DrawImage(image, 0, 0, 50, 40, 0.5f, LGraphics::QualityNearest);
    const uint32_t faded = whole.Pixel(10, 10);
    EXPECT_NEAR(255, static_cast<int>(faded & 0xFF), 2);
    EXPECT_NEAR(127, static_cast<int>(faded >> 8 & 0xFF), 3);
    EXPECT_EQ(0xFFFFFFu, whole.Pixel(9, 9));
    EXPECT_EQ(0xFFFFFFu, whole.Pixel(410, 330));
    EXPECT_NE(0xFFFFFFu, whole.Pixel(409, 329));
    open.ReleaseGdip();
}

TEST(ImageDrawing, DibSectionCopies)
{
    LImage image;
    MakeTwoTone(image, 0, 3, 4, 0x80FF0000, 0xFF00FF00);
    LResourceBitmap holder;
    ASSERT_TRUE(holder.SetImage(image));
    DibPixels pixels;
    ASSERT_TRUE(pixels.Read(holder.bitmap, 3, -4, 32)); // read top-down
    EXPECT_EQ(pixels.data[0], 0x80FF0000u);
    EXPECT_EQ(pixels.data[3 * 3], 0xFF00FF00u);

    // Rows of the 24-bit form are padded to 4 bytes in the DIB.
    LImage rgb;
    MakeTwoTone(rgb, 1, 3, 2, 0xFF0000FF, 0xFFFF0000);
    ASSERT_TRUE(holder.SetImage(rgb));
    ASSERT_TRUE(pixels.Read(holder.bitmap, 3, -2, 32));
    EXPECT_EQ(pixels.data[2] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels.data[5] & 0xFFFFFF, 0xFF0000u);

    // R,G,B,A pixels arrive as B,G,R,A.
    LImage rgba;
    rgba.Create(5, 1, 1);
    const uint8_t red[4] = {255, 0, 0, 255};
    std::memcpy(rgba.GetPixels(), red, 4);
    ASSERT_TRUE(holder.SetImage(rgba));
    ASSERT_TRUE(pixels.Read(holder.bitmap, 1, 1, 32));
    EXPECT_EQ(pixels.data[0], 0xFFFF0000u);

    LImage empty;
    EXPECT_FALSE(holder.SetImage(empty));
}

TEST(ImageDrawing, TextureBrushesTile)
{
    LImage tile;
    MakeTwoTone(tile, 0, 4, 4, 0xFFFF0000, 0xFF0000FF);
    DibCanvas canvas(16, 16);
    LGraphics context;
    canvas.Attach(context);
    context.SetAntiAlias(false);
    LTextureBrush brush(tile);
    ASSERT_NE(brush.GdipBrush(), nullptr);
    context.FillRect(0, 0, 16, 16, brush);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(1, 3), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(9, 5), 0x0000FFu); // the next tile down

    LMatrix4 shift;
    shift.SetIdentity();
    shift.m[13] = 2;
    brush.SetTransform(shift);
    context.FillRect(0, 0, 16, 16, brush);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF0000u);

    LTextureBrush faded;
    faded.InitWithOpacity(tile, 1.0f);
    ASSERT_NE(faded.GdipBrush(), nullptr);
    canvas.Fill(0xFFFFFF);
    context.FillRect(0, 0, 16, 16, faded);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x0000FFu);
    context.ReleaseGdip();
}

TEST(ImageDrawing, GraphicsOverAnImage)
{
    LImage image;
    image.Create(0, 10, 10);
    ASSERT_TRUE(image.IsValid());
    image.Fill(0xFFFFFFFF);
    {
        LImageGraphics context(image);
        ASSERT_TRUE(context.HasGdip());
        context.SetAntiAlias(false);
        context.FillRectColourI(0x0000FF, 0, 0, 5, 10);
    }
    uint32_t left = 0;
    uint32_t right = 0;
    std::memcpy(&left, image.GetPixels() + 4 * 2, 4);
    std::memcpy(&right, image.GetPixels() + 4 * 7, 4);
    EXPECT_EQ(left, 0xFFFF0000u);
    EXPECT_EQ(right, 0xFFFFFFFFu);
}

TEST(ImageDrawing, GdiDrawingOnAnImage)
{
    LImage image;
    MakeTwoTone(image, 1, 6, 4, 0xFFFFFFFF, 0xFFFFFFFF); // 24-bit white, rows padded to 20 bytes
    {
        LImageDC context(image);
        ASSERT_NE(context.dc, nullptr);
        EXPECT_EQ(context.width, 6);
        context.FillRect(0x0000FF, 0, 0, 3, 4); // red on the left half
    }
    const uint8_t* row = image.GetPixels() + image.rowStride0;
    EXPECT_EQ(row[0], 0);   // blue
    EXPECT_EQ(row[2], 255); // red
    EXPECT_EQ(row[4 * 3 + 0], 255);
    EXPECT_EQ(row[4 * 3 + 1], 255);

    LImage planar;
    planar.Create(8, 4, 4);
    LImageDC none(planar);
    EXPECT_EQ(none.dc, nullptr);
}

TEST(ImageDrawing, FillAndCentreImageDrawsOnlyWhenTheCentredCornerIsInside)
{
    struct Case {
        int areaWidth, areaHeight, imageWidth, imageHeight;
        bool drawn;
        int x, y; // the image's corner when drawn
    } cases[] = {
            {31, 21, 10, 10, true, 10, 5},  // 15 - 5 and 10 - 5: each half truncated
            {100, 20, 101, 10, true, 0, 5}, // 50 - 50 = 0: one pixel wider is still drawn
            {100, 20, 102, 10, false, 0, 0},
            {40, 10, 10, 12, false, 0, 0},
    };
    const uint32_t ground = RGB(75, 75, 75);
    for (const Case& c : cases) {
        DibCanvas canvas(c.areaWidth, c.areaHeight);
        LGraphics context;
        canvas.Attach(context);
        LImage image;
        image.Create(0, c.imageWidth, c.imageHeight);
        image.Fill(0xFFFF0000); // opaque red
        FillAndCentreImage(context, c.areaWidth, c.areaHeight, &image);
        if (c.drawn) {
            EXPECT_EQ(canvas.Pixel(c.x, c.y), 0x0000FFu) << c.areaWidth << " " << c.imageWidth;
            if (c.x > 0) {
                EXPECT_EQ(canvas.Pixel(c.x - 1, c.y), ground);
            }
        } else {
            EXPECT_EQ(canvas.Pixel(c.areaWidth / 2, c.areaHeight / 2), ground) << c.areaWidth << " " << c.imageWidth;
        }
    }
}

namespace {

// A background of varied opaque colours (B,G,R,A words), the same for both targets below.
uint32_t BackgroundPixel(int x, int y)
{
    return 0xFF000000u | static_cast<uint32_t>(x * 2 % 256) << 16 | static_cast<uint32_t>(y * 3 % 256) << 8 |
           static_cast<uint32_t>((x + y) % 256);
}

// A snapshot whose pixels run through transparent, partly transparent and opaque alphas.
void MakeSnapshot(LImage& image)
{
    image.Create(0, 12, 10);
    ASSERT_TRUE(image.IsValid());
    static const uint8_t kAlphas[] = {0, 1, 64, 128, 200, 254, 255};
    for (int y = 0; y < 10; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.rowStride0);
        for (int x = 0; x < 12; ++x)
            row[x] = static_cast<uint32_t>(kAlphas[(x + 2 * y) % 7]) << 24 | static_cast<uint32_t>(x * 21) << 16 |
                     static_cast<uint32_t>(255 - y * 25) << 8 | static_cast<uint32_t>((x * y * 7) % 256);
    }
}

} // namespace

// A snapshot enlarged 8 times with an alpha: on a memory DIB it is composited on the pixels (top-down
// and bottom-up rows), within 1 a channel of what GDI+ draws over the same background on a DC whose
// pixels it cannot reach (a device-dependent bitmap); a clip that is no rectangle leaves it to GDI+.
TEST(ImageDrawing, EnlargedDrawOnDibPixelsMatchesGdip)
{
    constexpr int kW = 110;
    constexpr int kH = 90;
    struct Case {
        const char* name;
        float opacity;
        bool bottomUp;
        int clip; // 0 none, 1 a rectangle, 2 a triangle
        bool direct;
    };
    const Case cases[] = {
            {"opaque", 1.0f, false, 0, true},
            {"half", 128 / 255.0f, false, 0, true},
            {"half bottom-up", 128 / 255.0f, true, 0, true},
            {"clipped", 1.0f, false, 1, true},
            {"clipped half", 128 / 255.0f, true, 1, true},
            {"triangle clip", 1.0f, false, 2, false},
    };
    LImage snapshot;
    MakeSnapshot(snapshot);
    std::vector<uint32_t> background(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            background[static_cast<size_t>(y) * kW + x] = BackgroundPixel(x, y);
    const BITMAPINFO topDown = DibHeader(kW, -kH, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Draws the snapshot through the world transform (and the case's clip) on the DC.
        auto draw = [&](HDC dc) {
            LGraphics context;
            context.AttachDC(dc, RECT{0, 0, kW, kH});
            context.AttachGdip();
            if (c.clip == 1) {
                LGdipRegion clip;
                clip.FromRect(LRectF{20, 15, 70, 61});
                context.SetClipRegion(clip);
            } else if (c.clip == 2) {
                LGdipPath path;
                const LPointF corners[3] = {{0, 0}, {100, 10}, {30, 85}};
                path.AddLines(corners, 3);
                path.CloseFigure();
                LGdipRegion clip;
                clip.FromPath(path);
                context.SetClipRegion(clip);
            }
            context.TranslateTransform(3, 5);
            context.ScaleTransform(8, 8);
            context.DrawImage(snapshot, 0, 0, 12, 10, c.opacity, LGraphics::QualityNearest);
            context.ReleaseGdip();
            GdiFlush();
        };
        HDC screen = GetDC(nullptr);
        HDC referenceDc = CreateCompatibleDC(screen);
        HBITMAP device = CreateCompatibleBitmap(screen, kW, kH);
        ReleaseDC(nullptr, screen);
        ASSERT_NE(device, nullptr);
        HGDIOBJ deviceOld = SelectObject(referenceDc, device);
        SetDIBits(referenceDc, device, 0, kH, background.data(), &topDown, DIB_RGB_COLORS);
        const uint64_t directBefore = DirectlyCompositedAreaForTesting();
        draw(referenceDc);
        EXPECT_EQ(directBefore, DirectlyCompositedAreaForTesting());
        std::vector<uint32_t> reference(background.size());
        SelectObject(referenceDc, deviceOld);
        BITMAPINFO readInfo = topDown;
        GetDIBits(referenceDc, device, 0, kH, reference.data(), &readInfo, DIB_RGB_COLORS);
        DeleteDC(referenceDc);
        DeleteObject(device);

        uint32_t* bits = nullptr;
        HBITMAP bitmap = CreateDib32(kW, c.bottomUp ? kH : -kH, &bits);
        ASSERT_NE(bitmap, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        auto at = [&](int x, int y) -> uint32_t& { return bits[(c.bottomUp ? kH - 1 - y : y) * kW + x]; };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                at(x, y) = BackgroundPixel(x, y);
        draw(dc);
        EXPECT_EQ(c.direct, DirectlyCompositedAreaForTesting() > directBefore);
        int worst = 0;
        int changed = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint32_t want = reference[static_cast<size_t>(y) * kW + x];
                const uint32_t got = at(x, y);
                changed += (want & 0xFFFFFFu) != (BackgroundPixel(x, y) & 0xFFFFFFu);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>(want >> shift & 0xFF) -
                                                     static_cast<int>(got >> shift & 0xFF)));
            }
        }
        EXPECT_LE(worst, 1);
        EXPECT_GT(changed, 500);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}
