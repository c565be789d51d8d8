// The panel change timer: each restart replaces the running timer, so a burst of changes fires once,
// 300 ms after the last, with the payload of the last.
#include "ui/panels/PanelChangeTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Fired {
    void* payload;
    DWORD at;
};
std::vector<Fired>* g_fired = nullptr;

// Kills the timer and records what the slot named by the id held, as a panel's procedure would.
void CALLBACK RecordChange(HWND window, UINT, UINT_PTR id, DWORD)
{
    KillTimer(window, id);
    g_fired->push_back({reinterpret_cast<PanelChangeTimer*>(id)->payload, GetTickCount()});
}

void PumpPanelMessagesFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

TEST(PanelChangeTimer, ABurstOfRestartsFiresOnceAfterTheLast)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    std::vector<Fired> fired;
    g_fired = &fired;
    PanelChangeTimer slot;
    slot.window = window;
    int first = 1;
    int last = 2;
    ASSERT_TRUE(RestartPanelChangeTimer(slot, &first, RecordChange));
    EXPECT_EQ(&first, slot.payload);
    PumpPanelMessagesFor(150);
    ASSERT_TRUE(RestartPanelChangeTimer(slot, &last, RecordChange));
    const DWORD restarted = GetTickCount();
    PumpPanelMessagesFor(900);
    g_fired = nullptr;
    DestroyWindow(window);

    ASSERT_EQ(1u, fired.size()) << "the first timer was replaced, not added to";
    EXPECT_EQ(&last, fired[0].payload);
    EXPECT_GE(fired[0].at - restarted, kPanelChangeDelayMs - 20); // tick granularity
}

} // namespace
