#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"

#include "ui/controls/LTransparentStatic.h"
#include "graphics/DibPixels.h"
#include "graphics/LGraphics.h"
#include "ui/window/WindowHelpers.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kParentFill = RGB(0, 0, 200);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kCanvas = RGB(255, 255, 255);

// The parent answers WM_CTLCOLORSTATIC with a solid brush and records which child asked.
HBRUSH g_parentBrush = nullptr;
HWND g_askedBy = nullptr;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CTLCOLORSTATIC) {
        g_askedBy = reinterpret_cast<HWND>(lparam);
        return reinterpret_cast<LRESULT>(g_parentBrush);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A 20 x 10 picture: the left half red, the right half light grey.
HBITMAP MakePicture()
{
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib32(20, -10, &bits);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            bits[y * 20 + x] = x < 10 ? 0xDC0000u : 0xC0C0C0u;
    return bitmap;
}

struct TransparentStaticFixture : ::testing::Test {
    LTransparentStatic control; // registers "LPC"
    HWND parent = nullptr;
    HWND child = nullptr;

    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TransparentStaticParent";
        RegisterClassW(&wc);
        g_parentBrush = CreateSolidBrush(kParentFill);
        g_askedBy = nullptr;
        parent = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        ASSERT_NE(parent, nullptr);
        child = CreateWindowExW(0, L"LPC", L"", WS_CHILD, 0, 0, 20, 10, parent, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(child, nullptr);
        LCustomControl::Bind(child, &control);
    }
    void TearDown() override
    {
        LCustomControl::Bind(child, nullptr);
        DestroyWindow(parent);
        DeleteObject(g_parentBrush);
        uitest::Pump();
    }
    void Resize(int width, int height)
    {
        SetWindowPos(child, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        ASSERT_EQ(control.width, width);
        ASSERT_EQ(control.height, height);
    }
    void PaintOn(DibCanvas& canvas)
    {
        LGraphics graphics;
        canvas.Attach(graphics);
        control.Paint(graphics);
    }
};

TEST_F(TransparentStaticFixture, FillsTheClientAreaWithTheParentsBrush)
{
    DibCanvas canvas(40, 20, kCanvas);
    PaintOn(canvas);
    EXPECT_EQ(g_askedBy, child);
    EXPECT_EQ(canvas.Pixel(0, 0), kParentFill);
    EXPECT_EQ(canvas.Pixel(19, 9), kParentFill);
    // Outside the control's 20 x 10 area nothing is touched.
    EXPECT_EQ(canvas.Pixel(25, 5), kCanvas);
    EXPECT_EQ(canvas.Pixel(5, 15), kCanvas);
}

TEST_F(TransparentStaticFixture, ExactSizeDrawsTheSourceWithoutAScaledCopy)
{
    control.SetPicture(MakePicture());
    for (int pass = 0; pass < 2; ++pass) {
        DibCanvas canvas(20, 10, kCanvas);
        PaintOn(canvas);
        EXPECT_EQ(control.ScaledPicture(), nullptr);
        EXPECT_EQ(canvas.Pixel(2, 2), kRed);
        EXPECT_EQ(canvas.Pixel(15, 5), kLightGrey); // copied, grey included
    }
}

TEST_F(TransparentStaticFixture, OtherSizeBuildsOneScaledCopyAndReusesIt)
{
    control.SetPicture(MakePicture());
    Resize(40, 20);
    DibCanvas canvas(40, 20, kCanvas);
    PaintOn(canvas);
    const HBITMAP first = control.ScaledPicture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(control.ScaledSize().cx, 40);
    EXPECT_EQ(control.ScaledSize().cy, 20);
    SIZE size;
    ASSERT_TRUE(GetBitmapSize(first, size));
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 20);
    EXPECT_EQ(canvas.Pixel(5, 5), kRed);
    EXPECT_EQ(canvas.Pixel(35, 15), kLightGrey);

    PaintOn(canvas);
    EXPECT_EQ(control.ScaledPicture(), first);

    // A new size makes a new copy; so does a new picture at the same size.
    Resize(30, 15);
    PaintOn(canvas);
    const HBITMAP second = control.ScaledPicture();
    EXPECT_NE(second, first);
    EXPECT_EQ(control.ScaledSize().cx, 30);
    control.SetPicture(MakePicture());
    EXPECT_EQ(control.ScaledSize().cx, 0);
    EXPECT_EQ(control.ScaledSize().cy, 0);
    PaintOn(canvas);
    EXPECT_NE(control.ScaledPicture(), second);
    EXPECT_EQ(control.ScaledSize().cx, 30);
}

TEST_F(TransparentStaticFixture, TransparentFlagLetsTheParentsFillShowThroughLightGrey)
{
    struct Case {
        int width, height;
        POINT red, grey;
    };
    const Case cases[] = {{20, 10, {2, 2}, {15, 5}}, {40, 20, {5, 5}, {35, 15}}};
    control.SetPicture(MakePicture());
    control.SetTransparent(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Resize(c.width, c.height);
        DibCanvas canvas(c.width, c.height, kCanvas);
        PaintOn(canvas);
        EXPECT_EQ(canvas.Pixel(c.red.x, c.red.y), kRed);
        EXPECT_EQ(canvas.Pixel(c.grey.x, c.grey.y), kParentFill);
    }
}

} // namespace
