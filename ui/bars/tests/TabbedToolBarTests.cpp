#include "testsupport/DialogFixture.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/bars/LTabbedToolBar.h"
#include "graphics/LGraphics.h"
#include "ui/bars/ToolBarMenus.h"
#include "ui/window/DialogTheme.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using uitest::Pump;

// Shows what the bar would put in a popup instead of running a menu loop.
struct RecordedPopup {
    std::vector<std::wstring> entries; // "-" for separators, "text=command" otherwise
    int x = 0, y = 0;
    bool rightAligned = false;
    std::wstring tooltip; // the bar's tooltip text while the popup shows
    // Per entry: the picture beside it as "width x height, centre pixel 0xAARRGGBB", empty for none.
    std::vector<std::wstring> pictures;
    bool checkOrPicture = false; // the check mark and the pictures share one column
};

std::wstring DescribeMenuPicture(HMENU menu, int position)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    DIBSECTION dib = {};
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info) || !info.hbmpItem ||
        GetObjectW(info.hbmpItem, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits)
        return L"";
    const int w = dib.dsBm.bmWidth, h = dib.dsBm.bmHeight;
    const uint32_t centre = static_cast<const uint32_t*>(dib.dsBm.bmBits)[(h / 2) * w + w / 2];
    wchar_t text[64];
    swprintf(text, 64, L"%dx%d 0x%08X", w, h, centre);
    return text;
}

class FakePopups : public ToolBarPopups {
public:
    std::vector<RecordedPopup> m_shown;
    const LTabbedToolBar* m_bar = nullptr;
    void Track(LWindow*, HMENU menu, int x, int y, bool rightAligned) override
    {
        RecordedPopup popup{{}, x, y, rightAligned, m_bar ? m_bar->TooltipText() : L""};
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[260] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 260, MF_BYPOSITION);
            const UINT id = GetMenuItemID(menu, i);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR)
                popup.entries.push_back(L"-");
            else
                popup.entries.push_back(std::wstring(text) + L"=" + std::to_wstring(static_cast<int>(id)) +
                                        ((state & MF_CHECKED) ? L" checked" : L"") +
                                        ((state & MF_GRAYED) ? L" greyed" : L""));
            popup.pictures.push_back(DescribeMenuPicture(menu, i));
        }
        MENUINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIM_STYLE;
        popup.checkOrPicture = GetMenuInfo(menu, &info) && (info.dwStyle & MNS_CHECKORBMP);
        m_shown.push_back(popup);
    }
};

// Text widths from a table (6 pixels a character otherwise), a clock that moves 50 ms a reading and
// the Alt key.
class TestBarTabbedToolBar : public LTabbedToolBar {
public:
    std::map<std::wstring, int> m_widths;
    // One clock for every bar: the last press time is shared by the bars of the process.
    static inline DWORD now = 1000;
    bool m_altDown = false;
    bool m_emphasis = false;

protected:
    int TextWidth(const wchar_t* text) override
    {
        auto found = m_widths.find(text ? text : L"");
        return found != m_widths.end() ? found->second : static_cast<int>(wcslen(text ? text : L"")) * 6;
    }
    DWORD TickCount() const override { return now += 50; }
    bool IsAltDown() const override { return m_altDown; }
    bool IsFirstRunEmphasis() const override { return m_emphasis; }

public:
    void SetModernColours(bool modern) { UseModernColours(modern); }
};

// A main window whose caption toolbar takes room at the top of its client area.
class CaptionedDialog : public uitest::RecordingDialog {
public:
    int m_captionOffset = 0;
    int GetCaptionOffset() const override { return m_captionOffset; }
};

// The main window stand-in: a demo dialog with a menu bar holding "&File" and "&Help", and the bar.
struct BarDemo {
    uitest::Demo<CaptionedDialog> demo;
    HMENU menu = CreateMenu();
    HMENU helpMenu = CreatePopupMenu();
    FakePopups popups;
    TestBarTabbedToolBar bar;

    explicit BarDemo(const ToolBarTabDecl* tabs = nullptr, int width = 600)
    {
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 40001, L"&Open");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        AppendMenuW(helpMenu, MF_STRING, 40002, L"&About");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(helpMenu), L"&Help");
        SetMenu(demo.handle, menu);
        bar.SetPopups(&popups);
        bar.Create(nullptr, &demo.object, tabs);
        int y = 0;
        bar.PlaceInWindow(y, width);
        demo.object.Reset();
    }
    ~BarDemo()
    {
        if (!GetMenu(demo.handle))
            DestroyMenu(menu);
    }
    LRESULT Send(UINT message, int x, int y, WPARAM keys = 0)
    {
        return SendMessageW(bar.Handle(), message, keys, MAKELPARAM(x, y));
    }
    // Presses and releases the left button at the point.
    void Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
    }
    std::vector<WPARAM>& Commands() { return demo.object.commands; }
};

// Item centres of the current row.
POINT Centre(const ToolBarItem& item)
{
    return {item.x + item.width / 2, item.y + item.height / 2};
}

// A small declaration table for the layout and mouse tests.
const ToolBarItemDecl kRow[] = {
        {3001, 0, L"One", L"First", kDeclToggle | kDeclRadio, 0},
        {3002, 0, L"Two", L"Second", kDeclToggle | kDeclRadio, 0},
        {3003, 0, L"Three", L"Third", kDeclToggle, 0},
        {0, 0, nullptr, nullptr, kDeclSeparator, 0},
        {3004, 0, L"Four", L"Fourth", kDeclSplit, 0},
        {3005, 0, L"Five", L"Fifth", kDeclDropDown, 0},
        {3006, 0, L"Six", L"Sixth", 0, 0},
};
const ToolBarItemDecl kSecond[] = {
        {3101, 0, L"Alpha", nullptr, 0, 0},
};
const ToolBarTabDecl kTabsTabbedToolBar[] = {
        {7201, L"First", kRow, 7},
        {7202, L"Second", kSecond, 1},
        {0, nullptr, nullptr, 0},
};

} // namespace

TEST(TabbedToolBar, BuildsTheDeclaredTabsAndRemovesTheMenuBar)
{
    BarDemo d;
    ASSERT_EQ(d.bar.TabCount(), 8);
    const int commands[] = {0, 7101, 7103, 7102, 7104, 7105, 7106, 7107};
    const wchar_t* labels[] = {L"Menu", L"Home", L"Drawing", L"Select", L"Banner", L"Edit", L"Effects", L"Help"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(d.bar.Tab(i).command, commands[i]);
        EXPECT_STREQ(d.bar.Tab(i).label, labels[i]);
    }
    EXPECT_STREQ(d.bar.Tab(0).tooltip, L"Show full menu (Alt)");
    EXPECT_TRUE(d.bar.Tab(0).items.empty());
    EXPECT_EQ(d.bar.CurrentTab(), 1);
    for (int i = 1; i < 8; ++i) {
        const std::vector<ToolBarItem>& items = d.bar.Tab(i).items;
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[items.size() - 2].kind, kItemRightAlign);
        EXPECT_TRUE(items.back().chevron && items.back().hidden);
        EXPECT_STREQ(items.back().tooltip, L"Show the hidden options");
    }
    // The drawing tab's "Custom Shapes" is a toggle drop-down; its separator carries 2274.
    int tab = 0, index = 0;
    ASSERT_TRUE(d.bar.FindItemById(tab, 2242, index));
    EXPECT_EQ(tab, 2);
    EXPECT_EQ(d.bar.Tab(tab).items[index].kind, kItemToggle | kItemDropDown);
    EXPECT_EQ(d.bar.Tab(tab).items[index - 1].kind, kItemSeparator);
    EXPECT_EQ(d.bar.Tab(tab).items[index - 1].command, 2274);

    // The posted command removes the window's menu bar; the bar keeps the menu.
    ASSERT_EQ(GetMenu(d.demo.handle), d.menu);
    Pump();
    EXPECT_EQ(GetMenu(d.demo.handle), nullptr);
    EXPECT_EQ(d.bar.GetMenu(), d.menu);
    // The bar sits at the top with the tab row and the item row.
    RECT place;
    GetWindowRect(d.bar.Handle(), &place);
    EXPECT_EQ(place.bottom - place.top, d.bar.TabRowHeight() + d.bar.ItemRowHeight());
    EXPECT_EQ(d.bar.TabRowHeight(), d.demo.object.DialogUnitsToPixelsY(16));
}

TEST(TabbedToolBar, ConvertsDeclarations)
{
    struct Case {
        uint16_t command;
        uint8_t flags;
        uint32_t kind;
    } cases[] = {
            {kRightAlignCommand, kDeclSeparator, kItemRightAlign},
            {10, kDeclSeparator | kDeclToggle, kItemSeparator},
            {10, 0, kItemButton},
            {10, kDeclToggle, kItemToggle},
            {10, kDeclToggle | kDeclRadio, kItemToggle | kItemRadio},
            {10, kDeclRadio, kItemButton},
            {10, kDeclSplit | kDeclToggle, kItemSplit | kItemToggle},
            {10, kDeclDropDown, kItemDropDown},
    };
    for (const Case& c : cases) {
        ToolBarItem item;
        item.shortcutKey = 'S';
        LTabbedToolBar::ConvertDecl({c.command, -5, L"Label", L"Tip", c.flags, 0}, item);
        EXPECT_EQ(item.kind, c.kind) << c.command << " " << int(c.flags);
        EXPECT_EQ(item.shortcutKey, 0);
        EXPECT_EQ(item.icon, -5);
    }
}

TEST(TabbedToolBar, AltReleaseOpensTheFullMenuOnlyWhenIdle)
{
    BarDemo d;
    Pump();
    // A lone Alt release opens the window's menu under the "Menu" tab.
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    ASSERT_EQ(d.popups.m_shown.size(), 1u);
    const std::vector<std::wstring> entries = {L"&File=-1", L"&Help=-1"};
    EXPECT_EQ(d.popups.m_shown[0].entries, entries);
    EXPECT_EQ(d.popups.m_shown[0].x, d.bar.Tab(0).x);
    EXPECT_EQ(d.popups.m_shown[0].y, d.bar.TabRowHeight() - 1);
    EXPECT_FALSE(d.popups.m_shown[0].rightAligned);
    // The shared submenus survive the popup.
    EXPECT_TRUE(IsMenu(d.helpMenu));
    EXPECT_EQ(GetMenuItemCount(d.menu), 2);

    // Other keys pass through.
    EXPECT_FALSE(d.bar.HandleKeyMessage(WM_KEYDOWN, 'A'));
    EXPECT_FALSE(d.bar.HandleKeyMessage(WM_SYSKEYDOWN, VK_MENU));
    EXPECT_FALSE(d.bar.HandleKeyMessage(WM_KEYUP, VK_MENU));

    // State 1 swallows every Alt release and stays.
    d.bar.SetAltGesture(true);
    EXPECT_EQ(d.bar.AltMenuState(), 1);
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(d.bar.AltMenuState(), 1);
    EXPECT_EQ(d.popups.m_shown.size(), 1u);

    // State 2 (the gesture ended with Alt held) swallows one release, then the menu opens again.
    d.bar.m_altDown = true;
    d.bar.SetAltGesture(false);
    EXPECT_EQ(d.bar.AltMenuState(), 2);
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(d.bar.AltMenuState(), 0);
    EXPECT_EQ(d.popups.m_shown.size(), 1u);
    d.bar.m_altDown = false;
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(d.popups.m_shown.size(), 2u);

    // A menu closed while Alt is held: the following release does not reopen it.
    d.bar.m_altDown = true;
    class ClosingPopups : public ToolBarPopups {
    public:
        HWND m_owner = nullptr;
        void Track(LWindow* parent, HMENU, int, int, bool) override
        {
            SendMessageW(parent->Handle(), WM_EXITMENULOOP, TRUE, 0);
        }
    } closing;
    d.bar.SetPopups(&closing);
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    EXPECT_FALSE(d.bar.AltReleased());
    d.bar.SetPopups(&d.popups);
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(d.popups.m_shown.size(), 2u);
    EXPECT_TRUE(d.bar.AltReleased());
    // The exit handler is gone with the popup.
    d.bar.m_altDown = true;
    SendMessageW(d.demo.handle, WM_EXITMENULOOP, TRUE, 0);
    EXPECT_TRUE(d.bar.AltReleased());

    // While the bar holds the mouse, every key is consumed.
    SetCapture(d.bar.Handle());
    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_KEYDOWN, 'A'));
    ReleaseCapture();
}

TEST(TabbedToolBar, FullMenuShowsTheTextsOfAnOwnerDrawnMenuBar)
{
    BarDemo d;
    Pump();
    // The dark menu bar draws these items itself from the texts in their data; they have no string.
    static const wchar_t kEdit[] = L"&Edit";
    static const wchar_t kBeta[] = L"Beta";
    HMENU edit = CreatePopupMenu();
    AppendMenuW(edit, MF_STRING, 40003, L"&Undo");
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA;
    item.fType = MFT_OWNERDRAW;
    item.hSubMenu = edit;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(kEdit);
    ASSERT_TRUE(InsertMenuItemW(d.menu, 1, TRUE, &item));
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
    item.fType = MFT_OWNERDRAW | MFT_RIGHTJUSTIFY;
    item.wID = 9011;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(kBeta);
    ASSERT_TRUE(InsertMenuItemW(d.menu, 3, TRUE, &item));

    EXPECT_TRUE(d.bar.HandleKeyMessage(WM_SYSKEYUP, VK_MENU));
    ASSERT_EQ(d.popups.m_shown.size(), 1u);
    // Every entry shows its label, without the "Beta" marker of the bar.
    const std::vector<std::wstring> entries = {L"&File=-1", L"&Edit=-1", L"&Help=-1"};
    EXPECT_EQ(d.popups.m_shown[0].entries, entries);
    // The bar keeps its items and the submenus it shares with the popup.
    EXPECT_EQ(GetMenuItemCount(d.menu), 4);
    EXPECT_TRUE(IsMenu(edit));
    EXPECT_EQ(GetSubMenu(d.menu, 1), edit);
}

TEST(TabbedToolBar, CheckStatesOfTogglesAndRadios)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.SetCommandChecked(3001, true);
    EXPECT_TRUE(bar.IsCommandChecked(3001));
    // Unchecking a radio item leaves it checked; checking the other clears the first.
    bar.SetCommandChecked(3001, false);
    EXPECT_TRUE(bar.IsCommandChecked(3001));
    bar.SetCommandChecked(3002, true);
    EXPECT_TRUE(bar.IsCommandChecked(3002));
    EXPECT_FALSE(bar.IsCommandChecked(3001));
    // A plain toggle follows both ways; a plain button never checks.
    bar.SetCommandChecked(3003, true);
    EXPECT_TRUE(bar.IsCommandChecked(3003));
    bar.SetCommandChecked(3003, false);
    EXPECT_FALSE(bar.IsCommandChecked(3003));
    bar.SetCommandChecked(3006, true);
    EXPECT_FALSE(bar.IsCommandChecked(3006));
    EXPECT_FALSE(bar.IsCommandChecked(9999));

    // A command that stands first as a plain button and later as a toggle changes nothing.
    bar.InsertItem(2, {3003, 0, L"Again", nullptr, 0, 0}, 3101, false, 0);
    std::swap(bar.Tab(1).items, bar.Tab(2).items); // the plain one comes first now
    bar.SetCommandChecked(3003, true);
    int tab = 0, index = 0;
    ASSERT_TRUE(bar.FindItemById(tab, 3003, index));
    ++tab;
    ASSERT_TRUE(bar.FindItemById(tab, 3003, index));
    EXPECT_FALSE(bar.Tab(tab).items[index].checked);
}

TEST(TabbedToolBar, CommandStatesReachEveryOccurrence)
{
    BarDemo d;
    LTabbedToolBar& bar = d.bar;
    // "Cut" stands in "Home" and "Select".
    bar.SetCommandDisabled(2031, true);
    EXPECT_FALSE(bar.IsCommandEnabled(2031));
    int tab = 0, index = 0, seen = 0;
    for (; bar.FindItemById(tab, 2031, index); ++tab, ++seen)
        EXPECT_TRUE(bar.Tab(tab).items[index].disabled);
    EXPECT_EQ(seen, 2);
    bar.SetCommandDisabled(2031, false);
    EXPECT_TRUE(bar.IsCommandEnabled(2031));
    EXPECT_FALSE(bar.IsCommandEnabled(9999));

    bar.HideCommand(2032);
    ToolBarItem* copy = bar.FindItemPreferVisible(2032);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->hidden);
    EXPECT_EQ(bar.FindItemPreferVisible(9999), nullptr);

    const std::wstring longText(300, L'x');
    bar.SetCommandLabel(2034, longText.c_str());
    EXPECT_EQ(wcslen(bar.FindItemPreferVisible(2034)->label), 259u);

    const LShortcut shortcuts[] = {{kShortcutCtrl | 'X', 2031}, {kShortcutCtrl | 'V', 2034}};
    bar.SetShortcutKeys(shortcuts, 2);
    EXPECT_STREQ(bar.FindItemPreferVisible(2031)->shortcutText, L"Ctrl+X");
    bar.SetAlternateCommand(2005, 2300);
    EXPECT_EQ(bar.FindItemPreferVisible(2005)->alternateCommand, 2300);
    bar.SetPenTooltip(L"Pen tip");
    EXPECT_STREQ(bar.FindItemPreferVisible(2212)->tooltip, L"Pen tip");
    bar.SetCommandIcon(2001, 77);
    EXPECT_EQ(bar.FindItemPreferVisible(2001)->icon, 77);

    // Insertion before and after an anchor; an unknown anchor leaves the row alone.
    std::vector<ToolBarItem>& drawing = bar.Tab(2).items;
    const size_t before = drawing.size();
    bar.InsertItem(2, {2400, 0, L"Before", nullptr, 0, 0}, 2274, false, kShortcutCtrl | 'B');
    bar.InsertItem(2, {2401, 0, L"After", nullptr, 0, 0}, 2274, true, 0);
    bar.InsertItem(2, {2402, 0, L"Lost", nullptr, 0, 0}, 4444, true, 0);
    ASSERT_EQ(drawing.size(), before + 2);
    EXPECT_EQ(drawing[6].command, 2400);
    EXPECT_STREQ(drawing[6].shortcutText, L"Ctrl+B");
    EXPECT_EQ(drawing[7].command, 2274);
    EXPECT_EQ(drawing[8].command, 2401);

    // The editor's handle answers nothing without a bar.
    LToolbarCommandTarget empty;
    empty.HideCommand(1);
    empty.SetCommandChecked(1, true);
    EXPECT_FALSE(empty.IsCommandEnabled(1));
    EXPECT_EQ(empty.GetMenu(), nullptr);
    EXPECT_EQ(empty.GetCurrentTab(), 0);
    int x, y, w, h;
    EXPECT_FALSE(empty.GetItemAnchor(1, x, y, w, h));
}

TEST(TabbedToolBar, UniformButtonWidthAndSeparatorRule)
{
    const ToolBarItemDecl row[] = {
            {0, 0, nullptr, nullptr, kDeclSeparator, 0}, {4001, 0, L"Forty", nullptr, 0, 0},
            {0, 0, nullptr, nullptr, kDeclSeparator, 0}, {0, 0, nullptr, nullptr, kDeclSeparator, 0},
            {4002, 0, L"Sixty", nullptr, 0, 0},          {0, 0, nullptr, nullptr, kDeclSeparator, 0},
    };
    const ToolBarTabDecl tabs[] = {{7300, L"Row", row, 6}, {0, nullptr, nullptr, 0}};
    BarDemo d(tabs);
    d.bar.m_widths = {{L"Forty", 40}, {L"Sixty", 60}};
    d.bar.LayoutRow(1);
    const std::vector<ToolBarItem>& items = d.bar.Tab(1).items;
    EXPECT_EQ(items[1].width, 74);
    EXPECT_EQ(items[4].width, 74);
    // Only the separator between the two buttons that is nearest the second one shows.
    const bool hidden[] = {true, false, true, false, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(items[i].hidden, hidden[i]) << i;
    EXPECT_FALSE(items[6].hidden); // the marker
    EXPECT_EQ(items[4].x, items[1].x + 74 + d.demo.object.DialogUnitsToPixelsX(5));

    d.bar.m_widths = {{L"Forty", 40}, {L"Sixty", 50}};
    d.bar.LayoutRow(1);
    EXPECT_EQ(items[1].width, 64);
    EXPECT_EQ(items[4].width, 64);
}

TEST(TabbedToolBar, NarrowWindowMovesButtonsIntoTheOverflowMenu)
{
    const ToolBarItemDecl row[] = {
            {5001, 0, L"A", nullptr, 0, 0},
            {5002, 0, L"B", nullptr, 0, 0},
            {5003, 0, L"C", nullptr, kDeclSplit, 0},
            {5004, 0, L"D", nullptr, 0, 0},
            {0, 0, nullptr, nullptr, kDeclSeparator, 0},
            {5005, 0, L"E", nullptr, kDeclToggle, 0},
    };
    const ToolBarTabDecl tabs[] = {{7300, L"Row", row, 6}, {0, nullptr, nullptr, 0}};
    BarDemo d(tabs);
    LTabbedToolBar& bar = d.bar;
    std::vector<ToolBarItem>& items = bar.Tab(1).items;
    ToolBarItem& chevron = items.back();
    bar.LayoutRow(1);
    const int leftEnd = items[6].x; // the marker's x: the end of the left group
    const int chevronWidth = d.demo.object.DialogUnitsToPixelsX(11);

    int previous = 7;
    for (int width = leftEnd + chevronWidth + 40; width > 40; width -= 7) {
        bar.width = width;
        bar.LayoutRow(1);
        int drawn = 0;
        while (drawn < 6 && items[drawn].drawn)
            ++drawn;
        for (int i = drawn; i < 6; ++i)
            EXPECT_FALSE(items[i].drawn) << width << " " << i; // a run from the right
        EXPECT_LE(drawn, previous);
        previous = drawn;
        const bool overflow = leftEnd >= width - 1 - chevronWidth;
        EXPECT_EQ(chevron.hidden, !overflow) << width;
        if (overflow) {
            EXPECT_EQ(chevron.x, width - 1 - chevronWidth);
            EXPECT_TRUE(chevron.drawn);
            for (int i = 0; i < 6; ++i) {
                if (!items[i].hidden) {
                    EXPECT_EQ(items[i].drawn, items[i].x + items[i].width < chevron.x) << width << " " << i;
                }
            }
        } else {
            EXPECT_EQ(drawn, 6);
        }
    }
    EXPECT_EQ(previous, 0);

    // The overflow menu lists what did not fit, the split button with its alternate command.
    bar.width = items[2].x + items[2].width / 2 + chevronWidth;
    bar.SetAlternateCommand(5003, 5103);
    bar.SetCommandChecked(5005, true);
    bar.LayoutRow(1);
    ASSERT_FALSE(chevron.hidden);
    ASSERT_FALSE(items[2].drawn);
    const POINT at = Centre(chevron);
    d.Send(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    d.Send(WM_LBUTTONUP, at.x, at.y);
    ASSERT_EQ(d.popups.m_shown.size(), 1u);
    const std::vector<std::wstring> entries = {L"C...=5103", L"D=5004", L"-", L"E=5005 checked"};
    EXPECT_EQ(d.popups.m_shown[0].entries, entries);
    EXPECT_EQ(d.popups.m_shown[0].x, bar.width);
    EXPECT_EQ(d.popups.m_shown[0].y, bar.TabRowHeight() + bar.ItemRowHeight());
    EXPECT_TRUE(d.popups.m_shown[0].rightAligned);
}

// Entries of the overflow menu show their buttons' pictures at the menu's row size, as the bar's other
// drop-down menus do; a button without a picture gets none and an unavailable one is greyed with its
// greyed picture.
TEST(TabbedToolBar, OverflowMenuEntriesShowTheirButtonsPictures)
{
    const ToolBarItemDecl row[] = {
            {5011, 0, L"First", nullptr, 0, 0},
            {5012, 9101, L"Blue", nullptr, 0, 0},
            {5013, -9102, L"Red", nullptr, kDeclSplit, 0},
            {5014, 0, L"Plain", nullptr, 0, 0},
            {5015, 9101, L"Off", nullptr, 0, 0},
    };
    const ToolBarTabDecl tabs[] = {{7310, L"Row", row, 5}, {0, nullptr, nullptr, 0}};
    BarDemo d(tabs);
    std::vector<ToolBarItem>& items = d.bar.Tab(1).items;
    d.bar.SetAlternateCommand(5013, 5113);
    d.bar.SetCommandDisabled(5015, true);
    d.bar.LayoutRow(1);
    d.bar.width = items[1].x + items[1].width / 2 + d.demo.object.DialogUnitsToPixelsX(11);
    d.bar.LayoutRow(1);
    const ToolBarItem& chevron = items.back();
    ASSERT_FALSE(chevron.hidden);
    ASSERT_TRUE(items[0].drawn);
    ASSERT_FALSE(items[1].drawn);
    d.Click(Centre(chevron).x, Centre(chevron).y);
    ASSERT_EQ(d.popups.m_shown.size(), 1u);
    const RecordedPopup& popup = d.popups.m_shown[0];
    const std::vector<std::wstring> entries = {L"Blue=5012", L"Red...=5113", L"Plain=5014", L"Off=5015 greyed"};
    ASSERT_EQ(popup.entries, entries);
    // The pictures have a column of their own: sharing the check marks' column, a picture wider than a
    // check mark covers the start of its entry's text.
    EXPECT_FALSE(popup.checkOrPicture);
    const int side = std::max(16, GetSystemMetrics(SM_CYMENU) - 3);
    const struct {
        int entry;
        bool picture;
        uint32_t colour; // the centre pixel's colour without its alpha
    } rows[] = {{0, true, 0x0000FF}, {1, true, 0xFF0000}, {2, false, 0}, {3, true, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entry);
        const std::wstring& picture = popup.pictures[static_cast<size_t>(r.entry)];
        ASSERT_EQ(!picture.empty(), r.picture) << picture;
        if (!r.picture)
            continue;
        unsigned w = 0, h = 0, pixel = 0;
        ASSERT_EQ(swscanf(picture.c_str(), L"%ux%u 0x%X", &w, &h, &pixel), 3) << picture;
        EXPECT_EQ(static_cast<int>(h), side);
        EXPECT_GT(w, 0u);
        EXPECT_EQ(pixel >> 24, 0xFFu) << picture; // opaque: menus that copy pictures show no black
        if (r.colour)
            EXPECT_EQ(pixel & 0xFFFFFF, r.colour) << picture;
        else
            EXPECT_EQ((pixel >> 16) & 0xFF, pixel & 0xFF) << picture; // greyed: red equals blue
    }
}

TEST(TabbedToolBar, TabsThatDoNotFitShrinkFromTheLast)
{
    BarDemo d;
    TestBarTabbedToolBar& bar = d.bar;
    for (int i = 1; i < bar.TabCount(); ++i)
        bar.m_widths[bar.Tab(i).label] = 20;
    bar.width = 3000;
    bar.FitTabs();
    std::vector<int> natural;
    for (int i = 0; i < bar.TabCount(); ++i)
        natural.push_back(bar.Tab(i).width);

    // A little too narrow: only the last tab gives up room.
    int firstShrink = 3000;
    for (; firstShrink > 0; --firstShrink) {
        bar.width = firstShrink;
        bar.FitTabs();
        if (bar.Tab(7).shrink > 0)
            break;
    }
    EXPECT_EQ(bar.Tab(7).shrink, 1);
    bar.width = firstShrink - 9;
    bar.FitTabs();
    EXPECT_EQ(bar.Tab(7).shrink, 10);
    EXPECT_EQ(bar.Tab(6).shrink, 0);
    EXPECT_EQ(bar.Tab(7).width, natural[7] - 10);

    // Far too narrow: every labelled tab keeps its label width + 8; "Menu" keeps its width.
    bar.width = 50;
    bar.FitTabs();
    for (int i = 1; i < bar.TabCount(); ++i)
        EXPECT_EQ(bar.Tab(i).width, 28) << i;
    EXPECT_EQ(bar.Tab(0).width, natural[0]);
    // Tabs follow one another with the gap.
    for (int i = 1; i < bar.TabCount(); ++i)
        EXPECT_EQ(bar.Tab(i).x, bar.Tab(i - 1).x + bar.Tab(i - 1).width + bar.TabGap());
}

TEST(TabbedToolBar, MouseFiresCommandsOnRelease)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.width = 1000;
    bar.LayoutRow(1);
    std::vector<ToolBarItem>& items = bar.Tab(1).items;

    // A radio click checks it and clears the other; the command is posted, not sent.
    bar.SetCommandChecked(3002, true);
    POINT at = Centre(items[0]);
    d.Send(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    EXPECT_TRUE(items[0].pressed);
    EXPECT_EQ(GetCapture(), bar.Handle());
    d.Send(WM_LBUTTONUP, at.x, at.y);
    EXPECT_TRUE(d.Commands().empty());
    Pump();
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{3001});
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    EXPECT_FALSE(items[0].pressed);
    EXPECT_NE(GetCapture(), bar.Handle());

    // A toggle flips; a disabled button still posts its command.
    d.Commands().clear();
    bar.SetCommandDisabled(3003, true);
    at = Centre(items[2]);
    d.Click(at.x, at.y);
    d.Click(at.x, at.y);
    Pump();
    EXPECT_EQ(d.Commands(), (std::vector<WPARAM>{3003, 3003}));
    EXPECT_FALSE(items[2].checked);

    // Moving off the pressed button and releasing elsewhere fires nothing.
    d.Commands().clear();
    at = Centre(items[6]);
    d.Send(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    d.Send(WM_MOUSEMOVE, at.x, 2, MK_LBUTTON);
    EXPECT_FALSE(items[6].pressed);
    d.Send(WM_LBUTTONUP, at.x, 2);
    Pump();
    EXPECT_TRUE(d.Commands().empty());

    // A split button's arrow sends the alternate command at once; its main part fires on release.
    bar.SetAlternateCommand(3004, 3104);
    const ToolBarItem& split = items[4];
    const int arrowX = split.x + split.width - 5;
    d.Send(WM_LBUTTONDOWN, arrowX, Centre(split).y, MK_LBUTTON);
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{3104});
    d.Send(WM_LBUTTONUP, arrowX, Centre(split).y);
    Pump();
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{3104});
    d.Click(split.x + 4, Centre(split).y);
    Pump();
    EXPECT_EQ(d.Commands(), (std::vector<WPARAM>{3104, 3004}));
    // A drop-down button sends its own command on the press.
    d.Commands().clear();
    at = Centre(items[5]);
    d.Send(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{3005});
    d.Send(WM_LBUTTONUP, at.x, at.y);
    Pump();
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{3005});
}

TEST(TabbedToolBar, TheTooltipHasRoomForItsWholeText)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.width = 1000;
    bar.FitTabs();
    HWND tip = bar.TooltipWindow();
    ASSERT_NE(tip, nullptr);
    RECT margin = {};
    SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    EXPECT_EQ(margin.left, kBarTooltipMargin);
    EXPECT_EQ(margin.right, kBarTooltipMargin);

    d.Send(WM_MOUSEMOVE, bar.Tab(0).x + 3, bar.TabRowHeight() - 3);
    EXPECT_STREQ(bar.TooltipText(), L"Show full menu (Alt)");
}

TEST(TabbedToolBar, TabsSelectOnReleaseWithinTheirMargin)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.width = 1000;
    bar.FitTabs();
    const ToolBarTab& second = bar.Tab(2);
    const int y = bar.TabRowHeight() - 3;
    const int margin = d.demo.object.CharWidthsToPixels(1.0f);
    // Released beyond CW 1.0 right of the tab: nothing.
    d.Send(WM_LBUTTONDOWN, second.x + 5, y, MK_LBUTTON);
    EXPECT_EQ(bar.PressedTab(), 2);
    d.Send(WM_LBUTTONUP, second.x + second.width + margin + 1, y);
    EXPECT_EQ(bar.CurrentTab(), 1);
    EXPECT_TRUE(d.Commands().empty());
    EXPECT_EQ(bar.PressedTab(), -1);
    // Within the margin: selected, and the tab's command is sent.
    d.Send(WM_LBUTTONDOWN, second.x + 5, y, MK_LBUTTON);
    d.Send(WM_LBUTTONUP, second.x + second.width + margin, y);
    EXPECT_EQ(bar.CurrentTab(), 2);
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{7202});
    // The "Menu" tab opens the full menu and never becomes current.
    const ToolBarTab& menu = bar.Tab(0);
    d.Click(menu.x + 3, y);
    EXPECT_EQ(bar.CurrentTab(), 2);
    EXPECT_EQ(d.popups.m_shown.size(), 1u);
    // Hovering a tab makes it hot and shows its tooltip.
    d.Send(WM_MOUSEMOVE, menu.x + 3, y);
    EXPECT_EQ(bar.HotTab(), 0);
    EXPECT_STREQ(bar.TooltipText(), L"Show full menu (Alt)");
    // Out-of-range selections are ignored.
    bar.SelectTab(99);
    bar.SelectTab(-1);
    EXPECT_EQ(bar.CurrentTab(), 2);
}

TEST(TabbedToolBar, ItemTooltipsShowShortcuts)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.width = 1000;
    bar.LayoutRow(1);
    const LShortcut shortcuts[] = {{kShortcutCtrl | 'S', 3006}};
    bar.SetShortcutKeys(shortcuts, 1);
    std::vector<ToolBarItem>& items = bar.Tab(1).items;
    POINT at = Centre(items[6]);
    d.Send(WM_MOUSEMOVE, at.x, at.y);
    EXPECT_STREQ(bar.TooltipText(), L"Sixth (Ctrl+S)");
    EXPECT_TRUE(items[6].hot);
    // The tooltip control carries the text for the bar's window.
    wchar_t text[260] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = d.demo.handle;
    tool.uId = reinterpret_cast<UINT_PTR>(bar.Handle());
    tool.lpszText = text;
    SendMessageW(bar.TooltipWindow(), TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Sixth (Ctrl+S)");
    at = Centre(items[1]);
    d.Send(WM_MOUSEMOVE, at.x, at.y);
    EXPECT_STREQ(bar.TooltipText(), L"Second");
    EXPECT_FALSE(items[6].hot);
    d.Send(WM_MOUSEMOVE, 5, bar.TabRowHeight() + bar.ItemRowHeight() + 50);
    EXPECT_STREQ(bar.TooltipText(), L"");
}

TEST(TabbedToolBar, ColourSetsFollowTheWindowsVersion)
{
    struct Case {
        uint32_t major, minor;
        COLORREF band, outline;
    } cases[] = {
            {6, 1, RGB(48, 48, 48), RGB(92, 92, 92)},
            {10, 0, RGB(32, 32, 32), RGB(160, 160, 160)},
    };
    static uint32_t major, minor;
    const OsVersionSource fake = {
            [](OSVERSIONINFOEXW& info) {
                info = {};
                info.dwMajorVersion = major;
                info.dwMinorVersion = minor;
                return true;
            },
            [](uint32_t ma, uint32_t mi, uint16_t, uint16_t) { return major != ma ? major > ma : minor >= mi; },
            [](const wchar_t*, wchar_t*, uint32_t) { return false; },
            [] { return false; },
    };
    for (const Case& c : cases) {
        major = c.major;
        minor = c.minor;
        SetOsVersionSourceForTesting(&fake);
        BarDemo d;
        SetOsVersionSourceForTesting(nullptr);
        EXPECT_EQ(d.bar.BandColour(), c.band);
        EXPECT_EQ(d.bar.OutlineColour(), c.outline);
        // The shown window paints both looks.
        ShowWindow(d.demo.handle, SW_SHOWNOACTIVATE);
        UpdateWindow(d.bar.Handle());
        Pump();
        EXPECT_TRUE(d.bar.Tab(1).items[0].drawn);
    }
}

namespace {

class FakeServices : public ToolBarServices {
public:
    bool m_beta = true;
    std::vector<std::wstring> m_entries; // "command label|category"
    bool IsNewBetaRelease() override { return m_beta; }
    void AddFeatureSearchEntries(void*, const ToolBarSearchEntry* list, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_entries.push_back(std::to_wstring(list[i].command) + L" " + list[i].label + L"|" + list[i].category +
                                L"|" + std::to_wstring(list[i].value));
    }
};

} // namespace

TEST(TabbedToolBar, RightHandButtonsAndBetaNotice)
{
    FakeServices services;
    uitest::Demo<> demo;
    HMENU menu = CreateMenu();
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, 40002, L"&About");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    SetMenu(demo.handle, menu);
    FakePopups popups;
    TestBarTabbedToolBar bar;
    bar.SetServices(&services);
    bar.SetPopups(&popups);
    ASSERT_TRUE(bar.Create(nullptr, &demo.object, kTabsTabbedToolBar));
    int y = 0;
    bar.PlaceInWindow(y, 600);
    ShowWindow(demo.handle, SW_SHOWNOACTIVATE);
    UpdateWindow(bar.Handle());
    Pump();
    demo.object.Reset();

    const int size = demo.object.CharHeightsToPixels(1.25f);
    const int middle = bar.TabRowHeight() / 2;
    EXPECT_EQ(bar.HelpMenuButtonX(), bar.HelpButtonX() + demo.object.CharWidthsToPixels(0.5f) + size);
    ASSERT_TRUE(bar.IsBetaNoticeShown());
    const RECT beta = bar.BetaNoticeRect();
    EXPECT_LT(beta.right, bar.HelpButtonX());

    struct Hover {
        int x;
        const wchar_t* tooltip;
    } hovers[] = {
            {bar.HelpButtonX() + 2, L"Show the program help pages (F1)"},
            {bar.HelpMenuButtonX() + 2, L"Show the help menu"},
            {(beta.left + beta.right) / 2,
             L"This is a new beta release of Quorvel. Click to find out more or report problems."},
    };
    for (const Hover& h : hovers) {
        SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(h.x, middle));
        EXPECT_STREQ(bar.TooltipText(), h.tooltip);
    }

    // The help button runs the window's help on release over it.
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.HelpButtonX() + 2, middle));
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(bar.HelpButtonX() + 2, middle));
    EXPECT_EQ(demo.object.helpCount, 1);
    // The help-menu button opens the "&Help" submenu right-aligned under the tab row, its tooltip
    // hidden so that it does not cover the menu.
    popups.m_bar = &bar;
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(bar.HelpMenuButtonX() + 2, middle));
    EXPECT_STREQ(bar.TooltipText(), L"Show the help menu");
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.HelpMenuButtonX() + 2, middle));
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(bar.HelpMenuButtonX() + 2, middle));
    ASSERT_EQ(popups.m_shown.size(), 1u);
    EXPECT_EQ(popups.m_shown[0].entries, std::vector<std::wstring>{L"&About=40002"});
    EXPECT_EQ(popups.m_shown[0].x, bar.width);
    EXPECT_EQ(popups.m_shown[0].y, bar.TabRowHeight());
    EXPECT_TRUE(popups.m_shown[0].rightAligned);
    EXPECT_EQ(popups.m_shown[0].tooltip, L"");
    // The beta notice posts its command on the press.
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((beta.left + beta.right) / 2, middle));
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM((beta.left + beta.right) / 2, middle));
    Pump();
    EXPECT_EQ(demo.object.commands, std::vector<WPARAM>{kBetaNoticeCommand});

    // Feature-search entries: every shown item with its tab's category.
    bar.HideCommand(3002);
    bar.AddSearchEntries(nullptr);
    ASSERT_FALSE(services.m_entries.empty());
    EXPECT_EQ(services.m_entries[0], L"3001 One|Toolbar - First|-1");
    for (const std::wstring& entry : services.m_entries)
        EXPECT_EQ(entry.find(L"3002 "), std::wstring::npos);
    EXPECT_NE(std::find(services.m_entries.begin(), services.m_entries.end(), L"3101 Alpha|Toolbar - Second|-1"),
              services.m_entries.end());
}

TEST(TabbedToolBar, LongTextsAreCutAndKeysArriveThroughTheHook)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.width = 1000;
    bar.LayoutRow(1);
    const std::wstring tip(259, L't');
    ToolBarItemDecl decl = {3200, 0, L"Long", tip.c_str(), 0, 0};
    bar.InsertItem(1, decl, 3006, true, kShortcutCtrl | kShortcutShift | 'L');
    bar.LayoutRow(1);
    int tab = 0, index = 0;
    ASSERT_TRUE(bar.FindItemById(tab, 3200, index));
    const POINT at = Centre(bar.Tab(tab).items[index]);
    d.Send(WM_MOUSEMOVE, at.x, at.y);
    EXPECT_EQ(wcslen(bar.TooltipText()), 259u);
    EXPECT_EQ(std::wstring(bar.TooltipText()), tip);

    ToolBarKeyHook hook(bar);
    MSG alt = {bar.Handle(), WM_SYSKEYUP, VK_MENU, 0, 0, {}};
    MSG letter = {bar.Handle(), WM_KEYDOWN, 'A', 0, 0, {}};
    MSG paint = {bar.Handle(), WM_PAINT, 0, 0, 0, {}};
    EXPECT_TRUE(hook.ConsumeMessage(alt));
    EXPECT_EQ(d.popups.m_shown.size(), 1u);
    EXPECT_FALSE(hook.ConsumeMessage(letter));
    EXPECT_FALSE(hook.ConsumeMessage(paint));
}

TEST(TabbedToolBar, CommandBalloonSelectsTheTabOfTheCommand)
{
    BarDemo d(kTabsTabbedToolBar);
    ShowWindow(d.demo.handle, SW_SHOWNOACTIVATE);
    UpdateWindow(d.bar.Handle());
    Pump();
    d.demo.object.Reset();
    d.bar.ShowCommandBalloon(3101, L"Look here", L"Title");
    EXPECT_EQ(d.bar.CurrentTab(), 2);
    ASSERT_FALSE(d.Commands().empty());
    EXPECT_EQ(d.Commands()[0], 7202u);
    // The balloon is the bar's and keeps pointing at the button's rectangle.
    const auto expectTarget = [&](const ToolBarItem& button) {
        const LBalloonTip& balloon = d.demo.object.Balloon();
        EXPECT_NE(balloon.tip, nullptr);
        EXPECT_EQ(balloon.item, d.bar.Handle());
        EXPECT_EQ(balloon.target.left, button.x);
        EXPECT_EQ(balloon.target.top, button.y);
        EXPECT_EQ(balloon.target.right, button.x + button.width);
        EXPECT_EQ(balloon.target.bottom, button.y + button.height);
    };
    expectTarget(d.bar.Tab(2).items[0]);
    d.demo.object.CloseBalloon();
    // A button that does not fit points the balloon at the overflow chevron.
    d.bar.SelectTab(1);
    int top = 0;
    d.bar.PlaceInWindow(top, 150);
    UpdateWindow(d.bar.Handle());
    ASSERT_FALSE(d.bar.Tab(1).items[6].drawn);
    ASSERT_TRUE(d.bar.Tab(1).items.back().drawn);
    d.bar.ShowCommandBalloon(3006, L"Over there", L"Title");
    expectTarget(d.bar.Tab(1).items.back());
    d.demo.object.CloseBalloon();
    d.bar.HideCommand(3006);
    UpdateWindow(d.bar.Handle());
    d.bar.ShowCommandBalloon(3006, L"Hidden", L"Title");
    EXPECT_EQ(d.demo.object.BalloonWindow(), nullptr);
    d.bar.PlaceInWindow(top = 0, 600);
    d.bar.SelectTab(2);
    UpdateWindow(d.bar.Handle());
    // An unknown command selects nothing.
    d.bar.ShowCommandBalloon(9999, L"Nothing", L"Title");
    EXPECT_EQ(d.bar.CurrentTab(), 2);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(d.bar.GetItemAnchor(3101, x, y, w, h));
    const ToolBarItem& alpha = d.bar.Tab(2).items[0];
    EXPECT_EQ(x, alpha.x + 1);
    EXPECT_EQ(w, alpha.width);
    EXPECT_EQ(h, d.bar.ItemRowHeight());
    EXPECT_EQ(y, d.bar.TabRowHeight());
    // The caption toolbar's height is taken off the placement's y.
    d.demo.object.m_captionOffset = 30;
    ASSERT_TRUE(d.bar.GetItemAnchor(3101, x, y, w, h));
    EXPECT_EQ(y, d.bar.TabRowHeight() - 30);
    EXPECT_FALSE(d.bar.GetItemAnchor(3001, x, y, w, h));
    // The drop-down command of a split button is anchored at that button.
    d.bar.SetAlternateCommand(3101, 3901);
    int ax = 0, ay = 0, aw = 0, ah = 0;
    ASSERT_TRUE(d.bar.GetItemAnchor(3901, ax, ay, aw, ah));
    EXPECT_EQ(ax, x);
    EXPECT_EQ(aw, w);
    d.demo.object.CloseBalloon();
}

// Paints the bar into a 32-bit bitmap and reads pixels of it.
class BarPicture {
public:
    BarPicture(LTabbedToolBar& bar, int height) : m_width(bar.width)
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        LGraphics graphics;
        graphics.dc = m_dc;
        graphics.paint.rcPaint = {0, 0, m_width, height};
        bar.Paint(graphics);
        GdiFlush();
        graphics.dc = nullptr;
    }
    ~BarPicture()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const
    {
        const uint32_t bgr = m_bits[y * m_width + x];
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }

private:
    int m_width;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

TEST(TabbedToolBar, TabShapesOfBothColourSchemes)
{
    BarDemo d(kTabsTabbedToolBar);
    const COLORREF grey = RGB(160, 160, 160);
    struct Pixel {
        int tab;        // 1 is current, 2 is hot
        int dx, dy;     // from the tab's left edge (negative: from the right edge) and the tab top
        bool fromRight; // dx counts from the right edge
        COLORREF modern, legacy;
    };
    const COLORREF dialog = GetDialogBackgroundColour();
    const Pixel pixels[] = {
            // Top corners: part of the four-point outline, cut off the six-point one.
            {1, 0, 0, false, grey, RGB(48, 48, 48)},
            {1, 0, 0, true, grey, RGB(48, 48, 48)},
            {2, 0, 0, false, grey, RGB(48, 48, 48)},
            // The cut corner's slant and the top edge.
            {1, 1, 1, false, dialog, RGB(92, 92, 92)},
            {2, 1, 1, true, RGB(25, 121, 202), RGB(0, 137, 255)},
            {2, 6, 0, false, grey, RGB(0, 137, 255)},
            // The inner highlight lines of the older style.
            {2, 6, 1, false, RGB(25, 121, 202), RGB(125, 190, 255)},
            {2, 1, 6, false, RGB(25, 121, 202), RGB(125, 190, 255)},
            // Flat insides.
            {1, 3, 4, false, dialog, RGB(75, 75, 75)},
    };
    for (bool modern : {true, false}) {
        SCOPED_TRACE(modern ? "flat style" : "older style");
        d.bar.SetModernColours(modern);
        d.bar.width = 600;
        d.bar.FitTabs();
        const int top = d.bar.TabRowHeight() - d.bar.TabHeight();
        d.Send(WM_MOUSEMOVE, d.bar.Tab(2).x + 5, top + 5);
        ASSERT_EQ(d.bar.HotTab(), 2);
        const BarPicture picture(d.bar, d.bar.TabRowHeight() + d.bar.ItemRowHeight());
        for (const Pixel& p : pixels) {
            const ToolBarTab& tab = d.bar.Tab(p.tab);
            const int x = p.fromRight ? tab.x + tab.width - 1 - p.dx : tab.x + p.dx;
            EXPECT_EQ(picture.At(x, top + p.dy), modern ? p.modern : p.legacy)
                    << "tab " << p.tab << " at " << p.dx << "," << p.dy << (p.fromRight ? " from the right" : "");
        }
        // The shapes are open at the bottom: the hot tab's fill (or gradient) runs over the band line,
        // and the current tab joins the item row.
        const ToolBarTab& hot = d.bar.Tab(2);
        const int bandLine = d.bar.TabRowHeight() - 1;
        EXPECT_NE(picture.At(hot.x + hot.width / 2, bandLine), modern ? grey : RGB(0, 137, 255));
        if (modern) {
            EXPECT_EQ(picture.At(hot.x + hot.width / 2, bandLine), RGB(25, 121, 202));
        }
        const ToolBarTab& current = d.bar.Tab(1);
        const int join = d.bar.TabRowHeight() + 1;
        EXPECT_EQ(picture.At(current.x + current.width / 2, bandLine), modern ? dialog : RGB(75, 75, 75));
        if (!modern) {
            EXPECT_EQ(picture.At(current.x, join), RGB(75, 75, 75));
            EXPECT_EQ(picture.At(current.x - 1, join), RGB(92, 92, 92));
        }
    }
}

TEST(TabbedToolBar, MainWindowDemoDrivenByMessages)
{
    // The declared tabs with the "Home" row completed as the editor does before creating the bar.
    int homeCount = 0;
    const ToolBarItemDecl* home = LTabbedToolBar::HomeItems(homeCount);
    std::vector<ToolBarItemDecl> homeRow(home, home + homeCount);
    for (int i = 0; i < homeCount; ++i) {
        if (homeRow[i].command != 2212)
            continue;
        homeRow[i].flags = kDeclToggle | kDeclSplit;
        homeRow[i].tooltip = L"Draw a free-form shape with the pen (P)";
        homeRow[i + 1] = {2275, 0, nullptr, nullptr, kDeclSeparator, 0};
        homeRow[i + 2] = {2262, 0, nullptr, nullptr, kDeclSeparator, 0};
        homeRow[i + 3] = {2000, -2068, L"Options", L"Open the Options dialog", 0, 0};
    }
    std::vector<ToolBarTabDecl> tabs;
    for (const ToolBarTabDecl* t = LTabbedToolBar::DeclaredTabs(); t->label; ++t)
        tabs.push_back(t->command == 7101 ? ToolBarTabDecl{7101, t->label, homeRow.data(), homeCount} : *t);
    tabs.push_back({0, nullptr, nullptr, 0});

    BarDemo d(tabs.data(), 1200);
    LTabbedToolBar& bar = d.bar;
    const LShortcut shortcuts[] = {{kShortcutCtrl | 'Z', 2036}, {kShortcutCtrl | 'O', 2001}};
    bar.SetShortcutKeys(shortcuts, 2);
    ToolBarKeyHook hook(bar);
    d.demo.object.SetMessageHook(&hook);
    ShowWindow(d.demo.handle, SW_SHOWNOACTIVATE);
    Pump();
    UpdateWindow(bar.Handle());
    d.demo.object.Reset();
    EXPECT_EQ(GetMenu(d.demo.handle), nullptr);

    // Every tab is laid out left to right, "Menu" first.
    for (int i = 1; i < bar.TabCount(); ++i) {
        EXPECT_GT(bar.Tab(i).width, 0);
        EXPECT_GT(bar.Tab(i).x, bar.Tab(i - 1).x);
    }
    std::vector<ToolBarItem>& items = bar.Tab(1).items;
    auto find = [&](int command) -> ToolBarItem& {
        return *std::find_if(items.begin(), items.end(), [&](const ToolBarItem& i) { return i.command == command; });
    };
    ASSERT_TRUE(find(2001).drawn);
    ASSERT_TRUE(bar.Tab(1).items.back().hidden); // nothing overflows

    // Tooltips with shortcuts, commands on release.
    POINT at = Centre(find(2036));
    d.Send(WM_MOUSEMOVE, at.x, at.y);
    EXPECT_STREQ(bar.TooltipText(), L"Undo the last action (Ctrl+Z)");
    at = Centre(find(2001));
    d.Send(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    Pump();
    EXPECT_TRUE(d.Commands().empty());
    d.Send(WM_LBUTTONUP, at.x, at.y);
    Pump();
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{2001});

    // A lone Alt release, offered by the message loop, opens the full menu.
    MSG alt = {d.demo.handle, WM_SYSKEYUP, VK_MENU, 0, 0, {}};
    EXPECT_TRUE(d.demo.object.MessageHook()->ConsumeMessage(alt));
    ASSERT_EQ(d.popups.m_shown.size(), 1u);
    EXPECT_EQ(d.popups.m_shown[0].entries, (std::vector<std::wstring>{L"&File=-1", L"&Help=-1"}));

    // A narrow window: the buttons from the right go into the overflow menu.
    int y = 0;
    bar.PlaceInWindow(y, 420);
    UpdateWindow(bar.Handle());
    ToolBarItem& chevron = items.back();
    ASSERT_FALSE(chevron.hidden);
    EXPECT_TRUE(find(2005).drawn);
    EXPECT_FALSE(find(2000).drawn);
    std::vector<std::wstring> expected;
    bool separator = false;
    for (const ToolBarItem& item : items) {
        if (item.drawn || item.hidden || item.chevron)
            continue;
        if (item.IsSeparatorLike()) {
            separator = !expected.empty();
            continue;
        }
        if (separator)
            expected.push_back(L"-");
        separator = false;
        expected.push_back(std::wstring(item.label) + (item.IsSplit() ? L"..." : L"") + L"=" +
                           std::to_wstring(item.IsSplit() ? item.alternateCommand : item.command) +
                           (item.shortcutText[0] ? std::wstring(L"\t") + item.shortcutText : L""));
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.back(), L"Options=2000");
    at = Centre(chevron);
    d.Click(at.x, at.y);
    ASSERT_EQ(d.popups.m_shown.size(), 2u);
    EXPECT_EQ(d.popups.m_shown[1].entries, expected);
    d.demo.object.SetMessageHook(nullptr);
}

TEST(TabbedToolBar, ButtonImagesAndTheirGreyRendition)
{
    const ToolBarItemDecl row[] = {
            {6001, 6001, L"Red", nullptr, 0, 0},
            {6002, 6002, L"Grey", nullptr, 0, 0},
            {6003, 6003, nullptr, nullptr, 0, 0}, // no image can be loaded and no label: not drawn
    };
    const ToolBarTabDecl tabs[] = {{7300, L"Row", row, 3}, {0, nullptr, nullptr, 0}};
    BarDemo d(tabs);
    std::vector<ToolBarItem>& items = d.bar.Tab(1).items;
    // Opaque red images made in code stand for the resources.
    for (int i = 0; i < 2; ++i) {
        items[i].image = std::make_unique<LCachedBitmap>();
        uint32_t* bits = nullptr;
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HBITMAP red = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        ASSERT_NE(red, nullptr);
        std::fill(bits, bits + 256, 0xFFFF0000u);
        items[i].image->Attach(red);
        items[i].image->MakeGreyedCopy();
    }
    d.bar.SetCommandDisabled(6002, true);
    ShowWindow(d.demo.handle, SW_SHOWNOACTIVATE);
    Pump();
    UpdateWindow(d.bar.Handle());

    // The icon stands centred in the button, between the top and the label.
    HDC dc = GetDC(d.bar.Handle());
    const auto iconPixel = [&](const ToolBarItem& item) {
        return GetPixel(dc, item.x + item.width / 2, item.y + 5 + d.bar.ItemRowHeight() / 6);
    };
    const COLORREF shown = iconPixel(items[0]);
    const COLORREF greyed = iconPixel(items[1]);
    const COLORREF background = GetPixel(dc, items[1].x + 1, items[1].y + 5 + d.bar.ItemRowHeight() / 6);
    ReleaseDC(d.bar.Handle(), dc);
    EXPECT_GT(GetRValue(shown), 200);
    EXPECT_LT(GetGValue(shown), 40);
    EXPECT_EQ(GetRValue(greyed), GetGValue(greyed)); // a grey, not red
    EXPECT_NE(greyed, background) << std::hex << greyed;
    EXPECT_TRUE(items[0].drawn);

    // A new icon number drops the loaded images.
    d.bar.SetCommandIcon(6001, 6100);
    EXPECT_EQ(items[0].image, nullptr);
}

TEST(TabbedToolBar, FirstRunEmphasisEndsWithTheFirstTabPress)
{
    uitest::Demo<> demo;
    FakePopups popups;
    TestBarTabbedToolBar bar;
    bar.m_emphasis = true;
    bar.SetPopups(&popups);
    ASSERT_TRUE(bar.Create(nullptr, &demo.object, kTabsTabbedToolBar));
    int y = 0;
    bar.PlaceInWindow(y, 600);
    EXPECT_EQ(bar.EmphasisedTab(), 1);
    bar.width = 600;
    bar.FitTabs();
    // A press elsewhere keeps it; a press on a tab ends it for good.
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, bar.TabRowHeight() + 5));
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, bar.TabRowHeight() + 5));
    EXPECT_EQ(bar.EmphasisedTab(), 1);
    const int x = bar.Tab(2).x + 3;
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, bar.TabRowHeight() - 3));
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, bar.TabRowHeight() - 3));
    EXPECT_EQ(bar.EmphasisedTab(), -1);
    EXPECT_EQ(bar.CurrentTab(), 2);
}

TEST(TabbedToolBar, HotTrackingTestsThePrimaryButton)
{
    BarDemo d(kTabsTabbedToolBar);
    LTabbedToolBar& bar = d.bar;
    bar.width = 1000;
    bar.LayoutRow(1);
    ToolBarItem& six = bar.Tab(1).items[6];
    const POINT at = Centre(six);
    struct Case {
        bool swapped;
        int held;
        bool hot;
    } cases[] = {
            {false, 0, true},         {false, VK_LBUTTON, false}, {false, VK_RBUTTON, true},
            {true, VK_LBUTTON, true}, {true, VK_RBUTTON, false},
    };
    BYTE saved[256];
    GetKeyboardState(saved);
    const BOOL wasSwapped = GetSystemMetrics(SM_SWAPBUTTON);
    for (const Case& c : cases) {
        SwapMouseButton(c.swapped);
        BYTE state[256];
        std::copy(saved, saved + 256, state);
        state[VK_LBUTTON] = state[VK_RBUTTON] = 0;
        if (c.held)
            state[c.held] = 0x80;
        SetKeyboardState(state);
        d.Send(WM_MOUSEMOVE, 2, bar.TabRowHeight() + bar.ItemRowHeight() + 20); // off every item
        d.Send(WM_MOUSEMOVE, at.x, at.y);
        EXPECT_EQ(six.hot, c.hot) << c.swapped << " " << c.held;
    }
    SetKeyboardState(saved);
    SwapMouseButton(wasSwapped);

    // A double click acts as a press: a drop-down button sends its command at once.
    const POINT drop = Centre(bar.Tab(1).items[5]);
    d.Send(WM_LBUTTONDBLCLK, drop.x, drop.y, MK_LBUTTON);
    EXPECT_EQ(d.Commands(), std::vector<WPARAM>{3005});
}

TEST(TabbedToolBar, CollapsibleTabsGiveWayBeforeOthersShrink)
{
    BarDemo d;
    TestBarTabbedToolBar& bar = d.bar;
    bar.Tab(7).flags |= kTabCollapsible;
    bar.Tab(6).flags |= kTabCollapsible;
    bar.width = 3000;
    bar.FitTabs();
    EXPECT_TRUE(bar.Tab(6).IsVisible() && bar.Tab(7).IsVisible());
    const int all = bar.GetTabsWidth();
    const int lastTwo = bar.Tab(6).width + bar.Tab(7).width + 2 * bar.TabGap();
    int reserve = 0;
    for (; reserve < 3000; ++reserve) { // the width at which everything just fits
        bar.width = all + reserve;
        bar.FitTabs();
        if (bar.Tab(7).IsVisible())
            break;
    }
    // One pixel less: the first collapsible tab goes, the rest keep their widths.
    bar.width = all + reserve - 1;
    bar.FitTabs();
    EXPECT_FALSE(bar.Tab(6).IsVisible());
    EXPECT_TRUE(bar.Tab(7).IsVisible());
    EXPECT_EQ(bar.Tab(5).shrink, 0);
    // Less room than the others need: both go, then the others shrink.
    bar.width = all - lastTwo + reserve - 5;
    bar.FitTabs();
    EXPECT_FALSE(bar.Tab(6).IsVisible());
    EXPECT_FALSE(bar.Tab(7).IsVisible());
    EXPECT_GT(bar.Tab(5).shrink, 0);
    // Room again: both come back.
    bar.width = 3000;
    bar.FitTabs();
    EXPECT_TRUE(bar.Tab(6).IsVisible() && bar.Tab(7).IsVisible());
}
