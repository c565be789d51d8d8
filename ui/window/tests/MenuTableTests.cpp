// Menus built from tables, the copy of a menu bar and the dark menu bar's messages.
#include "testsupport/DialogFixture.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/window/LMenu.h"
#include "ui/window/MenuTables.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

std::wstring NameMenuTable(uint32_t code)
{
    wchar_t buffer[260];
    return ShortcutKeyName(code, buffer);
}

std::wstring MenuText(HMENU menu, UINT item, UINT flags)
{
    wchar_t buffer[260] = {};
    GetMenuStringW(menu, item, buffer, 260, flags);
    return buffer;
}

UINT ItemType(HMENU menu, UINT position)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, position, TRUE, &item);
    return item.fType;
}

const wchar_t* ItemData(HMENU menu, UINT position)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_DATA;
    GetMenuItemInfoW(menu, position, TRUE, &item);
    return reinterpret_cast<const wchar_t*>(item.dwItemData);
}

const LShortcut kShortcutsMenuTable[] = {{kShortcutCtrl | 'W', 7}, {kShortcutCtrl | 'Z', 30}};

const LMenuTableEntry kTable[] = {
        {-1, L"&File", -1},  {-7, L"Close", -1}, {0, nullptr, -1},  // separator
        {-1, L"Recent", -1}, {20, L"First", -1}, {-1, nullptr, -1}, // end of Recent
        {21, L"Exit", -1},   {-1, nullptr, -1},                     // end of File
        {-1, L"&edit", -1},  {30, L"Undo", -1},  {-2, nullptr, -1}, // any negative id ends a level
        {-1, L"Never", -1},                                         // beyond the count
};

// Windows 8 or later for the bar's colours.
bool g_windows8 = false;
bool FakeGetVersion(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 6;
    info.dwMinorVersion = g_windows8 ? 2 : 1;
    info.dwBuildNumber = g_windows8 ? 9200 : 7601;
    return true;
}
bool FakeVerifyMenuTable(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    const uint32_t have = g_windows8 ? 0x0602 : 0x0601;
    return have >= (major << 8 | minor);
}
bool FakeReadMenuTable(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool FakeWine()
{
    return false;
}
const OsVersionSource kVersion = {FakeGetVersion, FakeVerifyMenuTable, FakeReadMenuTable, FakeWine};

int g_initMenus = 0;
HMENU g_initMenu = nullptr;
INT_PTR CountInitMenu(LWindow*, const LMessageParams* params, LHandlerData*)
{
    ++g_initMenus;
    g_initMenu = reinterpret_cast<HMENU>(params->wparam);
    return 0;
}

} // namespace

TEST(MenuTable, BarHasOwnerDrawnTopLevelAndPlainNestedSubmenus)
{
    HMENU bar = BuildMenuBarFromTable(kTable, 11, kShortcutsMenuTable, 2);
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    for (UINT position : {0u, 1u}) {
        EXPECT_TRUE(ItemType(bar, position) & MFT_OWNERDRAW) << position;
        EXPECT_TRUE(GetSubMenu(bar, static_cast<int>(position)));
    }
    EXPECT_STREQ(ItemData(bar, 0), L"&File");

    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 7u); // id -7 with a text
    EXPECT_EQ(MenuText(file, 0, MF_BYPOSITION), L"Close\t" + NameMenuTable(kShortcutCtrl | 'W'));
    EXPECT_TRUE(ItemType(file, 1) & MFT_SEPARATOR);
    HMENU recent = GetSubMenu(file, 2);
    ASSERT_TRUE(recent);
    EXPECT_FALSE(ItemType(file, 2) & MFT_OWNERDRAW);
    EXPECT_EQ(MenuText(file, 2, MF_BYPOSITION), L"Recent");
    EXPECT_EQ(GetMenuItemID(recent, 0), 20u);
    EXPECT_EQ(MenuText(file, 21, MF_BYCOMMAND), L"Exit");
    HMENU edit = GetSubMenu(bar, 1);
    EXPECT_EQ(MenuText(edit, 30, MF_BYCOMMAND), L"Undo\t" + NameMenuTable(kShortcutCtrl | 'Z'));
    DestroyMenu(bar);

    // A popup built from the table: the cursor stops after the level's end entry.
    HMENU popup = CreatePopupMenu();
    int cursor = 1;
    BuildMenuFromTable(popup, kTable, cursor, 12, nullptr, 0);
    EXPECT_EQ(cursor, 8);
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(MenuText(popup, 7, MF_BYCOMMAND), L"Close");
    EXPECT_FALSE(ItemType(popup, 2) & MFT_OWNERDRAW);
    DestroyMenu(popup);
}

TEST(MenuTable, MissingBitmapLeavesTheCommand)
{
    const LMenuTableEntry table[] = {{40, L"Picture", 54321}};
    SetOsVersionSourceForTesting(&kVersion);
    HMENU popup = CreatePopupMenu();
    int cursor = 0;
    BuildMenuFromTable(popup, table, cursor, 1, nullptr, 0);
    SetOsVersionSourceForTesting(nullptr);
    EXPECT_EQ(MenuText(popup, 40, MF_BYCOMMAND), L"Picture");
    DestroyMenu(popup);
}

TEST(MenuTable, CopyOfTheBarTurnsOwnerDrawnItemsIntoStrings)
{
    Demo<> demo;
    demo.object.Messages().AddSimple(WM_INITMENU, CountInitMenu);
    HMENU bar = CreateMenu();
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, 80, L"Zoom");
    AppendMenuW(bar, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(view), reinterpret_cast<LPCWSTR>(L"&View"));
    AppendMenuW(bar, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(bar, MF_OWNERDRAW, 9011, reinterpret_cast<LPCWSTR>(L"Beta"));
    AppendMenuW(bar, MF_STRING | MF_GRAYED, 81, L"Help");
    const std::wstring longText(300, L'x');
    AppendMenuW(bar, MF_STRING, 82, longText.c_str());

    g_initMenus = 0;
    {
        LMenu menu;
        ASSERT_TRUE(menu.CopyFromMenuBar(demo.handle, bar));
        EXPECT_EQ(g_initMenus, 1);
        EXPECT_EQ(g_initMenu, bar);
        HMENU copy = menu.Handle();
        ASSERT_EQ(GetMenuItemCount(copy), 3);
        EXPECT_FALSE(ItemType(copy, 0) & MFT_OWNERDRAW);
        EXPECT_EQ(MenuText(copy, 0, MF_BYPOSITION), L"&View");
        EXPECT_EQ(GetSubMenu(copy, 0), view); // the bar's own submenu
        EXPECT_EQ(MenuText(copy, 1, MF_BYPOSITION), L"Help");
        EXPECT_TRUE(GetMenuState(copy, 81, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_EQ(MenuText(copy, 82, MF_BYCOMMAND).size(), 259u);
    }
    // The copy went without taking the bar's submenus along.
    EXPECT_TRUE(IsMenu(view));
    EXPECT_EQ(GetMenuItemCount(view), 1);
    DestroyMenu(bar);
}

TEST(MenuTable, MenuItemOfACommandTakesItsShortcut)
{
    Demo<> demo;
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 70, L"File");
    AppendMenuW(bar, MF_STRING, 71, L"Save");
    ASSERT_TRUE(SetMenu(demo.handle, bar));
    ASSERT_TRUE(demo.object.SetMenuItemShortcut(71, L"Save as", kShortcutCtrl | 'S'));
    EXPECT_EQ(MenuText(bar, 71, MF_BYCOMMAND), L"Save as\t" + NameMenuTable(kShortcutCtrl | 'S'));
    const std::wstring longText(300, L'y');
    ASSERT_TRUE(demo.object.SetMenuItemShortcut(70, longText.c_str(), 'S'));
    EXPECT_EQ(MenuText(bar, 70, MF_BYCOMMAND), longText.substr(0, 259));
}

namespace {

struct DarkBar : ::testing::Test {
    Demo<> demo;
    HMENU bar = nullptr;
    void SetUp() override
    {
        bar = CreateMenu();
        AppendMenuW(bar, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()),
                    reinterpret_cast<LPCWSTR>(L"&File"));
        AppendMenuW(bar, MF_BITMAP, 5, reinterpret_cast<LPCWSTR>(HBMMENU_POPUP_CLOSE));
        AppendMenuW(bar, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()),
                    reinterpret_cast<LPCWSTR>(L"V&iew"));
        AppendMenuW(bar, MF_OWNERDRAW, 6, reinterpret_cast<LPCWSTR>(L"Plain"));
        AppendMenuW(bar, MF_OWNERDRAW, 7, reinterpret_cast<LPCWSTR>(L"&File and more"));
        ASSERT_TRUE(SetMenu(demo.handle, bar));
        ASSERT_TRUE(InstallDarkMenuBar(demo.handle));
    }
    void TearDown() override { SetOsVersionSourceForTesting(nullptr); }
    LRESULT Send(UINT message, WPARAM wparam, LPARAM lparam)
    {
        return SendMessageW(demo.handle, message, wparam, lparam);
    }
};

COLORREF DrawItem(HWND window, HMENU bar, UINT state, POINT probe, const wchar_t* text)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 60, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemState = state;
    draw.hwndItem = reinterpret_cast<HWND>(bar);
    draw.hDC = dc;
    draw.rcItem = {10, 5, 50, 25};
    draw.itemData = reinterpret_cast<ULONG_PTR>(text);
    SendMessageW(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    const COLORREF colour = GetPixel(dc, probe.x, probe.y);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return colour;
}

} // namespace

TEST_F(DarkBar, MnemonicsMatchRegardlessOfCase)
{
    struct Case {
        wchar_t typed;
        LRESULT expected;
    } cases[] = {
            {L'f', MAKELRESULT(0, MNC_EXECUTE)},
            {L'F', MAKELRESULT(0, MNC_EXECUTE)},
            {L'I', MAKELRESULT(2, MNC_EXECUTE)},
            {L'p', 0}, // no "&" in "Plain"
            {L'x', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(WM_MENUCHAR, MAKEWPARAM(c.typed, MF_POPUP), reinterpret_cast<LPARAM>(bar)), c.expected)
                << static_cast<char>(c.typed);
}

TEST_F(DarkBar, ItemsAreMeasuredInTheMenuFont)
{
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemData = reinterpret_cast<ULONG_PTR>(ItemData(bar, 0));
    EXPECT_EQ(Send(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), 1);
    EXPECT_GT(measure.itemWidth, 0u);
    EXPECT_GT(measure.itemHeight, 0u);
    MEASUREITEMSTRUCT wider = {};
    wider.CtlType = ODT_MENU;
    wider.itemData = reinterpret_cast<ULONG_PTR>(ItemData(bar, 4));
    Send(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&wider));
    EXPECT_GT(wider.itemWidth, measure.itemWidth);

    // Owner-drawn items of other menus are not the bar's.
    static const wchar_t other[] = L"Other";
    MEASUREITEMSTRUCT foreign = {};
    foreign.CtlType = ODT_MENU;
    foreign.itemData = reinterpret_cast<ULONG_PTR>(other);
    Send(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&foreign));
    EXPECT_EQ(foreign.itemWidth, 0u);
}

TEST_F(DarkBar, ItemColoursFollowStateAndSystem)
{
    struct Case {
        bool windows8;
        UINT state;
        POINT probe;
        COLORREF expected;
    } cases[] = {
            {true, ODS_HOTLIGHT, {12, 7}, kMenuBarHotColour},
            {true, ODS_SELECTED, {10, 5}, kMenuBarFrameColour},
            {true, ODS_SELECTED, {49, 24}, kMenuBarFrameColour},
            {true, 0, {12, 7}, kMenuBarColour},
            {false, 0, {12, 5}, kMenuBarGradientTop},
            {false, 0, {12, 24}, kMenuBarFrameColour}, // the bar's last row
            {false, 0, {12, 23}, kMenuBarGradientBottom},
    };
    for (const Case& c : cases) {
        g_windows8 = c.windows8;
        SetOsVersionSourceForTesting(&kVersion);
        EXPECT_EQ(DrawItem(demo.handle, bar, c.state, c.probe, L""), c.expected)
                << c.windows8 << " " << c.state << " " << c.probe.x << "," << c.probe.y;
    }
    // Outside the item nothing is painted; the bar's menu takes the brush for its empty part.
    g_windows8 = true;
    const COLORREF behind = DrawItem(demo.handle, bar, 0, {0, 0}, L"");
    EXPECT_EQ(behind, RGB(0, 0, 0));
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_BACKGROUND;
    ASSERT_TRUE(GetMenuInfo(bar, &info));
    EXPECT_TRUE(info.hbrBack);
}

TEST_F(DarkBar, LineBelowTheBarAfterTheFrameIsPainted)
{
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    Pump();
    MENUBARINFO info = {};
    info.cbSize = sizeof(info);
    RECT frame = {};
    ASSERT_TRUE(GetMenuBarInfo(demo.handle, OBJID_MENU, 0, &info));
    ASSERT_TRUE(GetWindowRect(demo.handle, &frame));
    EXPECT_EQ(Send(WM_NCPAINT, 1, 0), 0);
    HDC dc = GetWindowDC(demo.handle);
    const int row = info.rcBar.bottom - 1 - frame.top;
    EXPECT_EQ(GetPixel(dc, (frame.right - frame.left) / 2, row), kMenuBarLineColour);
    ReleaseDC(demo.handle, dc);
}

TEST_F(DarkBar, TextIsWhiteOnTheBar)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 80, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.hwndItem = reinterpret_cast<HWND>(bar);
    draw.hDC = dc;
    draw.rcItem = {0, 0, 80, 30};
    draw.itemData = reinterpret_cast<ULONG_PTR>(ItemData(bar, 0));
    Send(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    int white = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            white += GetPixel(dc, x, y) == RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 5);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
}
