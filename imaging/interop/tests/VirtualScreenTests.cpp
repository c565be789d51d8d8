#include "imaging/interop/VirtualScreen.h"

#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A top-most borderless window filled with one colour.
class ColourWindow {
public:
    ColourWindow(int x, int y, int width, int height, COLORREF colour)
    {
        m_brush = CreateSolidBrush(colour);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = m_brush;
        windowClass.lpszClassName = L"VirtualScreenTestColour";
        UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
        RegisterClassW(&windowClass);
        m_window =
                CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                                x, y, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
        RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
        // Wait (up to 10 s on a loaded machine) until the display shows the window's colour.
        HDC screen = GetDC(nullptr);
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            GdiFlush();
            if (GetPixel(screen, x + 1, y + 1) == colour && GetPixel(screen, x + width - 2, y + height - 2) == colour)
                break;
            SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
            Sleep(20);
        }
        ReleaseDC(nullptr, screen);
    }
    ~ColourWindow()
    {
        DestroyWindow(m_window);
        UnregisterClassW(L"VirtualScreenTestColour", GetModuleHandleW(nullptr));
        DeleteObject(m_brush);
    }
    HWND Handle() const { return m_window; }

private:
    HBRUSH m_brush = nullptr;
    HWND m_window = nullptr;
};

// Blue, green and red of a pixel of a 24-bit capture.
COLORREF PixelAtVirtualScreen(LImage& image, POINT pixel)
{
    const uint8_t* at = image.GetPixels() + pixel.y * image.format.stride0 + pixel.x * 3;
    return RGB(at[2], at[1], at[0]);
}

RECT TwoMonitors()
{
    // A 1280 x 1024 monitor left of the 1920 x 1080 primary one, top edges aligned.
    return RECT{-1280, 0, 1920, 1080};
}

} // namespace

TEST(VirtualScreen, TheCaptureSpansTheDesktopAndShowsWhatIsOnIt)
{
    ColourWindow window(100, 200, 60, 40, RGB(200, 30, 60));
    ASSERT_NE(nullptr, window.Handle());

    RECT desktop = GetVirtualScreenRect();
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), desktop.left);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), desktop.right - desktop.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), desktop.bottom - desktop.top);

    LImage image;
    CaptureVirtualScreen(image);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(desktop.right - desktop.left, image.format.width);
    EXPECT_EQ(desktop.bottom - desktop.top, image.format.height);
    POINT pixel = ScreenPointToCapturePixel(desktop, POINT{120, 220});
    EXPECT_EQ(RGB(200, 30, 60), PixelAtVirtualScreen(image, pixel));
}

TEST(VirtualScreen, AMonitorLeftOfThePrimaryShiftsThePicture)
{
    VirtualScreenReader previous = SetVirtualScreenReaderForTesting(TwoMonitors);

    const RECT desktop = GetVirtualScreenRect();
    EXPECT_EQ(-1280, desktop.left);
    LImage image;
    CaptureVirtualScreen(image);
    SetVirtualScreenReaderForTesting(previous);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(3200, image.format.width);
    EXPECT_EQ(1080, image.format.height);

    struct Case {
        POINT screen;
        POINT pixel;
    } cases[] = {
            {{0, 0}, {1280, 0}},       // the primary monitor's top-left corner
            {{-1280, 0}, {0, 0}},      // the left monitor's
            {{100, 200}, {1380, 200}}, //
            {{-1, 1079}, {1279, 1079}},
    };
    for (const Case& c : cases) {
        POINT pixel = ScreenPointToCapturePixel(desktop, c.screen);
        EXPECT_EQ(c.pixel.x, pixel.x);
        EXPECT_EQ(c.pixel.y, pixel.y);
    }
}

TEST(VirtualScreen, APictureOfAnOffsetDesktopIsReadThroughTheMapping)
{
    // The test display has one screen, which cannot be read at negative coordinates; a desktop that
    // starts inside it shows the same mapping at work on real pixels.
    ColourWindow window(100, 200, 60, 40, RGB(20, 180, 90));
    ASSERT_NE(nullptr, window.Handle());
    VirtualScreenReader previous = SetVirtualScreenReaderForTesting([]() { return RECT{50, 150, 450, 400}; });
    const RECT desktop = GetVirtualScreenRect();
    LImage image;
    CaptureVirtualScreen(image);
    SetVirtualScreenReaderForTesting(previous);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(400, image.format.width);
    EXPECT_EQ(250, image.format.height);
    POINT inside = ScreenPointToCapturePixel(desktop, POINT{100, 200});
    EXPECT_EQ(50, inside.x);
    EXPECT_EQ(50, inside.y);
    EXPECT_EQ(RGB(20, 180, 90), PixelAtVirtualScreen(image, inside));
    EXPECT_EQ(RGB(20, 180, 90), PixelAtVirtualScreen(image, ScreenPointToCapturePixel(desktop, POINT{159, 239})));
    EXPECT_NE(RGB(20, 180, 90), PixelAtVirtualScreen(image, ScreenPointToCapturePixel(desktop, POINT{160, 240})));
}

TEST(VirtualScreen, AnEmptyDesktopLeavesTheImageEmpty)
{
    VirtualScreenReader previous = SetVirtualScreenReaderForTesting([]() { return RECT{0, 0, 0, 0}; });
    LImage image;
    image.Create(1, 4, 4);
    CaptureVirtualScreen(image);
    SetVirtualScreenReaderForTesting(previous);
    EXPECT_FALSE(image.IsValid());
}
