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
