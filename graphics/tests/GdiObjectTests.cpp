#include "graphics/GdipFlat.h"
#include "graphics/LColor.h"
#include "graphics/LFont.h"
#include "graphics/LGdiObject.h"
#include "graphics/LMemoryDC.h"
#include "graphics/LPaintSurface.h"
#include "graphics/LPen.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

uint32_t SolidColourOf(const LSolidBrush& brush)
{
    ARGB colour = 0;
    EXPECT_EQ(GdipGetSolidFillColor(static_cast<GpSolidFill*>(brush.GdipBrush()), &colour), Ok);
    return colour;
}

} // namespace

TEST(Colour, EqualityNeedsColourAndAlpha)
{
    EXPECT_EQ((LColor{0x123456, 255}), (LColor{0x123456, 255}));
    EXPECT_NE((LColor{0x123456, 255}), (LColor{0x123456, 254}));
    EXPECT_NE((LColor{0x123456, 255}), (LColor{0x123457, 255}));
    EXPECT_EQ((LColor{0x0000FF, 0x80}).ToArgb(), 0x80FF0000u);
    EXPECT_EQ((LColor{0xFF0000, 0xFF}).ToArgb(), 0xFF0000FFu);
    EXPECT_EQ(ArgbFromRgb(0x00FF00), 0xFF00FF00u);
}

TEST(SolidBrush, GdiAndGdipColours)
{
    LSolidBrush brush;
    brush.FromRgb(0x0000FF);
    EXPECT_EQ(SolidColourOf(brush), 0xFFFF0000u); // opaque red
    LOGBRUSH gdi{};
    ASSERT_EQ(GetObjectW(brush.Brush(), sizeof(gdi), &gdi), static_cast<int>(sizeof(gdi)));
    EXPECT_EQ(gdi.lbColor, 0x0000FFu);

    brush.SetColor(LColor{0x00FF00, 0x40});
    EXPECT_EQ(SolidColourOf(brush), 0x4000FF00u);
    ASSERT_EQ(GetObjectW(brush.Brush(), sizeof(gdi), &gdi), static_cast<int>(sizeof(gdi)));
    EXPECT_EQ(gdi.lbColor, 0x00FF00u); // GDI ignores the alpha

    brush.FromColor(0xFF0000, 0x10);
    EXPECT_EQ(SolidColourOf(brush), 0x100000FFu);
}

TEST(SolidBrush, LinearGradientAndPresetBlend)
{
    LSolidBrush brush;
    brush.FromLinearGradient(LPointF{0, 0}, LPointF{10, 0}, LColor{0x0000FF, 255}, LColor{0xFF0000, 255}, 1);
    ASSERT_NE(brush.GdipBrush(), nullptr);
    EXPECT_EQ(brush.Brush(), nullptr); // no GDI brush for a gradient
    GpWrapMode wrap = WrapModeTile;
    GdipGetLineWrapMode(static_cast<GpLineGradient*>(brush.GdipBrush()), &wrap);
    EXPECT_EQ(wrap, WrapModeTileFlipXY);

    LSolidBrush repeating;
    repeating.FromLinearGradient(LColor{0, 255}, LColor{0xFFFFFF, 255}, LPointF{0, 0}, LPointF{0, 10}, 2);
    GdipGetLineWrapMode(static_cast<GpLineGradient*>(repeating.GdipBrush()), &wrap);
    EXPECT_EQ(wrap, WrapModeTile);

    const LColor colours[3] = {{0x0000FF, 255}, {0x00FF00, 255}, {0xFF0000, 255}};
    const float positions[3] = {0.0f, 0.5f, 1.0f};
    brush.SetGradientColours(3, colours, positions);
    EXPECT_EQ(brush.LastStatus(), 0);
    INT count = 0;
    GdipGetLinePresetBlendCount(static_cast<GpLineGradient*>(brush.GdipBrush()), &count);
    EXPECT_EQ(count, 3);

    brush.SetGradientColours(0, colours, positions);
    EXPECT_EQ(brush.LastStatus(), InvalidParameter);
}

TEST(PenStyle, DefaultsCopiesAndDashArray)
{
    LPenStyle style;
    EXPECT_EQ(style.startCap, 0);
    EXPECT_EQ(style.lineJoin, 0);
    EXPECT_EQ(style.dashStyle, 0);
    EXPECT_EQ(style.dashArray, nullptr);
    EXPECT_FLOAT_EQ(style.miterLimit, 10.0f);
    EXPECT_FLOAT_EQ(style.dashOffset, 0.0f);

    const float lengths[2] = {3.0f, 1.0f};
    ASSERT_TRUE(style.SetDashArray(lengths, 2));
    EXPECT_EQ(style.dashStyle, LPenStyle::DashCustom);
    EXPECT_NE(style.dashArray, lengths);
    style.dashOffset = 2.5f;

    LPenStyle copy(style);
    ASSERT_NE(copy.dashArray, nullptr);
    EXPECT_NE(copy.dashArray, style.dashArray); // a block of its own
    EXPECT_EQ(copy.dashCount, 2u);
    EXPECT_FLOAT_EQ(copy.dashArray[0], 3.0f);
    EXPECT_FLOAT_EQ(copy.dashOffset, 2.5f);

    style.SetDashArray(nullptr, 0);
    EXPECT_EQ(style.dashArray, nullptr);
    EXPECT_EQ(style.dashStyle, LPenStyle::DashCustom); // style kept
}

TEST(PenStyle, ApplyToPenMapsEveryCode)
{
    struct Case {
        int cap;
        LineCap lineCap;
        int dashCap;
        DashCap gdipDashCap;
        int join;
        LineJoin lineJoin;
        int dash;
        DashStyle gdipDash;
    };
    const Case cases[] = {
            {0, LineCapFlat, 0, DashCapFlat, 0, LineJoinMiter, 0, DashStyleSolid},
            {1, LineCapSquare, 1, DashCapRound, 1, LineJoinBevel, 1, DashStyleDash},
            {2, LineCapRound, 2, DashCapTriangle, 2, LineJoinRound, 2, DashStyleDot},
            {3, LineCapTriangle, 7, DashCapFlat, 3, LineJoinMiterClipped, 4, DashStyleDashDotDot},
            {9, LineCapFlat, -1, DashCapFlat, 9, LineJoinMiter, 9, DashStyleSolid},
            // The custom style without lengths draws solid (GDI+ would read lengths that are not there).
            {0, LineCapFlat, 0, DashCapFlat, 0, LineJoinMiter, 5, DashStyleSolid},
    };
    for (const Case& c : cases) {
        LPenStyle style;
        style.startCap = c.cap;
        style.endCap = c.cap;
        style.dashCap = c.dashCap;
        style.lineJoin = c.join;
        style.dashStyle = c.dash;
        style.miterLimit = 4.0f;
        GpPen* pen = nullptr;
        ASSERT_EQ(GdipCreatePen1(0xFF000000u, 2.0f, UnitWorld, &pen), Ok);
        EXPECT_EQ(style.ApplyToPen(pen), 0);
        LineCap start = LineCapFlat, end = LineCapFlat;
        DashCap dashCap = DashCapFlat;
        LineJoin join = LineJoinMiter;
        DashStyle dash = DashStyleSolid;
        REAL limit = 0;
        GdipGetPenStartCap(pen, &start);
        GdipGetPenEndCap(pen, &end);
        GdipGetPenDashCap197819(pen, &dashCap);
        GdipGetPenLineJoin(pen, &join);
        GdipGetPenDashStyle(pen, &dash);
        GdipGetPenMiterLimit(pen, &limit);
        EXPECT_EQ(start, c.lineCap) << c.cap;
        EXPECT_EQ(end, c.lineCap) << c.cap;
        EXPECT_EQ(dashCap, c.gdipDashCap) << c.dashCap;
        EXPECT_EQ(join, c.lineJoin) << c.join;
        EXPECT_EQ(dash, c.gdipDash) << c.dash;
        EXPECT_FLOAT_EQ(limit, 4.0f);
        GdipDeletePen(pen);
    }
}

TEST(PenStyle, CustomDashArrayReachesThePen)
{
    LPenStyle style;
    const float lengths[4] = {4.0f, 1.0f, 2.0f, 1.0f};
    style.SetDashArray(lengths, 4);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1.0f, UnitWorld, &pen), Ok);
    style.ApplyToPen(pen);
    INT count = 0;
    GdipGetPenDashCount(pen, &count);
    EXPECT_EQ(count, 4);
    DashStyle dash = DashStyleSolid;
    GdipGetPenDashStyle(pen, &dash);
    EXPECT_EQ(dash, DashStyleCustom);
    GdipDeletePen(pen);
}

TEST(Font, ScaledFromAWindowWithoutFont)
{
    HDC screen = GetDC(nullptr);
    const int eightPoints = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);

    LFont font;
    ASSERT_NE(font.CreateScaled(nullptr, 2.0f, nullptr, 2, 0, 0, 0), nullptr);
    LOGFONTW logFont;
    ASSERT_EQ(GetObjectW(font.font, sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
    EXPECT_EQ(logFont.lfHeight, eightPoints * 2);
    EXPECT_STREQ(logFont.lfFaceName, L"MS Shell Dlg 2");
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);

    LFont grown;
    grown.CreateFromWindow(nullptr, 3, false, true);
    ASSERT_EQ(GetObjectW(grown.font, sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
    EXPECT_EQ(logFont.lfHeight, eightPoints - 3);
    EXPECT_TRUE(logFont.lfUnderline);

    LFont copy;
    copy.CreateClearTypeCopy(grown);
    ASSERT_EQ(GetObjectW(copy.font, sizeof(logFont), &logFont), static_cast<int>(sizeof(logFont)));
    EXPECT_EQ(logFont.lfQuality, 6);
    EXPECT_EQ(logFont.lfHeight, eightPoints - 3);
}

TEST(Font, SelectionIsUndoneOnDestruction)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
    {
        LFont font;
        font.Create(-12, true, false, false, L"Tahoma");
        font.SelectIntoDc(dc);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.font);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original);
    {
        LPen pen(2, 0x0000FF);
        pen.SelectInto(dc);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen.pen);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    DeleteDC(dc);
}

TEST(PaintDC, FitPrefixAndWrappedText)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LPaintDC context;
    context.AttachDC(dc, RECT{0, 0, 100, 100});
    LString out;
    EXPECT_EQ(context.FitPrefix(L"", 10, out), 0);
    EXPECT_EQ(context.FitPrefix(L"Wide", 1, out), 1); // narrower than one character: still one
    EXPECT_STREQ(out.Text(), L"W");

    const int wholeWidth = context.MeasureTextWidth(L"abcdefghij");
    EXPECT_GT(wholeWidth, 0);
    EXPECT_EQ(context.FitPrefix(L"abcdefghij", wholeWidth, out), 10);
    const int cut = context.FitPrefix(L"abcdefghij", wholeWidth / 2, out);
    EXPECT_GT(cut, 1);
    EXPECT_LT(cut, 10);

    // A single word wider than the box is broken across lines.
    const int lineHeight = context.MeasureWrappedHeight(L"abc", 200);
    EXPECT_GT(context.MeasureWrappedHeight(L"abcdefghij", wholeWidth / 3), 2 * lineHeight);
    DeleteDC(dc);
}

TEST(PaintSurface, ExtentsFollowTheScaleAndMode)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    LPaintSurface surface;
    surface.width = 100;
    surface.height = 50;
    float rx = -1;
    float ry = -1;
    surface.SetExtents(dc, 2.0f, 3.0f, &rx, &ry, 0);
    SIZE window{};
    SIZE viewport{};
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(window.cx, 200);
    EXPECT_EQ(window.cy, 150);
    EXPECT_EQ(viewport.cx, 100);
    EXPECT_EQ(viewport.cy, 50);
    surface.GetExtentRatios(dc, &rx, &ry);
    EXPECT_FLOAT_EQ(rx, 2.0f);
    EXPECT_FLOAT_EQ(ry, 3.0f);
    // Mode 1 scales by the ratios already in place; mode 0 does not.
    surface.SetExtents(dc, 1.0f, 1.0f, &rx, &ry, 1);
    GetWindowExtEx(dc, &window);
    EXPECT_EQ(window.cx, 200);
    EXPECT_EQ(window.cy, 150);
    surface.SetExtentsI(dc, 40, 30, &rx, &ry, 0);
    GetWindowExtEx(dc, &window);
    EXPECT_EQ(window.cx, 40);
    EXPECT_EQ(window.cy, 30);
    DeleteDC(dc);
}

TEST(GdiObjects, PenTakesANewColourAtItsWidthAndFontTakesAFace)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LPen pen(3, RGB(1, 2, 3));
    HGDIOBJ original = GetCurrentObject(dc, OBJ_PEN);
    pen.SelectInto(dc);
    ASSERT_TRUE(pen.SetColour(RGB(200, 100, 50)));
    // The old pen left the context before it was deleted.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), original);
    LOGPEN info = {};
    ASSERT_EQ(GetObjectW(pen.pen, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.lopnWidth.x, 3);
    EXPECT_EQ(info.lopnColor, RGB(200, 100, 50));
    EXPECT_EQ(info.lopnStyle, static_cast<UINT>(PS_SOLID));
    DeleteDC(dc);

    LFont font;
    ASSERT_NE(font.CreateWithFace(-14, FW_SEMIBOLD, FIXED_PITCH | FF_MODERN, L"Courier New"), nullptr);
    LOGFONTW logFont = {};
    GetObjectW(font.Handle(), sizeof(logFont), &logFont);
    EXPECT_EQ(logFont.lfHeight, -14);
    EXPECT_EQ(logFont.lfWeight, FW_SEMIBOLD);
    EXPECT_EQ(logFont.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_FALSE(logFont.lfItalic || logFont.lfUnderline || logFont.lfStrikeOut);
    EXPECT_STREQ(logFont.lfFaceName, L"Courier New");
}

TEST(GdiObject, PutsBackWhatItReplacedBeforeDeleting)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HGDIOBJ original = GetCurrentObject(dc, OBJ_BRUSH);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    {
        LGdiObject owner;
        owner.handle = red;
        ASSERT_TRUE(owner.SelectInto(dc));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), red);
        // Selecting again into the same context keeps the first replaced object.
        ASSERT_TRUE(owner.SelectInto(dc));
        EXPECT_EQ(owner.SelectedInto(), dc);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), original);
    EXPECT_EQ(GetObjectType(red), 0u); // deleted once out of the context

    // Reset to another object takes the old one out of the context first.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    LGdiObject owner;
    owner.handle = blue;
    ASSERT_TRUE(owner.SelectInto(dc));
    owner.Reset(green);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), original);
    EXPECT_EQ(GetObjectType(blue), 0u);
    EXPECT_EQ(owner.SelectedInto(), nullptr);
    owner.Reset();
    EXPECT_EQ(GetObjectType(green), 0u);
    EXPECT_FALSE(owner.SelectInto(dc)); // nothing owned
    DeleteDC(dc);
}
