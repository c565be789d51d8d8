#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"

#include "ui/skin/LBackgroundPainter.h"
#include "ui/skin/SkinnedStatics.h"

#include <gtest/gtest.h>

namespace {

class CountingPainter : public LBackgroundPainter {
public:
    int m_contents = 0;
    int m_bkModeSeen = 0;

protected:
    void DrawContent(HWND, LGraphics& graphics, const RECT&) override
    {
        ++m_contents;
        m_bkModeSeen = GetBkMode(graphics.dc);
    }
};

} // namespace

TEST(BackgroundPainter, FillsByMode)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    ReleaseDC(nullptr, screen);
    {
        DibCanvas source(1, 1);
        HGDIOBJ old = SelectObject(source.dc, bitmap);
        const RECT all = {0, 0, 2, 2};
        HBRUSH fill = CreateSolidBrush(0x0000AA);
        FillRect(source.dc, &all, fill);
        DeleteObject(fill);
        SelectObject(source.dc, old);
    }

    struct Case {
        int mode;
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    const Case cases[] = {
            {kBackgroundNone, 0x00FF00, 0x00FF00},
            {kBackgroundSolid, 0x112233, 0x112233},
            {kBackgroundBrush, 0x445566, 0x445566},
            {kBackgroundBitmap, 0x0000AA, 0x0000AA},
            {kBackgroundGradientV, 0x112233, 0xFFFFFF},
            {kBackgroundGradientH, 0x112233, 0xFFFFFF},
            {6, 0x00FF00, 0x00FF00},
    };
    for (const Case& c : cases) {
        CountingPainter painter;
        painter.mode = c.mode;
        painter.firstColour = 0x112233;
        painter.secondColour = 0xFFFFFF;
        painter.brush.FromRgb(0x445566);
        painter.bitmap = bitmap;
        DibCanvas canvas(64, 64, 0x00FF00);
        painter.Paint(nullptr, canvas.dc, RECT{0, 0, 64, 64});
        EXPECT_EQ(painter.m_contents, 1);
        EXPECT_EQ(painter.m_bkModeSeen, TRANSPARENT);
        EXPECT_EQ(canvas.Pixel(0, 0), c.topLeft) << c.mode;
        // Gradients end near the second colour; flat fills are exact.
        const COLORREF end = canvas.Pixel(63, 63);
        EXPECT_NEAR(GetRValue(end), GetRValue(c.bottomRight), 8) << c.mode;
        EXPECT_NEAR(GetBValue(end), GetBValue(c.bottomRight), 8) << c.mode;
    }
    // The horizontal gradient changes along x only, the vertical one along y only.
    for (int mode : {kBackgroundGradientV, kBackgroundGradientH}) {
        LBackgroundPainter painter;
        painter.mode = mode;
        painter.firstColour = 0x000000;
        painter.secondColour = 0xFFFFFF;
        DibCanvas canvas(64, 64);
        painter.Paint(nullptr, canvas.dc, RECT{0, 0, 64, 64});
        const bool vertical = mode == kBackgroundGradientV;
        EXPECT_EQ(canvas.Pixel(0, 40) == canvas.Pixel(63, 40), vertical) << mode;
    }
    DeleteObject(bitmap);
}

TEST(BackgroundPainter, ParentStaticBrushAndComboItemHeight)
{
    uitest::Demo<> demo;
    HWND label = demo.object.Item(uitest::kLabel);
    HBRUSH brush = CreateSolidBrush(0x0A0B0C);
    demo.object.SetSkinned(false);
    demo.object.SetItemColours(uitest::kLabel, 0xFFFFFF, brush);
    LBackgroundPainter painter;
    painter.mode = kBackgroundParentStatic;
    DibCanvas canvas(8, 8, 0x00FF00);
    painter.Paint(label, canvas.dc, RECT{0, 0, 8, 8});
    EXPECT_EQ(canvas.Pixel(4, 4), 0x0A0B0Cu);

    demo.object.SetSkinned(true);
    HWND combo = demo.object.CreateComboBox(400);
    ASSERT_NE(combo, nullptr);
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, 3);
    SetComboItemHeight(&demo.object, 400);
    HDC dc = GetDC(combo);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    const int wanted = metrics.tmHeight + metrics.tmExternalLeading;
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), wanted);
    // Taller entries stay as they are.
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, wanted + 9);
    SetComboItemHeight(&demo.object, 400);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), wanted + 9);
    DestroyWindow(demo.handle);
    DeleteObject(brush);
}
