#include "testsupport/DialogFixture.h"
#include "ui/window/LTimer.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

struct CountingTimer : LTimer {
    int fired = 0;
    UINT_PTR lastId = 0;
    void OnTimer(UINT_PTR timerId) override
    {
        ++fired;
        lastId = timerId;
    }
};

// Pumps messages for about the given time.
void PumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        Pump();
        Sleep(5);
    }
}

} // namespace

TEST(Timer, AttachedTimersFireOnceEachAndOnlyForTheirOwnId)
{
    Demo<> demo;
    CountingTimer first;
    CountingTimer second;
    first.Attach(&demo.object);
    second.Attach(&demo.object);
    EXPECT_EQ(first.window, demo.handle);
    ASSERT_TRUE(first.Restart(10));
    PumpFor(300);
    EXPECT_EQ(first.fired, 1); // one-shot: killed before OnTimer
    EXPECT_EQ(first.lastId, first.Id());
    EXPECT_EQ(second.fired, 0);

    ASSERT_TRUE(second.Restart(10));
    PumpFor(300);
    EXPECT_EQ(second.fired, 1);
    EXPECT_EQ(first.fired, 1);

    second.Detach(&demo.object);
    EXPECT_EQ(second.window, nullptr);
    EXPECT_FALSE(second.Restart(10));
}

TEST(Timer, CallbackTimerFiresOnceOnAWindowWithoutHandlerRecords)
{
    HWND plain = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    ASSERT_NE(plain, nullptr);
    CountingTimer timer;
    EXPECT_FALSE(timer.RestartWithCallback(10)); // no window yet
    timer.window = plain;
    ASSERT_TRUE(timer.RestartWithCallback(10));
    ASSERT_TRUE(timer.RestartWithCallback(10)); // a restart replaces the pending one
    PumpFor(300);
    EXPECT_EQ(timer.fired, 1);
    EXPECT_EQ(timer.lastId, timer.Id());

    ASSERT_TRUE(timer.RestartWithCallback(10));
    timer.Stop();
    PumpFor(100);
    EXPECT_EQ(timer.fired, 1);
    DestroyWindow(plain);
}
