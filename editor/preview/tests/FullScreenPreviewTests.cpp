// The full-screen view: entering and leaving keep and give back the window's placement, menu and
// styles; the preview window covers the owner's monitor with the image fitted on black, and its close
// button and Esc close it.
#include "editor/preview/FullScreenMode.h"
#include "editor/preview/PreviewDialog.h"
#include "testsupport/DialogFixture.h"
#include "ui/window/ScreenGeometry.h"

#include <gtest/gtest.h>

namespace {

void PumpPreview()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        HWND active = GetActiveWindow();
        if (!active || !IsDialogMessageW(active, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// A captioned, sizable top-level window with a menu.
HWND MakeFramedWindow()
{
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, L"STATIC", L"framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50,
                                  300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Item");
    SetMenu(window, menu);
    return window;
}

TEST(FullScreenModeTest, EnteringTwiceKeepsTheFirstPlacementAndLeavingGivesItAllBack)
{
    HWND window = MakeFramedWindow();
    ASSERT_NE(nullptr, window);
    RECT before = {};
    GetWindowRect(window, &before);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    HMENU menu = GetMenu(window);

    FullScreenMode mode;
    mode.Leave();                     // not active: nothing
    mode.Enter(RECT{0, 0, 640, 480}); // no window: nothing
    EXPECT_FALSE(mode.IsActive());
    mode.Bind(window);
    const RECT monitor = {0, 0, 800, 600};
    mode.Enter(monitor);
    ASSERT_TRUE(mode.IsActive());
    RECT covered = {};
    GetWindowRect(window, &covered);
    EXPECT_EQ(0, covered.left);
    EXPECT_EQ(0, covered.top);
    EXPECT_EQ(800, covered.right);
    EXPECT_EQ(600, covered.bottom);
    EXPECT_EQ(nullptr, GetMenu(window));
    const LONG_PTR fullStyle = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ(0, fullStyle & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_NE(0, GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(0, GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    // A second entry changes nothing, and the first placement stays the one given back.
    mode.Enter(RECT{10, 10, 200, 200});
    GetWindowRect(window, &covered);
    EXPECT_EQ(800, covered.right);

    mode.Leave();
    EXPECT_FALSE(mode.IsActive());
    RECT after = {};
    GetWindowRect(window, &after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.bottom, after.bottom);
    EXPECT_EQ(menu, GetMenu(window));
    EXPECT_EQ(style & ~WS_MAXIMIZE, GetWindowLongPtrW(window, GWL_STYLE) & ~WS_MAXIMIZE);
    EXPECT_EQ(exStyle & ~WS_EX_TOPMOST, GetWindowLongPtrW(window, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
    EXPECT_EQ(0, GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(window);
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::InitControls();
        owner = MakeFramedWindow();
        ASSERT_NE(nullptr, owner);
    }
    void TearDown() override
    {
        preview.reset();
        DestroyWindow(owner);
        PumpPreview();
    }
    void GiveImage(int w, int h, uint32_t pixel)
    {
        preview->Image().Create(0, w, h);
        preview->Image().Fill(pixel);
    }
    // The pixel of the preview window's client area on the screen, 0xRRGGBB.
    uint32_t ScreenPixel(int x, int y)
    {
        HDC dc = GetDC(preview->Handle());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(preview->Handle(), dc);
        return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    }

    HWND owner = nullptr;
    std::unique_ptr<PreviewDialog> preview = std::make_unique<PreviewDialog>();
};

TEST_F(PreviewTest, WithoutAnImageNothingShows)
{
    EXPECT_FALSE(preview->ShowFullScreen(owner));
    EXPECT_FALSE(preview->IsShown());
}

TEST_F(PreviewTest, TheImageCoversTheMonitorFittedOnBlackAndTheCloseButtonEndsIt)
{
    GiveImage(400, 100, 0xFF2080E0u); // A, R, G, B
    ASSERT_TRUE(preview->ShowFullScreen(owner));
    PumpPreview();
    ASSERT_TRUE(preview->IsShown());
    EXPECT_TRUE(preview->FullScreen().IsActive());
    RECT monitor = {};
    ASSERT_TRUE(GetMonitorRectOfWindow(owner, monitor));
    RECT shown = {};
    GetWindowRect(preview->Handle(), &shown);
    EXPECT_EQ(monitor.left, shown.left);
    EXPECT_EQ(monitor.right, shown.right);
    EXPECT_EQ(monitor.bottom, shown.bottom);
    UpdateWindow(preview->Handle());
    RedrawWindow(preview->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const int w = shown.right - shown.left;
    const int h = shown.bottom - shown.top;
    // A wide image fills the width and leaves black above and below it.
    EXPECT_EQ(0x2080E0u, ScreenPixel(w / 2, h / 2));
    EXPECT_EQ(0x000000u, ScreenPixel(w / 2, 8));

    // The close area: entering shows the hover disc, a release there closes.
    PreviewPane& pane = preview->Pane();
    RECT paneRect = {};
    GetClientRect(pane.Handle(), &paneRect);
    // The real pointer goes where the move says: the display's own mouse moves reach the pane too.
    const auto moveTo = [&pane](int x, int y) {
        POINT onScreen = {x, y};
        ClientToScreen(pane.Handle(), &onScreen);
        SetCursorPos(onScreen.x, onScreen.y);
        for (int settle = 0; settle < 3; ++settle) {
            Sleep(20);
            PumpPreview();
        }
        pane.OnMouseMove(x, y);
        PumpPreview();
    };
    moveTo(paneRect.right / 2, paneRect.bottom / 2);
    EXPECT_FALSE(preview->CloseButton().hover);
    moveTo(paneRect.right - 4, 4);
    EXPECT_TRUE(preview->CloseButton().hover);
    moveTo(paneRect.right / 2, 4);
    EXPECT_FALSE(preview->CloseButton().hover);
    pane.OnLButtonUp(paneRect.right - 4, 4);
    PumpPreview();
    EXPECT_FALSE(preview->IsShown());
    EXPECT_FALSE(preview->FullScreen().IsActive());

    // It shows again, and Esc (the dialog's Cancel) closes it too.
    ASSERT_TRUE(preview->ShowFullScreen(owner));
    PumpPreview();
    ASSERT_TRUE(preview->IsShown());
    SetForegroundWindow(preview->Handle());
    SetFocus(preview->Handle());
    PostMessageW(GetFocus() ? GetFocus() : preview->Handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PumpPreview();
    EXPECT_FALSE(preview->IsShown());
}

} // namespace
