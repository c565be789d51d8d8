// The curved-text tool's caret blink: a deferred call on the canvas window that arms itself again.
#include "text/elements/TextEditTools.h"
#include "ui/window/LWindow.h"

#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

int g_caretNotifications = 0;

LRESULT CALLBACK CaretCanvasProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP_NOTIFY_BASE + 65)
        ++g_caretNotifications;
    return DefWindowProcW(window, message, wparam, lparam);
}

void PumpCaretFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        uitest::Pump();
        Sleep(5);
    }
}

// Pumps until the canvas has had count notifications (at most 5 s); the time that took.
DWORD PumpUntilNotified(int count)
{
    const DWORD start = GetTickCount();
    while (g_caretNotifications < count && GetTickCount() - start < 5000) {
        uitest::Pump();
        Sleep(5);
    }
    return GetTickCount() - start;
}

TEST(CurvedTextCaret, BlinksEveryHalfSecondUntilStopped)
{
    WNDCLASSW type = {};
    type.lpfnWndProc = CaretCanvasProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"QuorvelCaretCanvasTest";
    RegisterClassW(&type);
    HWND canvas = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, type.hInstance,
                                  nullptr);
    ASSERT_NE(canvas, nullptr);
    g_caretNotifications = 0;
    {
        CurvedTextEditTool tool(nullptr);
        EXPECT_FALSE(tool.StartCaretBlink(nullptr));
        ASSERT_TRUE(tool.StartCaretBlink(canvas));
        // Ticks may come up to one system tick early.
        EXPECT_GE(PumpUntilNotified(2), 970u);
        ASSERT_EQ(2, g_caretNotifications);
        EXPECT_FALSE(tool.IsCaretShown());
        PumpUntilNotified(3);
        ASSERT_EQ(3, g_caretNotifications);
        EXPECT_TRUE(tool.IsCaretShown());
        tool.StopCaretBlink();
        PumpCaretFor(700);
        EXPECT_EQ(3, g_caretNotifications);
        ASSERT_TRUE(tool.StartCaretBlink(canvas));
    } // the tool's end cancels its blink
    PumpCaretFor(700);
    EXPECT_EQ(3, g_caretNotifications);
    DestroyWindow(canvas);
}

} // namespace
