#include "foundation/threads/LNamedMutex.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "foundation/threads/MicrosecondClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Notification {
    WPARAM code;
    std::string data; // "(value)" for a code or value
    LPARAM value;
    DWORD thread;
};

class RecordingHandler : public LQueuedNotifyDataHandler {
public:
    void OnNotify(WPARAM code, void* data, LPARAM value) override
    {
        std::string bytes = data ? std::string(static_cast<const char*>(data), static_cast<size_t>(value)) : "(value)";
        m_received.push_back({code, bytes, value, GetCurrentThreadId()});
    }
    std::vector<Notification> m_received;
};

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

TEST(LQueuedNotifyDataHandler, DeliversPostsFromWorkersInOrderOnTheOwningThread)
{
    PumpMessages();
    RecordingHandler handler;
    ASSERT_NE(handler.Window(), nullptr);
    std::thread worker([&] {
        EXPECT_TRUE(handler.PostCode(7));
        EXPECT_TRUE(handler.PostValue(8, -12345));
        EXPECT_TRUE(handler.PostData(9, "abc\0d", 5));
        EXPECT_TRUE(handler.PostData(10, nullptr, 0));
        EXPECT_FALSE(handler.PostData(11, nullptr, 3));
    });
    worker.join();
    EXPECT_TRUE(handler.m_received.empty()); // nothing runs until the owner pumps
    PumpMessages();

    ASSERT_EQ(handler.m_received.size(), 4u);
    EXPECT_EQ(handler.m_received[0].code, 7u);
    EXPECT_EQ(handler.m_received[0].data, "(value)");
    EXPECT_EQ(handler.m_received[0].value, 0);
    EXPECT_EQ(handler.m_received[1].code, 8u);
    EXPECT_EQ(handler.m_received[1].value, -12345);
    EXPECT_EQ(handler.m_received[2].code, 9u);
    EXPECT_EQ(handler.m_received[2].data, std::string("abc\0d", 5));
    EXPECT_EQ(handler.m_received[3].code, 10u);
    EXPECT_EQ(handler.m_received[3].data, "");
    for (const Notification& n : handler.m_received)
        EXPECT_EQ(n.thread, GetCurrentThreadId());
}

TEST(LQueuedNotifyDataHandler, ForgedMessagesCarryNothingTheWindowActsOn)
{
    PumpMessages();
    RecordingHandler handler;
    // What another process could post: a made-up block address and value. The window never reads them.
    PostMessageW(handler.Window(), WM_USER, 1, static_cast<LPARAM>(0x12345678));
    PostMessageW(handler.Window(), WM_USER + 1, 2, static_cast<LPARAM>(0x0BADF00D));
    PostMessageW(handler.Window(), WM_USER + 5, 3, 0);
    SendMessageW(handler.Window(), WM_USER, 4, static_cast<LPARAM>(0x7777));
    PumpMessages();
    EXPECT_TRUE(handler.m_received.empty());

    ASSERT_TRUE(handler.PostData(5, "xy", 2));
    PumpMessages();
    ASSERT_EQ(handler.m_received.size(), 1u);
    EXPECT_EQ(handler.m_received[0].code, 5u);
    EXPECT_EQ(handler.m_received[0].data, "xy");
}

TEST(LQueuedNotifyDataHandler, DestructionDropsQueuedPostsAndKeepsTheQuitMessage)
{
    PumpMessages();
    HWND window;
    {
        RecordingHandler handler;
        window = handler.Window();
        handler.PostData(1, "lost", 4);
        handler.PostValue(2, 3);
        PostQuitMessage(6);
    }
    EXPECT_FALSE(IsWindow(window));
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT && msg.wParam == 6)
            quit = true;
    EXPECT_TRUE(quit);
}

TEST(LNamedMutex, LocksOncePerObjectAndExcludesOtherHolders)
{
    std::wstring name = L"QuorvelTestMutex-" + std::to_wstring(GetCurrentProcessId());
    LNamedMutex mutex(name.c_str());
    EXPECT_EQ(std::wstring(mutex.Name()), L"Global\\" + name);
    EXPECT_FALSE(mutex.IsHeld());
    mutex.Unlock(); // not held: nothing happens
    ASSERT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.IsHeld());

    bool otherGot = true;
    bool otherGotAfterUnlock = false;
    HANDLE unlocked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
        LNamedMutex second(name.c_str());
        otherGot = second.Lock(20);
        EXPECT_FALSE(second.IsHeld());
        WaitForSingleObject(unlocked, INFINITE);
        otherGotAfterUnlock = second.Lock(10000);
        second.Unlock();
    });
    ::Sleep(0);
    for (int i = 0; i < 100 && otherGot; ++i)
        ::Sleep(5);
    mutex.Unlock();
    EXPECT_FALSE(mutex.IsHeld());
    SetEvent(unlocked);
    other.join();
    EXPECT_FALSE(otherGot);
    EXPECT_TRUE(otherGotAfterUnlock);
    CloseHandle(unlocked);

    std::wstring longName(400, L'n');
    LNamedMutex cut(longName.c_str());
    EXPECT_EQ(std::wcslen(cut.Name()), 259u);
}

TEST(MicrosecondClock, ConvertsCounterValuesWithoutOverflowAndWrapsIn32Bits)
{
    struct Case {
        uint64_t counter;
        uint64_t frequency;
        uint32_t micro;
    };
    const Case cases[] = {
            {0, 10000000, 0},
            {10000000, 10000000, 1000000},
            {15, 10000000, 1},                            // 1.5 microseconds, truncated
            {3579545ull * 3 + 1789772, 3579545, 3499999}, // 3.4999998 seconds
            {4294967296ull * 10, 10000000, 0},            // exactly 2^32 microseconds: wraps to 0
            {4294967296ull * 10 + 70, 10000000, 7},
            {0x7FFFFFFFFFFFFFFFull, 1000000000, static_cast<uint32_t>(0x7FFFFFFFFFFFFFFFull / 1000)},
            {123, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MicrosecondsFromCounter(c.counter, c.frequency), c.micro) << c.counter << "/" << c.frequency;

    // Differences stay right across the wrap of the 32-bit value.
    uint64_t frequency = 1000000;
    uint32_t before = MicrosecondsFromCounter(0xFFFFFF00ull, frequency);
    uint32_t after = MicrosecondsFromCounter(0x100000100ull, frequency);
    EXPECT_LT(after, before);
    EXPECT_EQ(static_cast<uint32_t>(after - before), 0x200u);

    InitMicrosecondClock();
    uint32_t start = MicrosecondClock();
    ::Sleep(20);
    uint32_t elapsed = MicrosecondClock() - start;
    EXPECT_GE(elapsed, 10000u);
    EXPECT_LT(elapsed, 10000000u);
}
