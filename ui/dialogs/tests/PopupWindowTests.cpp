#include "foundation/memory/LMemory.h"
#include "ui/dialogs/ImageBrowserWindow.h"
#include "ui/dialogs/LTimedPopupWindow.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the custom control a popup window embeds; counts its destructions.
int g_controlsDestroyed = 0;
struct CountedControl {
    ~CountedControl() { ++g_controlsDestroyed; }
};
using TestPopupWindow = LTimedPopupWindow<CountedControl>;

HWND MakePopup()
{
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(TimedPopupWindow, TearDownKillsTheTimerAndDestroysBothWindows)
{
    g_controlsDestroyed = 0;
    auto* window = new TestPopupWindow;
    ASSERT_TRUE(window->CreateModelessPlain(nullptr));
    HWND main = window->Handle();
    HWND popup = MakePopup();
    window->AdoptPopup(popup);
    EXPECT_EQ(window->TimerId(), reinterpret_cast<UINT_PTR>(window) + kTimedPopupTimerOffset);
    EXPECT_TRUE(window->StartTimer(10000));
    for (int i = 0; i < 3; ++i)
        window->Records().Append(static_cast<LListNode*>(LMalloc(sizeof(LListNode) + 16)));
    EXPECT_EQ(window->Records().GetCount(), 3u);

    delete window;
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(KillTimer(main, reinterpret_cast<UINT_PTR>(window) + kTimedPopupTimerOffset));
    EXPECT_EQ(g_controlsDestroyed, 1);
}

TEST(TimedPopupWindow, TimerNeedsAWindow)
{
    TestPopupWindow window;
    EXPECT_FALSE(window.StartTimer(100));
    EXPECT_FALSE(window.TimerRunning());
}

TEST(ImageBrowserWindowTest, CancelEndsWithOneAndTheSizeSourceAnswersNothing)
{
    ImageBrowserWindow browser;
    EXPECT_STREQ(browser.Title(), L"");
    const LSizeSource& source = browser;
    EXPECT_EQ(source.GetPictureSize().cx, 0);
    EXPECT_EQ(source.GetPictureSize().cy, 0);

    // Cancelled from inside its local loop, the browser ends it with 1.
    static ImageBrowserWindow* running = nullptr;
    running = &browser;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { running->Cancel(); });
    EXPECT_TRUE(browser.RunModal(nullptr, 100, 60));
    KillTimer(nullptr, timer);
    EXPECT_EQ(browser.Result(), 1);
}
