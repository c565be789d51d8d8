// The welcome overlay: where its balloons point, which pictures fit, its own picture, and closing by a
// release on the picture with one closing notification to the owner.
#include "shell/welcome/WelcomeOverlay.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

const bool kWelcomeGdiplus = RegisterGdiplusSession();
const bool kWelcomeCodecs = RegisterImageCodecsSession();

void PumpWelcome()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (message.message == WM_APP_NOTIFY_BASE + kWelcomeClosedCode)
            return; // left for the test to count
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int CountClosedNotifications(HWND owner)
{
    int count = 0;
    MSG message;
    const UINT code = WM_APP_NOTIFY_BASE + kWelcomeClosedCode;
    while (PeekMessageW(&message, owner, code, code, PM_REMOVE))
        ++count;
    return count;
}

} // namespace

TEST(WelcomeOverlayGeometry, BalloonsPointAtTheirFractionsPlusTheOffset)
{
    struct Case {
        int index, width, height, xOffset, yOffset;
        LONG x, y;
    } cases[] = {
            {0, 1000, 700, 0, 0, 142, 30},  {0, 1000, 700, 12, -4, 154, 26}, {4, 1000, 700, 0, 0, 19, 210},
            {5, 1000, 700, 0, 0, 240, 560}, {9, 1000, 700, 3, 5, 883, 642},  {6, 1600, 900, 0, 0, 1398, 276},
    };
    for (const Case& c : cases) {
        const POINT at = WelcomeBalloonPoint(c.index, c.width, c.height, c.xOffset, c.yOffset);
        EXPECT_EQ(c.x, at.x) << c.index;
        EXPECT_EQ(c.y, at.y) << c.index;
    }
}

TEST(WelcomeOverlayGeometry, PictureFitsWithinARatioOf1Point3EitherWay)
{
    struct Case {
        int pictureWidth, pictureHeight, width, height;
        bool fits;
    } cases[] = {
            {1200, 900, 1600, 900, false}, // 4:3 under 16:9: 1.778 > 1.333 x 1.3
            {1280, 800, 1600, 900, true},   {1280, 800, 1000, 700, true}, {1280, 800, 1600, 1000, true},
            {1300, 1000, 1690, 1000, true}, // exactly 1.3 times
            {1280, 800, 1000, 1000, false}, {1280, 800, 0, 700, false},   {0, 800, 1000, 700, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, WelcomePictureFits(c.pictureWidth, c.pictureHeight, c.width, c.height))
                << c.pictureWidth << "x" << c.pictureHeight << " in " << c.width << "x" << c.height;
}

TEST(WelcomeOverlay, PictureBalloonsAndOneClosingNotification)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 760, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, owner);
    {
        WelcomeOverlayDialog overlay(owner, 1000, 700, 10, 6);
        ASSERT_TRUE(overlay.PictureFits());
        EXPECT_EQ(1280, overlay.PictureWindow().Picture().format.width);
        EXPECT_EQ(800, overlay.PictureWindow().Picture().format.height);
        ASSERT_TRUE(overlay.Show());
        PumpWelcome();
        RECT place = {};
        GetWindowRect(overlay.Handle(), &place);
        MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(50 + 10, place.left); // (1100 - 1000) / 2 + 10
        EXPECT_EQ(30 + 6, place.top);   // (760 - 700) / 2 + 6
        EXPECT_EQ(1000, place.right - place.left);
        HWND picture = GetDlgItem(overlay.Handle(), kWelcomePictureId);
        ASSERT_NE(nullptr, picture);
        RECT pictureRect = {};
        GetClientRect(picture, &pictureRect);
        EXPECT_EQ(1000, pictureRect.right);
        EXPECT_EQ(700, pictureRect.bottom);
        for (int i = 0; i < kWelcomeHintCount; ++i)
            EXPECT_TRUE(IsWindow(overlay.BalloonAt(i))) << i;
        // Of two overlapping balloons the higher is in front, so that its text stays whole: "Click here to
        // use the Drawing Tools" over "Create a New project", which reaches up to it.
        auto inFront = [](HWND a, HWND b) {
            for (HWND w = GetWindow(b, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
                if (w == a)
                    return true;
            return false;
        };
        for (int i = 0; i < kWelcomeHintCount; ++i)
            for (int j = 0; j < kWelcomeHintCount; ++j) {
                RECT a = {}, b = {}, both = {};
                GetWindowRect(overlay.BalloonAt(i), &a);
                GetWindowRect(overlay.BalloonAt(j), &b);
                if (i != j && a.top < b.top && IntersectRect(&both, &a, &b)) {
                    EXPECT_TRUE(inFront(overlay.BalloonAt(i), overlay.BalloonAt(j))) << i << " over " << j;
                }
            }
        const RECT button = overlay.PictureWindow().ButtonRect();
        EXPECT_EQ(overlay.PictureWindow().CharWidthsToPixels(58.0f), button.right - button.left);

        // A press and release anywhere on the picture closes the overlay.
        SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
        PumpWelcome();
        EXPECT_EQ(nullptr, overlay.Handle());
        EXPECT_FALSE(IsWindow(picture));
        overlay.CloseOverlay();
        EXPECT_EQ(1, CountClosedNotifications(owner));
    }
    EXPECT_EQ(0, CountClosedNotifications(owner));
    DestroyWindow(owner);
}
