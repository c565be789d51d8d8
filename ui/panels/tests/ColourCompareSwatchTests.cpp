#include "testsupport/DibCanvas.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "ui/panels/ColourPicker.h"

#include <gtest/gtest.h>

namespace {

const bool kSwatchGdiplus = RegisterGdiplusSession();

// The swatch drawn on a canvas of green (50 x 30 unless given), so that anything left unpainted shows.
struct DrawnSwatch {
    explicit DrawnSwatch(ColourCompareSwatch& swatch, int width = 50, int height = 30) : canvas(width, height, 0x00FF00)
    {
        LGraphics graphics;
        canvas.Attach(graphics);
        graphics.SetAntiAlias(false);
        swatch.Draw(graphics, width, height);
    }
    DibCanvas canvas;
};

} // namespace

TEST(ColourCompareSwatch, SingleModeShowsTheCheckerboardOnlyThroughATranslucentColour)
{
    ASSERT_TRUE(kSwatchGdiplus);
    ColourCompareSwatch swatch;
    swatch.SetNewColour(0x0000FF, 255);
    DrawnSwatch opaque(swatch);
    // Inside the frames every pixel is the colour.
    for (int x = 3; x < 47; x += 5)
        EXPECT_EQ(0x0000FFu, opaque.canvas.Pixel(x, 15)) << x;

    // Half-transparent blue over the white and the light grey squares (10 pixels each) of the board.
    swatch.SetNewColour(0xFF0000, 128);
    DrawnSwatch translucent(swatch);
    const COLORREF first = translucent.canvas.Pixel(5, 5);
    const COLORREF second = translucent.canvas.Pixel(15, 5);
    EXPECT_NE(first, second);
    const COLORREF overWhite = GetRValue(first) > GetRValue(second) ? first : second;
    const COLORREF overGrey = overWhite == first ? second : first;
    EXPECT_NEAR(127, GetRValue(overWhite), 2); // 255 x 127 / 255
    EXPECT_NEAR(255, GetBValue(overWhite), 2);
    EXPECT_NEAR(111, GetRValue(overGrey), 2); // the square's 0xDF x 127 / 255
    EXPECT_NEAR(239, GetBValue(overGrey), 2);
}

TEST(ColourCompareSwatch, CompareModeSplitsAlongTheDiagonalWithContrastingWords)
{
    // Owned by a dialog, so that the words take its font at 1.3 times.
    uitest::Demo<> demo;
    LCustomControl::RegisterWindowClass();
    demo.object.CreateChildControl(L"", 2038, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    ColourCompareSwatch swatch(0xFFFFFF, 255);
    swatch.AttachToDialogItem(&demo.object, 2038);
    swatch.SetNewColour(0x202020, 255);
    DrawnSwatch drawn(swatch, 120, 60);
    EXPECT_EQ(0x202020u, drawn.canvas.Pixel(90, 8));   // upper left of the diagonal
    EXPECT_EQ(0xFFFFFFu, drawn.canvas.Pixel(110, 30)); // lower right
    // "New" in white on the dark half, "Current" in black on the light one.
    EXPECT_EQ(0xFFFFFFu, ContrastingTextColour(0x202020));
    EXPECT_EQ(0x000000u, ContrastingTextColour(0xFFFFFF));
    EXPECT_EQ(RGB(255, 0, 255), ContrastingTextColour(RGB(128, 129, 0)));
    int whiteInNew = 0, blackInCurrent = 0;
    for (int y = 2; y < 25; ++y)
        for (int x = 2; x < 40; ++x)
            whiteInNew += drawn.canvas.Pixel(x, y) == 0xFFFFFF;
    for (int y = 35; y < 57; ++y)
        for (int x = 60; x < 117; ++x)
            blackInCurrent += drawn.canvas.Pixel(x, y) == 0x000000;
    EXPECT_GT(whiteInNew, 5);
    EXPECT_GT(blackInCurrent, 5);
}

TEST(ColourCompareSwatch, SelectionChangesOnlyTheOuterFrame)
{
    ColourCompareSwatch swatch;
    swatch.SetNewColour(0x00FFFF, 255);
    DrawnSwatch plain(swatch);
    swatch.SetSelected(true);
    DrawnSwatch selected(swatch);
    EXPECT_EQ(0x000000u, plain.canvas.Pixel(0, 15));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), selected.canvas.Pixel(0, 15));
    EXPECT_EQ(plain.canvas.Pixel(25, 15), selected.canvas.Pixel(25, 15));
}

TEST(ColourCompareSwatch, AClickSendsTheParentItsId)
{
    uitest::Demo<> demo;
    LCustomControl::RegisterWindowClass();
    demo.object.CreateChildControl(L"", 2045, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    ColourCompareSwatch swatch;
    swatch.AttachToDialogItem(&demo.object, 2045);
    MoveWindow(swatch.Handle(), 0, 0, 20, 20, TRUE);
    SendMessageW(swatch.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, demo.object.commands.size());
    EXPECT_EQ(2045, LOWORD(demo.object.commands[0]));
    // A release outside the control (a drag that left it) is no click.
    SendMessageW(swatch.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(30, 5));
    EXPECT_EQ(1u, demo.object.commands.size());
}
