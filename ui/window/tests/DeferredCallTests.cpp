#include "testsupport/DialogFixture.h"
#include "ui/window/DeferredCall.h"

#include <gtest/gtest.h>

#include <vector>

using namespace uitest;

namespace {

// An owner with two records: a single call and one that arms itself again until it has run thrice.
struct DeferredOwner {
    std::vector<DWORD> calls;
    int repeats = 0;
    DeferredCall once{CallOwnerMethod<DeferredOwner, &DeferredOwner::Called>, 300};
    DeferredCall repeat{CallOwnerMethod<DeferredOwner, &DeferredOwner::Repeated>, 20};

    void Called() { calls.push_back(GetTickCount()); }
    void Repeated()
    {
        if (++repeats < 3)
            repeat.Arm(this);
    }
};

void PumpDeferredFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        Pump();
        Sleep(5);
    }
}

class DeferredCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        ASSERT_FALSE(IsWindowVisible(m_window));
    }
    void TearDown() override { DestroyWindow(m_window); }
    HWND m_window = nullptr;
};

TEST_F(DeferredCallTest, ArmedTwiceWithinItsDelayFiresOnceADelayAfterTheSecond)
{
    DeferredOwner owner;
    owner.once.SetWindow(m_window);
    ASSERT_TRUE(owner.once.Arm(&owner));
    PumpDeferredFor(150);
    ASSERT_TRUE(owner.once.Arm(&owner));
    const DWORD second = GetTickCount();
    EXPECT_TRUE(owner.once.IsPending());
    // The first arming's delay runs out 150 ms after the second arming: the restart holds it back.
    PumpDeferredFor(900);
    ASSERT_EQ(1u, owner.calls.size());
    // Timer ticks may come up to one system tick early.
    EXPECT_GE(owner.calls[0] - second, 280u);
    EXPECT_FALSE(owner.once.IsPending());
}

TEST_F(DeferredCallTest, RepeatsWhileItsMethodArmsItAndStopsWhenCancelled)
{
    DeferredOwner owner;
    EXPECT_FALSE(owner.repeat.Arm(&owner)); // no window yet
    EXPECT_FALSE(owner.repeat.IsPending());
    owner.repeat.SetWindow(m_window);
    owner.once.SetWindow(m_window);
    EXPECT_NE(owner.repeat.TimerId(), owner.once.TimerId());
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(&owner.repeat), owner.repeat.TimerId());

    // Two records of one owner on one window: each fires for itself.
    ASSERT_TRUE(owner.repeat.Arm(&owner));
    ASSERT_TRUE(owner.once.Arm(&owner, 40));
    PumpDeferredFor(600);
    EXPECT_EQ(3, owner.repeats);
    EXPECT_EQ(1u, owner.calls.size());

    ASSERT_TRUE(owner.once.Arm(&owner, 40));
    owner.once.Cancel();
    EXPECT_FALSE(owner.once.IsPending());
    PumpDeferredFor(200);
    EXPECT_EQ(1u, owner.calls.size());
}

TEST_F(DeferredCallTest, ARecordGoneBeforeItsDelayNeverFires)
{
    int fired = 0;
    {
        DeferredCall call([](void* target) { ++*static_cast<int*>(target); }, 30);
        call.SetWindow(m_window);
        ASSERT_TRUE(call.Arm(&fired));
    }
    PumpDeferredFor(200);
    EXPECT_EQ(0, fired);
}

} // namespace
