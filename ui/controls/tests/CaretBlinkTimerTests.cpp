#include "ui/controls/CaretBlinkTimer.h"

#include <gtest/gtest.h>

namespace {

class FakeEditor : public CaretBlinkOwner {
public:
    HWND m_window = nullptr;
    int m_toggles = 0;
    int m_notifications = 0;

    HWND CaretWindow() const override { return m_window; }
    void ToggleCaretShown() override { ++m_toggles; }
    void NotifyCaretChange() override { ++m_notifications; }
};

HWND MakeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(CaretBlinkTimer, EachTickTogglesNotifiesAndStartsAgain)
{
    FakeEditor editor;
    editor.m_window = MakeWindow();
    const UINT_PTR first = StartCaretBlinkTimer(&editor, 10000);
    ASSERT_NE(first, 0u);
    CaretBlinkTimerProc(nullptr, WM_TIMER, first, 0);
    EXPECT_EQ(editor.m_toggles, 1);
    EXPECT_EQ(editor.m_notifications, 1);
    EXPECT_TRUE(IsCaretBlinkTimerRunning(&editor));
    // A tick of a timer that is no longer the owner's changes nothing.
    CaretBlinkTimerProc(nullptr, WM_TIMER, first + 1000, 0);
    EXPECT_EQ(editor.m_toggles, 1);

    // Real ticks arrive through the message loop.
    StartCaretBlinkTimer(&editor, 1);
    const DWORD start = GetTickCount();
    while (editor.m_toggles < 3 && GetTickCount() - start < 5000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(2);
    }
    EXPECT_GE(editor.m_toggles, 3);
    StopCaretBlinkTimer(&editor);
    EXPECT_FALSE(IsCaretBlinkTimerRunning(&editor));
    DestroyWindow(editor.m_window);
}

TEST(CaretBlinkTimer, StopsOnceTheEditorWindowIsGone)
{
    FakeEditor editor;
    editor.m_window = MakeWindow();
    const UINT_PTR id = StartCaretBlinkTimer(&editor, 10000);
    DestroyWindow(editor.m_window);
    CaretBlinkTimerProc(nullptr, WM_TIMER, id, 0);
    EXPECT_EQ(editor.m_toggles, 0);
    EXPECT_EQ(editor.m_notifications, 0);
    EXPECT_FALSE(IsCaretBlinkTimerRunning(&editor));
}
