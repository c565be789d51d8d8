// Menu holders, shortcut names in menus and tooltips, the font list and button bitmaps.
#include "testsupport/DialogFixture.h"
#include "foundation/system/SystemInfo.h"
#include "ui/window/LMenu.h"

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

std::wstring NameMenuTooltip(uint32_t code)
{
    wchar_t buffer[260];
    return ShortcutKeyName(code, buffer);
}

std::wstring MenuTextMenuTooltip(HMENU menu, UINT item, UINT flags)
{
    wchar_t buffer[260] = {};
    GetMenuStringW(menu, item, buffer, 260, flags);
    return buffer;
}

std::wstring TipText(HWND tip, HWND owner, HWND item)
{
    wchar_t buffer[260] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(item);
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

const LShortcut kTableMenuTooltip[] = {
        {kShortcutCtrl | 'O', 40},
        {kShortcutCtrl | kShortcutShift | 'S', kEdit},
};

} // namespace

TEST(ShortcutKeyName, ModifiersPrecedeTheKeyUnlessTheKeyIsTheModifier)
{
    const std::wstring key = NameMenuTooltip('S');
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(NameMenuTooltip(kShortcutCtrl | kShortcutAlt | kShortcutShift | 'S'), L"Ctrl+Alt+Shift+" + key);
    EXPECT_EQ(NameMenuTooltip(kShortcutCtrl | VK_CONTROL).rfind(L"Ctrl+", 0), std::wstring::npos);
    EXPECT_EQ(NameMenuTooltip(kShortcutShift | VK_SHIFT).rfind(L"Shift+", 0), std::wstring::npos);
    EXPECT_FALSE(NameMenuTooltip(VK_PAUSE).empty());
}

TEST(LMenu, ItemsShowTheirShortcutAfterATab)
{
    LMenu menu(kTableMenuTooltip, 2);
    ASSERT_TRUE(menu.Handle());
    alignas(4) static const wchar_t text[] = L"xOpen";
    EXPECT_TRUE(menu.AppendItem(40, L"Open"));
    EXPECT_TRUE(menu.AppendItem(41, text + 1)); // odd address, no shortcut
    EXPECT_TRUE(menu.AppendSeparator());
    EXPECT_TRUE(menu.AppendItemEnabled(42, L"Close", false));
    EXPECT_EQ(MenuTextMenuTooltip(menu.Handle(), 40, MF_BYCOMMAND), L"Open\t" + NameMenuTooltip(kShortcutCtrl | 'O'));
    EXPECT_EQ(MenuTextMenuTooltip(menu.Handle(), 41, MF_BYCOMMAND), L"Open");
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 4);
    EXPECT_TRUE(GetMenuState(menu.Handle(), 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(menu.Handle(), 42, MF_BYCOMMAND) & MF_GRAYED);

    menu.EnableItem(42, true);
    menu.CheckItem(41, true);
    EXPECT_FALSE(GetMenuState(menu.Handle(), 42, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu.Handle(), 41, MF_BYCOMMAND) & MF_CHECKED);
    menu.CheckItem(41, false);
    EXPECT_FALSE(GetMenuState(menu.Handle(), 41, MF_BYCOMMAND) & MF_CHECKED);

    LMenu plain;
    EXPECT_TRUE(plain.AppendItem(40, L"Open"));
    EXPECT_EQ(MenuTextMenuTooltip(plain.Handle(), 40, MF_BYCOMMAND), L"Open");
}

TEST(LMenu, ItemWithBitmapsKeepsItsText)
{
    LMenu menu;
    HDC screen = GetDC(nullptr);
    HBITMAP on = CreateCompatibleBitmap(screen, 13, 13);
    HBITMAP off = CreateCompatibleBitmap(screen, 13, 13);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(menu.AppendItemWithBitmaps(50, L"Grid", on, off));
    EXPECT_EQ(MenuTextMenuTooltip(menu.Handle(), 50, MF_BYCOMMAND), L"Grid");
    DeleteObject(on);
    DeleteObject(off);
}

TEST(LMenu, SubmenuHangsInItsParent)
{
    HMENU sub;
    HMENU parentMenu;
    {
        LMenu parent;
        parentMenu = parent.Handle();
        {
            LMenu child;
            child.AppendItem(60, L"Inner");
            sub = child.Handle();
            ASSERT_TRUE(child.AttachAsSubmenu(parent, L"More"));
            EXPECT_EQ(GetSubMenu(parent.Handle(), 0), sub);
            EXPECT_EQ(MenuTextMenuTooltip(parent.Handle(), 0, MF_BYPOSITION), L"More");
            EXPECT_TRUE(child.AppendItem(61, L"Added later"));
        }
        if (IsRunningOnWine()) {
            // The parent took the menu over: it outlives the child holder.
            EXPECT_TRUE(IsMenu(sub));
            EXPECT_EQ(GetMenuItemCount(sub), 2);
        }
    }
    EXPECT_FALSE(IsMenu(parentMenu));
    EXPECT_FALSE(IsMenu(sub));
}

TEST(ItemTooltips, TooltipShowsTheShortcutOfItsCommand)
{
    Demo<> demo;
    HWND holder = nullptr;
    EXPECT_FALSE(demo.object.AddTooltip(holder, 999, L"None"));
    EXPECT_EQ(holder, nullptr);

    ASSERT_TRUE(demo.object.AddTooltip(holder, kCheck, L"Check it"));
    ASSERT_TRUE(holder);
    EXPECT_TRUE(GetWindowLongW(holder, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ((GetWindowLongW(holder, GWL_STYLE) & (TTS_NOPREFIX | TTS_ALWAYSTIP)),
              static_cast<LONG>(TTS_NOPREFIX | TTS_ALWAYSTIP));
    EXPECT_EQ(TipText(holder, demo.handle, demo.object.Item(kCheck)), L"Check it");

    HWND first = holder;
    ASSERT_TRUE(demo.object.CreateItemTooltip(holder, kEdit, L"Name"));
    EXPECT_EQ(holder, first); // one control for all items
    EXPECT_EQ(SendMessageW(holder, TTM_GETTOOLCOUNT, 0, 0), 2);
    demo.object.AddTooltipWithShortcut(holder, kEdit, L"Name", kTableMenuTooltip, 2);
    EXPECT_EQ(TipText(holder, demo.handle, demo.object.Item(kEdit)),
              L"Name (" + NameMenuTooltip(kShortcutCtrl | kShortcutShift | 'S') + L")");
    demo.object.AddTooltipWithShortcut(holder, kCheck, L"Plain", kTableMenuTooltip, 2);
    EXPECT_EQ(TipText(holder, demo.handle, demo.object.Item(kCheck)), L"Plain");
}

TEST(ItemTooltips, MenuItemRelabelledWithShortcut)
{
    Demo<> demo;
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 70, L"File");
    AppendMenuW(bar, MF_STRING, 71, L"Save");
    ASSERT_TRUE(SetMenu(demo.handle, bar));
    ASSERT_TRUE(demo.object.SetMenuItemWithShortcut(1, L"Save as", kShortcutCtrl | 'S'));
    EXPECT_EQ(MenuTextMenuTooltip(bar, 71, MF_BYCOMMAND), L"Save as\t" + NameMenuTooltip(kShortcutCtrl | 'S'));
    EXPECT_EQ(MenuTextMenuTooltip(bar, 70, MF_BYCOMMAND), L"File");
}

TEST(ChildControlsMore, FontListItemsTakeTheAskedHeight)
{
    for (int asked : {0, 30}) {
        Demo<> demo;
        HWND combo = demo.object.CreateFontComboBox(asked);
        ASSERT_TRUE(combo);
        EXPECT_EQ(GetDlgCtrlID(combo), 3007);
        EXPECT_TRUE(GetWindowLongW(combo, GWL_STYLE) & CBS_OWNERDRAWFIXED);
        EXPECT_TRUE(GetWindowLongW(combo, GWL_STYLE) & CBS_HASSTRINGS);
        const int expected = asked ? asked : demo.object.DialogUnitsToPixelsY(16);
        EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), expected) << asked;
    }
}

TEST(ChildControlsMore, ButtonBitmapIsFreedWithTheWindow)
{
    HBITMAP bitmap;
    {
        Demo<> demo;
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, 16, 16);
        ReleaseDC(nullptr, screen);
        EXPECT_FALSE(demo.object.SetItemBitmap(999, bitmap));
        ASSERT_TRUE(demo.object.SetItemBitmap(IDOK, bitmap));
        EXPECT_NE(GetObjectType(bitmap), 0u);
        EXPECT_FALSE(demo.object.SetItemBitmapResource(IDOK, 31999)); // no such resource
    }
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}
