// Balloon tips at items.
#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Handles the thread's messages until the condition holds or two seconds pass.
template <typename Condition>
bool PumpUntil(Condition done)
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 2000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return done();
}

HWND g_keyTarget = nullptr;

void CALLBACK PressKey(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    PostMessageW(g_keyTarget, WM_KEYDOWN, VK_SHIFT, 0);
}

} // namespace

TEST(ItemBalloon, BalloonPointsAtTheFocusedItemAndReplacesTheLastOne)
{
    Demo<> demo;
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    demo.object.ShowItemBalloon(999, TTI_WARNING, L"Title", L"Missing");
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr);

    demo.object.ShowItemBalloon(kEdit, TTI_WARNING, L"Title", L"Too large");
    HWND first = demo.object.BalloonWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(GetWindowLongW(first, GWL_STYLE) & TTS_BALLOON);
    EXPECT_EQ(GetFocus(), demo.object.Item(kEdit));

    demo.object.ShowItemBalloon(kEditTwo, TTI_INFO, nullptr, L"Second");
    EXPECT_FALSE(IsWindow(first));
    HWND second = demo.object.BalloonWindow();
    ASSERT_TRUE(second);
    EXPECT_EQ(GetFocus(), demo.object.Item(kEditTwo));

    // A key press while the balloon is up closes it.
    g_keyTarget = demo.object.Item(kEditTwo);
    SetTimer(nullptr, 0, 100, PressKey);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(second); }));
    EXPECT_EQ(demo.object.BalloonWindow(), nullptr);
}
