#include "ui/controls/ListAutoScroll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WPARAM> g_scrolls;

LRESULT CALLBACK RecordScrolls(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_VSCROLL)
        g_scrolls.push_back(wparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

TEST(ListAutoScroll, ScrollsTowardsThePointerAndArmsAgain)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordScrolls;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"AutoScrollTestList";
    RegisterClassW(&windowClass);
    HWND list = CreateWindowExW(0, L"AutoScrollTestList", L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, list);
    POINT saved = {};
    GetCursorPos(&saved);
    g_scrolls.clear();
    const struct {
        int y;
        std::vector<WPARAM> expected;
    } cases[] = {{50, {SB_LINEUP}}, {150, {}}, {260, {SB_LINEDOWN}}};
    for (const auto& c : cases) {
        g_scrolls.clear();
        SetCursorPos(150, c.y);
        AutoScrollTimerProc(list, WM_TIMER, kListDragTimerId, 0);
        EXPECT_EQ(c.expected, g_scrolls) << c.y;
    }
    // The procedure armed the list's timer again.
    EXPECT_TRUE(KillTimer(list, kListDragTimerId));
    SetCursorPos(saved.x, saved.y);
    DestroyWindow(list);
}
