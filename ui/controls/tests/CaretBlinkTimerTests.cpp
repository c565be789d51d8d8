#include "ui/controls/CaretBlinkTimer.h"

#include <gtest/gtest.h>

namespace {

class FakeEditor : public CaretBlinkOwner {
public:
    HWND window = nullptr;
    int toggles = 0;
    int notifications = 0;

    HWND CaretWindow() const override { return window; }
    void ToggleCaretShown() override { ++toggles; }
    void NotifyCaretChange() override { ++notifications; }
};

HWND MakeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(CaretBlinkTimer, EachTickTogglesNotifiesAndStartsAgain)
{
    FakeEditor editor;
    editor.window = MakeWindow();
    const UINT_PTR first = StartCaretBlinkTimer(&editor, 10000);
    ASSERT_NE(first, 0u);
    CaretBlinkTimerProc(nullptr, WM_TIMER, first, 0);
    EXPECT_EQ(editor.toggles, 1);
    EXPECT_EQ(editor.notifications, 1);
    EXPECT_TRUE(IsCaretBlinkTimerRunning(&editor));
    // A tick of a timer that is no longer the owner's changes nothing.
    CaretBlinkTimerProc(nullptr, WM_TIMER, first + 1000, 0);
    EXPECT_EQ(editor.toggles, 1);

    // Real ticks arrive through the message loop.
    StartCaretBlinkTimer(&editor, 1);
    const DWORD start = GetTickCount();
    while (editor.toggles < 3 && GetTickCount() - start < 5000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(2);
    }
    EXPECT_GE(editor.toggles, 3);
    StopCaretBlinkTimer(&editor);
    EXPECT_FALSE(IsCaretBlinkTimerRunning(&editor));
    DestroyWindow(editor.window);
}

TEST(CaretBlinkTimer, StopsOnceTheEditorWindowIsGone)
{
    FakeEditor editor;
    editor.window = MakeWindow();
    const UINT_PTR id = StartCaretBlinkTimer(&editor, 10000);
    DestroyWindow(editor.window);
    CaretBlinkTimerProc(nullptr, WM_TIMER, id, 0);
    EXPECT_EQ(editor.toggles, 0);
    EXPECT_EQ(editor.notifications, 0);
    EXPECT_FALSE(IsCaretBlinkTimerRunning(&editor));
}
