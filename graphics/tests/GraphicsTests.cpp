#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"

#include <gtest/gtest.h>

#include <cstdlib>

// GDI+ runs for the whole program, as in the application.
const bool kGdiplus = RegisterGdiplusSession();

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0xDFDFDF;

// Channels within a tolerance (blended pixels).
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

LMatrix4 Affine(float m11, float m12, float m21, float m22, float dx, float dy)
{
    LMatrix4 m;
    m.SetIdentity();
    m.m[0] = m11;
    m.m[1] = m12;
    m.m[4] = m21;
    m.m[5] = m22;
    m.m[12] = dx;
    m.m[13] = dy;
    return m;
}

} // namespace

TEST(Graphics, WithoutGdipEveryCallDoesNothing)
{
    DibCanvas canvas(20, 20);
    LGraphics context;
    context.AttachDC(canvas.dc, RECT{0, 0, 20, 20});
    LSolidBrush brush;
    brush.FromRgb(kRed);
    LGdipPath path;
    path.AddRectangle(0, 0, 10, 10);
    context.FillRect(0, 0, 20, 20, brush);
    context.FillPath(path, brush);
    context.FillCheckerboard(0, 0, 20, 20, 4);
    context.Clear(kRed);
    context.StrokePath(brush, path, 3.0f);
    context.DrawText(L"text", 0, 0);
    context.DrawShadow(kRed, 0, 0, 10, 10);
    context.PushClip();
    context.PushTransform();
    context.SaveState();
    context.PopClip();
    context.PopTransform();
    context.RestoreState();
    float width = -1.0f;
    context.MeasureString(LRectF{0, 0, 100, 100}, LTextFormat(), &width, nullptr, L"text");
    EXPECT_EQ(width, -1.0f); // nothing written
    EXPECT_EQ(context.MeasureTextWidth(L"text"), 0);
    EXPECT_EQ(canvas.Pixel(5, 5), kWhite);
    EXPECT_EQ(context.SavedStateCount(), 0u);
}

TEST(Graphics, DefaultsAndReleasing)
{
    DibCanvas canvas(4, 4);
    LGraphics context;
    EXPECT_EQ(context.textColour, (LColor{0, 255}));
    EXPECT_EQ(context.lineColour, (LColor{0, 255}));
    EXPECT_FLOAT_EQ(context.penWidth, 1.0f);
    EXPECT_FALSE(context.HasGdip());
    canvas.Attach(context);
    ASSERT_TRUE(context.HasGdip());
    EXPECT_EQ(context.font, nullptr); // made from the DC's font only when text needs it
    EXPECT_NE(context.TextFont(), nullptr);
    EXPECT_NE(context.font, nullptr);
    SmoothingMode smoothing = SmoothingModeNone;
    GdipGetSmoothingMode(context.graphics, &smoothing);
    EXPECT_EQ(smoothing, SmoothingModeAntiAlias);
    context.SetAntiAlias(false);
    GdipGetSmoothingMode(context.graphics, &smoothing);
    EXPECT_EQ(smoothing, SmoothingModeNone);
    TextRenderingHint hint = TextRenderingHintSystemDefault;
    GdipGetTextRenderingHint(context.graphics, &hint);
    EXPECT_EQ(hint, TextRenderingHintSingleBitPerPixelGridFit);
    context.SetClearType(true);
    GdipGetTextRenderingHint(context.graphics, &hint);
    EXPECT_EQ(hint, TextRenderingHintClearTypeGridFit);
    context.PushClip();
    context.ReleaseGdip();
    EXPECT_FALSE(context.HasGdip());
    EXPECT_EQ(context.font, nullptr);
    EXPECT_EQ(context.SavedClipCount(), 0u);
}

TEST(Graphics, FlatFillsLandWhereAsked)
{
    DibCanvas canvas(40, 40);
    LGraphics context;
    canvas.Attach(context);
    context.FillRectColourI(kRed, 0, 0, 10, 10);
    LSolidBrush blue;
    blue.FromRgb(kBlue);
    context.FillRectF(LRectF{20, 20, 30, 30}, blue);
    context.FillCircle(35, 5, 4, blue);
    const LPointF triangle[3] = {{0, 20}, {10, 20}, {0, 30}};
    context.FillTriangleColour(0x00FF00, triangle);
    context.FillRoundedRect(0x808080, 12, 0, 8, 8, 2);
    EXPECT_EQ(canvas.Pixel(5, 5), kRed);
    EXPECT_EQ(canvas.Pixel(10, 10), kWhite);
    EXPECT_EQ(canvas.Pixel(25, 25), kBlue);
    EXPECT_EQ(canvas.Pixel(35, 5), kBlue);
    EXPECT_EQ(canvas.Pixel(2, 22), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(8, 28), kWhite);
    EXPECT_EQ(canvas.Pixel(16, 4), 0x808080u);
    EXPECT_EQ(canvas.Pixel(12, 0), kWhite); // the rounded corner

    LSolidBrush halfRed;
    halfRed.FromColor(LColor{kRed, 128});
    context.FillRectI(0, 35, 5, 5, halfRed);
    EXPECT_TRUE(Near(canvas.Pixel(2, 37), 0x7F7FFF, 2)) << std::hex << canvas.Pixel(2, 37);
    context.ReleaseGdip();
}

TEST(Graphics, CheckerPatterns)
{
    DibCanvas canvas(16, 10, 0);
    LGraphics context;
    canvas.Attach(context);
    context.FillCheckerboard(0, 0, 16, 8, 8);
    EXPECT_EQ(canvas.Pixel(0, 0), kGrey);
    EXPECT_EQ(canvas.Pixel(7, 7), kGrey);
    EXPECT_EQ(canvas.Pixel(8, 0), kWhite);
    EXPECT_EQ(canvas.Pixel(15, 7), kWhite);
    EXPECT_EQ(canvas.Pixel(0, 9), 0u); // nothing below the rectangle

    // 10 x 10 with cell 4: squares at cells (0,0) (2,0) (1,1) (0,2) (2,2), the last ones 2 pixels.
    canvas.Fill(0);
    context.FillCheckerPattern(0, 0, 10, 10, 4, kWhite, kRed);
    struct Probe {
        int x;
        int y;
        uint32_t colour;
    };
    const Probe probes[] = {{1, 1, kRed},   {5, 1, kWhite}, {9, 1, kRed}, {5, 5, kRed},
                            {1, 5, kWhite}, {1, 9, kRed},   {9, 9, kRed}, {5, 9, kWhite}};
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    context.ReleaseGdip();
}

TEST(Graphics, TransformsAndTheirStack)
{
    DibCanvas canvas(40, 40);
    LGraphics context;
    canvas.Attach(context);
    LMatrix4 read;
    read.SetIdentity();
    context.SetTransform(Affine(2, 0, 0, 3, 5, 7));
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[0], 2);
    EXPECT_FLOAT_EQ(read.m[5], 3);
    EXPECT_FLOAT_EQ(read.m[12], 5);
    EXPECT_FLOAT_EQ(read.m[13], 7);

    // Prepended: the translation acts first, in the scaled frame.
    context.TranslateTransform(1, 1);
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[12], 7);
    EXPECT_FLOAT_EQ(read.m[13], 10);
    context.MultiplyTransform(Affine(1, 0, 0, 1, 0, 1));
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[13], 13);

    // Three pushes and three pops give back the first state, in stack order.
    context.ResetTransform();
    context.PushTransform();
    context.Translate(10, 0);
    context.PushTransform();
    context.Scale(2, 2);
    context.PushTransform();
    context.RotateTransform(90);
    EXPECT_EQ(context.SavedTransformCount(), 3u);
    context.PopTransform();
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[0], 2);
    context.PopTransform();
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[0], 1);
    EXPECT_FLOAT_EQ(read.m[12], 10);
    context.PopTransform();
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[12], 0);
    context.PopTransform(); // empty: nothing changes
    context.GetTransform(read);
    EXPECT_FLOAT_EQ(read.m[0], 1);

    context.Translate(20, 20);
    context.FillRectColourI(kRed, 0, 0, 5, 5);
    EXPECT_EQ(canvas.Pixel(22, 22), kRed);
    EXPECT_EQ(canvas.Pixel(2, 2), kWhite);
    context.ReleaseGdip();
}

TEST(Graphics, ClipsIntersectAndRestore)
{
    DibCanvas canvas(40, 40);
    LGraphics context;
    canvas.Attach(context);
    LGdipRegion left;
    left.FromRect(LRectF{0, 0, 20, 40});
    LGdipRegion top;
    top.FromRect(LRectF{0, 0, 40, 20});
    context.SetClipRegion(left);
    context.PushClip();
    context.IntersectClipRegion(top);
    context.FillRectColourI(kRed, 0, 0, 40, 40);
    EXPECT_EQ(canvas.Pixel(10, 10), kRed);
    EXPECT_EQ(canvas.Pixel(30, 10), kWhite);
    EXPECT_EQ(canvas.Pixel(10, 30), kWhite);

    context.PopClip(); // back to the left half
    context.FillRectColourI(kBlue, 0, 0, 40, 40);
    EXPECT_EQ(canvas.Pixel(10, 30), kBlue);
    EXPECT_EQ(canvas.Pixel(30, 30), kWhite);
    context.PopClip(); // empty stack: nothing changes
    EXPECT_EQ(context.SavedClipCount(), 0u);

    context.ResetClip();
    LGdipPath hole;
    hole.AddRectangle(10, 10, 10, 10);
    context.ExcludeClipPath(hole);
    context.FillRectColourI(0x00FF00, 0, 0, 40, 40);
    EXPECT_EQ(canvas.Pixel(15, 15), kBlue);
    EXPECT_EQ(canvas.Pixel(30, 30), 0x00FF00u);
    context.ResetClip();
    context.IntersectClipPath(hole);
    context.FillRectColourI(kRed, 0, 0, 40, 40);
    EXPECT_EQ(canvas.Pixel(15, 15), kRed);
    EXPECT_EQ(canvas.Pixel(30, 30), 0x00FF00u);

    // A saved state brings back clip and transform together.
    context.ResetClip();
    context.SaveState();
    context.SetClipRegion(top);
    context.Translate(5, 5);
    EXPECT_EQ(context.SavedStateCount(), 1u);
    context.RestoreState();
    EXPECT_EQ(context.SavedStateCount(), 0u);
    context.FillRectColourI(kBlue, 0, 30, 5, 5);
    EXPECT_EQ(canvas.Pixel(2, 32), kBlue);
    context.ReleaseGdip();
}

TEST(Graphics, LinesAndOutlines)
{
    DibCanvas canvas(40, 40);
    LGraphics context;
    canvas.Attach(context);
    context.SetAntiAlias(false);
    context.DrawLineColour(kRed, 0, 5.5f, 40, 5.5f, 3);
    EXPECT_EQ(canvas.Pixel(20, 5), kRed);
    EXPECT_EQ(canvas.Pixel(20, 10), kWhite);
    context.DrawRectColour(kBlue, 10, 10, 20, 20, 2);
    EXPECT_EQ(canvas.Pixel(10, 20), kBlue);
    EXPECT_EQ(canvas.Pixel(20, 20), kWhite);
    context.lineColour = LColor{0x00FF00, 255};
    context.penWidth = 3;
    context.StrokePenLine(35, 0, 35, 40);
    EXPECT_EQ(canvas.Pixel(35, 30), 0x00FF00u);

    HPEN dashed = CreatePen(PS_DASH, 1, 0x123456);
    context.SetLinePen(dashed);
    DeleteObject(dashed);
    EXPECT_EQ(context.lineColour, (LColor{0x123456, 255}));
    EXPECT_EQ(context.penStyle.dashStyle, LPenStyle::DashDash);
    EXPECT_FLOAT_EQ(context.penWidth, 1.0f);
    HPEN none = CreatePen(PS_NULL, 0, 0x123456);
    context.SetLinePen(none);
    DeleteObject(none);
    EXPECT_EQ(context.lineColour.alpha, 0);
    context.ReleaseGdip();
}

TEST(Graphics, BitmapsAndOpacity)
{
    // A 32-bit DIB section, bottom-up: its top half red, its bottom half blue, opaque.
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib32(8, 8, &bits);
    ASSERT_NE(bitmap, nullptr);
    for (int i = 0; i < 64; ++i)
        bits[i] = i < 32 ? 0xFF0000FF : 0xFFFF0000; // bottom rows come first in memory

    DibCanvas canvas(20, 20);
    LGraphics context;
    canvas.Attach(context);
    context.DrawBitmap(bitmap, 8, 8);
    EXPECT_EQ(canvas.Pixel(4, 1), kRed);
    EXPECT_EQ(canvas.Pixel(4, 6), kBlue);

    // Half opacity over white gives the blend; exactly 1.0 covers.
    GpBitmap* red = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, &red), Ok);
    GdipBitmapSetPixel(red, 0, 0, 0xFFFF0000);
    canvas.Fill(kWhite);
    context.DrawGdipImage(LGraphics::QualityNearest, red, 0, 0, 10, 10, 0.5f);
    context.DrawGdipImage(LGraphics::QualityNearest, red, 10, 0, 10, 10, 1.0f);
    EXPECT_TRUE(Near(canvas.Pixel(5, 5), 0x7F7FFF, 3)) << std::hex << canvas.Pixel(5, 5);
    EXPECT_EQ(canvas.Pixel(15, 5), kRed);
    GdipDisposeImage(red);
    context.ReleaseGdip();
    DeleteObject(bitmap);
}

TEST(Graphics, ShadowCornersOutsideThePaintAreaAreSkipped)
{
    DibCanvas canvas(40, 40);
    LGraphics context;
    canvas.Attach(context);
    context.paint.rcPaint = RECT{20, 0, 40, 40};
    context.DrawShadowCorner(0, 0, 14, 0); // ends at 19: wholly left of the area
    EXPECT_EQ(canvas.Pixel(14, 0), kWhite);
    context.DrawShadowCorner(0, 0, 15, 10);  // ends exactly at the left edge: drawn
    EXPECT_NE(canvas.Pixel(15, 10), kWhite); // the corner's darkest pixel
    context.DrawShadow(0, 20, 20, 10, 10);
    EXPECT_NE(canvas.Pixel(25, 30), kWhite);
    EXPECT_EQ(canvas.Pixel(25, 36), kWhite);
    context.ReleaseGdip();
}

TEST(Graphics, BufferedContextFlushesToItsParent)
{
    DibCanvas canvas(30, 30);
    LGraphics parent;
    parent.AttachDC(canvas.dc, RECT{0, 0, 30, 30});
    {
        LBufferedGraphics buffered(parent);
        ASSERT_NE(buffered.dc, nullptr);
        buffered.AttachGdip();
        buffered.Clear(kWhite);
        buffered.FillRectColourI(kRed, 5, 5, 10, 10);
        EXPECT_EQ(canvas.Pixel(10, 10), kWhite); // not yet copied
        buffered.ReleaseGdip();
        buffered.Flush();
    }
    EXPECT_EQ(canvas.Pixel(10, 10), kRed);
    EXPECT_EQ(canvas.Pixel(20, 20), kWhite);
}

TEST(Graphics, GradientFillsRunBetweenTheirColours)
{
    DibCanvas canvas(20, 40);
    LGraphics context;
    canvas.Attach(context);
    context.FillGradientV(kRed, kBlue, 0, 10, 40);
    EXPECT_TRUE(Near(canvas.Pixel(5, 0), kRed, 16)) << std::hex << canvas.Pixel(5, 0);
    EXPECT_TRUE(Near(canvas.Pixel(5, 39), kBlue, 16)) << std::hex << canvas.Pixel(5, 39);
    EXPECT_EQ(canvas.Pixel(15, 20), kWhite);
    context.FillGradientH(kRed, kBlue, 10, 0, 10, 10);
    EXPECT_TRUE(Near(canvas.Pixel(10, 5), kRed, 32)) << std::hex << canvas.Pixel(10, 5);
    EXPECT_TRUE(Near(canvas.Pixel(19, 5), kBlue, 32)) << std::hex << canvas.Pixel(19, 5);
    context.ReleaseGdip();
}
