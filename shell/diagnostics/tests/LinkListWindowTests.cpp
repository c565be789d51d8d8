#include "shell/diagnostics/LinkListWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_linkCommands;

LRESULT CALLBACK LinkCommandWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND) {
        g_linkCommands.push_back(LOWORD(wparam));
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A parent window that records the commands it is sent, with a link list of two areas side by side.
class LinkListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_linkCommands.clear();
        WNDCLASSW type = {};
        type.lpfnWndProc = LinkCommandWindow;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"LinkListTestParent";
        RegisterClassW(&type);
        parent = CreateWindowExW(0, L"LinkListTestParent", L"Links", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr,
                                 nullptr, type.hInstance, nullptr);
        ASSERT_NE(nullptr, parent);
        const RECT bounds = {10, 10, 310, 110};
        ASSERT_TRUE(links.Create(parent, bounds, 100));
        links.AddArea({0, 0, 100, 20, 2001, 2101, 1, L"Photo Editor", L"Click to visit the webpage"});
        links.AddArea({100, 0, 100, 20, 2002, 0, 2, L"Sound Editor", L""});
    }
    void TearDown() override
    {
        if (parent)
            DestroyWindow(parent);
    }
    HWND parent = nullptr;
    LLinkListWindow links;
};

} // namespace

TEST_F(LinkListTest, ClickSendsTheCommandOfTheAreaUnderThePoint)
{
    const struct {
        int x, y;
        bool sent;
        int command;
    } cases[] = {
            {0, 0, true, 2001},   // top left corner is inside
            {99, 19, true, 2001}, // last pixel of the first area
            {100, 5, true, 2002}, // the second area begins at x + width of the first
            {150, 20, false, 0},  // y + height is outside
            {200, 5, false, 0},   // right of both
            {-1, 5, false, 0},
    };
    links.SetCommandWindow(parent);
    for (const auto& row : cases) {
        g_linkCommands.clear();
        EXPECT_EQ(row.sent, links.Click(row.x, row.y)) << row.x << "," << row.y;
        if (row.sent) {
            ASSERT_EQ(1u, g_linkCommands.size());
            EXPECT_EQ(row.command, g_linkCommands[0]);
        } else {
            EXPECT_TRUE(g_linkCommands.empty());
        }
    }
    // Without a command window a click does nothing.
    LLinkListWindow alone;
    alone.AddArea({0, 0, 10, 10, 7, 0, 1, L"x", L""});
    EXPECT_FALSE(alone.Click(5, 5));
}

TEST_F(LinkListTest, HoverSendsOncePerAreaAndLeavingClearsIt)
{
    links.SetCommandWindow(parent);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    links.MouseMove(10, 10);
    links.MouseMove(20, 12); // still the same area: nothing more
    EXPECT_EQ(std::vector<int>{2101}, g_linkCommands);
    EXPECT_EQ(1, links.HoverId());
    EXPECT_TRUE(links.IsTipShown());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), GetCursor());

    links.MouseMove(150, 10); // an area without hover command or tip
    EXPECT_EQ(2, links.HoverId());
    EXPECT_EQ(1u, g_linkCommands.size());
    EXPECT_FALSE(links.IsTipShown());

    links.MouseMove(10, 10);
    EXPECT_TRUE(links.IsTipShown());
    EXPECT_TRUE(links.Click(10, 10)); // a click closes the tip
    EXPECT_FALSE(links.IsTipShown());

    links.MouseMove(10, 10);
    links.MouseMove(250, 50);
    EXPECT_EQ(-1, links.HoverId());
    EXPECT_FALSE(links.IsTipShown());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), GetCursor());

    // In context-help mode the pointer's moves change nothing.
    g_linkCommands.clear();
    SetCursor(LoadCursorW(nullptr, IDC_HELP));
    links.MouseMove(10, 10);
    EXPECT_TRUE(g_linkCommands.empty());
    EXPECT_EQ(-1, links.HoverId());
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(LinkListTest, PaintsLinkTextInTheLinkColourAndLivesOnlyWithItsParent)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ before = SelectObject(dc, bitmap);
    SendMessageW(links.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    int linkPixels = 0;
    int outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == kLinkColour)
                (x < 200 && y < 20 ? linkPixels : outside) += 1;
        }
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_GT(linkPixels, 20);
    EXPECT_EQ(0, outside);

    // The parent's end takes the window with it; the object's end then touches nothing.
    DestroyWindow(parent);
    parent = nullptr;
    EXPECT_EQ(nullptr, links.Handle());
}
